/*
 * The handler is dropped, and permission is always reported as Authorized.
 */
#include "push_messaging.h"

void PushMessaging::onBackgroundMessage(BackgroundHandler /*handler*/) {}

QCoro::Task<NotificationSettings> PushMessaging::requestPermission(bool /*alert*/, bool /*badge*/, bool /*sound*/) {
  co_return NotificationSettings{AuthorizationStatus::Authorized};
}
