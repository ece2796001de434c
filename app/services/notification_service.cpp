#include "notification_service.h"

#include <QTimeZone>

namespace {

// The identifier of the one notification the application shows.
constexpr int kNotificationId = 0;

}  // namespace

QCoro::Task<> LocalNotificationsClient::show(int /*id*/, std::optional<QString> /*title*/,
                                             std::optional<QString> /*body*/) {
  if (!_initialized)
    throw NotificationClientError("the local-notification client is not initialised: call initialize first");
  co_return;
}

LocalNotificationsClient& NotificationService::_notificationsPlugin() {
  static LocalNotificationsClient client;
  return client;
}

QCoro::Task<> NotificationService::initialize() {
  // The system's zone database backs QTimeZone; reading the system zone loads it.
  QTimeZone::systemTimeZone();
  co_return;
}

QCoro::Task<> NotificationService::showNotification(std::optional<QString> title, std::optional<QString> body) {
  co_await _notificationsPlugin().show(kNotificationId, std::move(title), std::move(body));
}
