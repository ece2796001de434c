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
  PreferencesFolder();

  corvane::Preferences& store() { return corvane::Preferences::instance(); }
  QString path() const { return _dir.path(); }

  // The keys in the file once the deferred writes are in it (empty while nothing was written).
  QJsonObject written() const;
  bool fileExists() const;

  // From now on every write fails: the folder is below a regular file (so even root cannot create it).
  void makeWritesFail();

  // From now on reading fails: the preferences file is a folder.
  void makeReadsFail();

 private:
  QTemporaryDir _dir;
};
