// The three cloud plug-ins on a test engine, over a fresh data folder and deployment settings of their
// own: the clients talk to the real plug-ins and the real SQLite database. The documents may instead go
// to the REST client and a Firestore stand-in (accounts stay embedded).
#pragma once

#include "firestore_stand_in.h"

#include <corvane/auth_client.h>
#include <corvane/cloud_app.h>
#include <corvane/corvane_desktop.h>
#include <corvane/document_store.h>
#include <corvane/messenger.h>

#include "plugin_test_engine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace cloud_test {

inline constexpr const char* kClientId = "test-client.apps.example.com";

using corvane::testing::await;
using corvane::testing::failureCode;

// Where the document calls go.
enum class Documents { Embedded, Rest };

// A data folder and a configuration file of the test's own, and an engine started over them.
class CloudFixture {
 public:
  // Over a temporary home folder, or over `home` (kept afterwards) when one is given.
  explicit CloudFixture(Documents documents = Documents::Embedded, const QString& home = {})
      : _home(home.isEmpty() ? _temporary.emplace().path() : home),
        _documents(documents),
        _firestore(documents == Documents::Rest ? new FirestoreStandIn : nullptr) {
    qputenv("XDG_DATA_HOME", QDir(_home).filePath("data").toUtf8());
    qputenv("VORBEL_CONFIG", QDir(_home).filePath("config.json").toUtf8());
    writeConfig(QByteArray("{\"oauthClientId\": \"") + kClientId + "\"}");
  }

  // Replaces the deployment settings; they are read when the app is next started.
  void writeConfig(const QByteArray& json) {
    QFile file(qEnvironmentVariable("VORBEL_CONFIG"));
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) qFatal("cannot write the test config");
  }

  // The test's home: its data folder and its configuration file.
  QString home() const { return _home; }
  // The folder the backend keeps its database and outbox in.
  QString dataDir() const;
  QString databasePath() const { return QDir(dataDir()).filePath("cloud.sqlite"); }

  // Starts (or restarts: the old engine and backend go away first) and initialises the cloud app; the
  // engine also carries the other plug-ins given.
  // With a cloud project's options (see writeConfig), the REST backend serves the app.
  void start(const std::vector<std::pair<const char*, corvane::testing::RegisterPlugin>>& otherPlugins = {},
             const corvane::CloudOptions& options = {}) {
    _engine.reset();
    auto plugins = cloudPlugins(_documents);
    plugins.insert(plugins.end(), otherPlugins.begin(), otherPlugins.end());
    _engine = std::make_unique<corvane::testing::PluginTestEngine>(plugins);
    await(corvane::CloudApp::initializeApp(options));
  }
  void stop() { _engine.reset(); }

  corvane::User signUp(const QString& email, const QString& password = "secret1") {
    return await(corvane::AuthClient::instance().createUserWithEmailAndPassword(email, password));
  }

  // Runs one statement on the database file beside the backend, as an administrator would; gives the first
  // value of its first row (null when it has none).
  QVariant sql(const QString& statement, const QVariantList& params = {});
  // The path of every document in the database file, in order.
  QStringList storedPaths() {
    const QString all = sql("SELECT group_concat(path, ' ') FROM (SELECT c.path || '/' || d.id AS path"
                            " FROM documents d JOIN collections c ON c.id = d.collection ORDER BY path)")
                            .toString();
    return all.isEmpty() ? QStringList() : all.split(u' ');
  }

 private:
  std::vector<std::pair<const char*, corvane::testing::RegisterPlugin>> cloudPlugins(Documents documents);

  std::optional<QTemporaryDir> _temporary;
  QString _home;
  Documents _documents;
  std::unique_ptr<FirestoreStandIn> _firestore;  // kept across restarts, like a cloud project's database
  std::unique_ptr<corvane::testing::PluginTestEngine> _engine;
};

}  // namespace cloud_test
