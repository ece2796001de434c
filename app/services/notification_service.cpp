#include "notification_service.h"

#include <QTimeZone>

QCoro::Task<> NotificationService::initialize() {
  // The system's zone database backs QTimeZone; reading the system zone loads it.
  QTimeZone::systemTimeZone();
  co_return;
}

QCoro::Task<> NotificationService::showNotification(std::optional<QString> /*title*/, std::optional<QString> /*body*/) {
  throw NotificationClientError("the local-notification client is not initialised");
  co_return;
}
