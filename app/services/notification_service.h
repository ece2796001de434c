// The application's one entry to local notifications: a static service around the process's one
// local-notification client. Nothing initialises that client on the desktop, so a show request fails with
// the client's error.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

#include <qcorotask.h>

// The local-notification client's refusal of a request made before its initialisation.
class NotificationClientError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The local-notification client. Its platform library would be loaded when it is initialised with the
// platform's settings; no part of this system does that, so it stays uninitialised and refuses requests.
class LocalNotificationsClient {
 public:
  bool initialized() const { return _initialized; }
  // Asks the platform to show notification `id`; throws NotificationClientError while uninitialised.
  QCoro::Task<> show(int id, std::optional<QString> title, std::optional<QString> body);

 private:
  bool _initialized = false;
};

class NotificationService {
 public:
  NotificationService() = delete;

  // Loads the time-zone database and nothing else: the client is not initialised here.
  static QCoro::Task<> initialize();
  // Asks the client to show one notification and waits for the request; fails with the client's error.
  static QCoro::Task<> showNotification(std::optional<QString> title, std::optional<QString> body);

  // The one client of the process, created on first use.
  static LocalNotificationsClient& _notificationsPlugin();
};
