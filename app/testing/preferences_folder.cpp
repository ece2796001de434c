/*
 * Redirects the preferences store to a temporary folder that is deleted with the fixture, and
 * reads its file back. Each make-fail method moves the store to a path where writes or reads
 * cannot succeed.
 */
#include "preferences_folder.h"

PreferencesFolder::PreferencesFolder() { corvane::Preferences::setDirectory(_dir.path()); }

QJsonObject PreferencesFolder::written() const {
  // The flush puts deferred writes into the file before it is read.
  corvane::Preferences::instance().flush();
  QFile file(_dir.filePath(QStringLiteral("preferences.json")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

bool PreferencesFolder::fileExists() const { return QFile::exists(_dir.filePath(QStringLiteral("preferences.json"))); }

void PreferencesFolder::makeWritesFail() {
  const QString blocker = _dir.filePath(QStringLiteral("blocker"));
  QFile file(blocker);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  corvane::Preferences::setDirectory(blocker + QStringLiteral("/folder"));
}

void PreferencesFolder::makeReadsFail() {
  QVERIFY(QDir(_dir.path()).mkpath(QStringLiteral("unreadable/preferences.json")));
  corvane::Preferences::setDirectory(_dir.filePath(QStringLiteral("unreadable")));
}
