#include "preferences_folder.h"

PreferencesFolder::PreferencesFolder() { corvane::Preferences::setDirectory(dir_.path()); }

QJsonObject PreferencesFolder::written() const {
  corvane::Preferences::instance().flush();
  QFile file(dir_.filePath(QStringLiteral("preferences.json")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

bool PreferencesFolder::fileExists() const { return QFile::exists(dir_.filePath(QStringLiteral("preferences.json"))); }

void PreferencesFolder::makeWritesFail() {
  const QString blocker = dir_.filePath(QStringLiteral("blocker"));
  QFile file(blocker);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  corvane::Preferences::setDirectory(blocker + QStringLiteral("/folder"));
}

void PreferencesFolder::makeReadsFail() {
  QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("unreadable/preferences.json")));
  corvane::Preferences::setDirectory(dir_.filePath(QStringLiteral("unreadable")));
}
