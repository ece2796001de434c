// What the sign-in and account tests share: the real authentication path over a fresh folder (client,
// channel, plug-in, SQLite), English texts, the holders' preferences in a folder of their own, and the
// dialog service answering confirmations without a root while it records every short message.
#pragma once

#include "app_localizations.h"
#include "cloud_fixture.h"
#include "dialog_service.h"
#include "holder_scope.h"
#include "preferences_folder.h"
#include "qml_find.h"

#include <corvane/preferences.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QQuickItem>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AuthFixture {
 public:
  AuthFixture();
  ~AuthFixture();

  corvane::AuthClient& auth() { return corvane::AuthClient::instance(); }
  HolderScope& scope() { return *_scope; }

  cloud_test::CloudFixture cloud;
  // What the next confirmation answers, and the confirmations asked so far.
  bool confirmAnswer = true;
  std::vector<DialogService::Request> confirmations;
  QStringList messages;

 private:
  PreferencesFolder _preferences;
  std::unique_ptr<HolderScope> _scope;
  QObject _context;
};

// A Google credential the embedded backend accepts: an unsigned identity token for the test client.
corvane::AuthCredential googleCredential(const QString& subject, const QString& email);
