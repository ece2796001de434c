#include "app_services.h"

#include "app_logging.h"

#include <corvane/owner_only.h>
#include <corvane/preferences.h>

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

#include <exception>
#include <stdexcept>

namespace {

void makeAppFolders() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!corvane::makeOwnerOnlyFolder(folder)) throw std::runtime_error("cannot create " + folder.toStdString());
}

}  // namespace

const std::vector<AppService>& appServices() {
  // The dialogs, the notification client, the secret service, the version and the browser are reached
  // through Qt and the host's plug-ins: nothing to install for them here.
  static const std::vector<AppService> services = {
      {QStringLiteral("file_picker"), {}},
      {QStringLiteral("local_notifications"), {}},
      {QStringLiteral("secure_storage"), {}},
      {QStringLiteral("package_info"), {}},
      {QStringLiteral("app_folders"), makeAppFolders},
      {QStringLiteral("preferences"), [] { corvane::Preferences::instance().filePath(); }},
      {QStringLiteral("url_launcher"), {}},
  };
  return services;
}

void installAppServices(const std::vector<AppService>& services) {
  for (const AppService& service : services) {
    if (!service.install) continue;
    try {
      service.install();
    } catch (const std::exception& error) {
      qCWarning(lcCore).noquote()
          << QStringLiteral("%1 could not be installed: %2").arg(service.name, QString::fromUtf8(error.what()));
    }
  }
}
