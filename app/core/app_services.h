// The desktop services the application installs when the engine starts it, one after the other. A service
// that fails to install is logged with its name, and the next one is installed.
#pragma once

#include <QString>

#include <functional>
#include <vector>

struct AppService {
  QString name;
  std::function<void()> install;  // empty: nothing to do on this desktop
};

// File picker, local notifications, secure storage, package information, application folders,
// preferences, URL launcher.
const std::vector<AppService>& appServices();
void installAppServices(const std::vector<AppService>& services = appServices());
