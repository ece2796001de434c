// Points the preferences store at a fresh temporary folder for one test, and reads back what the file holds.
#pragma once

#include <corvane/preferences.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class PreferencesFolder {
 public:
  PreferencesFolder() { corvane::Preferences::setDirectory(dir_.path()); }

  corvane::Preferences& store() { return corvane::Preferences::instance(); }
  QString path() const { return dir_.path(); }

  // The keys in the file once the deferred writes are in it (empty while nothing was written).
  QJsonObject written() const {
    corvane::Preferences::instance().flush();
    QFile file(dir_.filePath(QStringLiteral("preferences.json")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }
  bool fileExists() const { return QFile::exists(dir_.filePath(QStringLiteral("preferences.json"))); }

  // From now on every write fails: the folder is below a regular file (so even root cannot create it).
  void makeWritesFail() {
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    corvane::Preferences::setDirectory(blocker + QStringLiteral("/folder"));
  }

  // From now on reading fails: the preferences file is a folder.
  void makeReadsFail() {
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("unreadable/preferences.json")));
    corvane::Preferences::setDirectory(dir_.filePath(QStringLiteral("unreadable")));
  }

 private:
  QTemporaryDir dir_;
};
