// The application's one entry to local notifications. On the desktop the local-notification client is
// never initialised, so a show request fails with the client's error.
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

#include <qcorotask.h>

// The local-notification client's refusal of a request made before its initialisation.
class NotificationClientError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NotificationService {
 public:
  NotificationService() = delete;

  // Loads the time-zone database and nothing else.
  static QCoro::Task<> initialize();
  // Asks the client to show one notification.
  static QCoro::Task<> showNotification(std::optional<QString> title, std::optional<QString> body);
};
