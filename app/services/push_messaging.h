// The push-messaging client. Push messages are never delivered on the desktop: registering a background
// handler does nothing, and the permission request answers at once that notifications are authorised.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include <qcorotask.h>

struct RemoteNotification {
  std::optional<QString> title;
  std::optional<QString> body;
};

struct RemoteMessage {
  std::optional<RemoteNotification> notification;
};

enum class AuthorizationStatus { Authorized, Denied, NotDetermined, Provisional };

struct NotificationSettings {
  AuthorizationStatus authorizationStatus = AuthorizationStatus::NotDetermined;
};

class PushMessaging {
 public:
  using BackgroundHandler = std::function<QCoro::Task<>(RemoteMessage)>;

  PushMessaging() = delete;

  static void onBackgroundMessage(BackgroundHandler handler);
  static QCoro::Task<NotificationSettings> requestPermission(bool alert = true, bool badge = true, bool sound = true);
};
