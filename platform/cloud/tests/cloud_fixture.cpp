/*
 * Builds the plug-in list that the fixture's engine registers, and gives the fixture direct SQL
 * access to the backend's database file. In REST mode, a document plug-in replaces the embedded
 * one and routes the document-store channel through the REST FirestoreClient to the fixture's
 * FirestoreStandIn. cloudPlugins must run before any RestDocumentsPlugin is constructed, because
 * it sets the file-wide restStandIn that the plug-in's constructor and token source read.
 */
#include "cloud_fixture.h"

#include "plugins/answer.h"
#include "rest/firestore_client.h"

#include <corvane/channels.h>
#include <corvane/plugin_channels.h>
#include <corvane/plugin_instances.h>

#include <QNetworkAccessManager>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

extern "C" {
void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
}

namespace cloud_test {

namespace {

// cloudPlugins sets this on every start. It becomes null for an embedded fixture, whose _firestore
// is empty.
FirestoreStandIn* restStandIn = nullptr;

// The document channel served by the REST client against the stand-in. The ID token names the user the
// authentication client reports, and the stand-in accepts it.
class RestDocumentsPlugin {
 public:
  explicit RestDocumentsPlugin(CorvaneDesktopMessengerRef messenger)
      : _client(restStandIn->root(), FirestoreStandIn::kProject, _network, idToken),
        _channel(messenger, corvane::channel_names::kDocumentStore) {
    // Each method call on the channel is passed unchanged to the REST client. answerTo turns the
    // client's outcome into the channel's result.
    _channel.setMethodCallHandler(
        [this](const QString& method, const corvane::Value& args, std::unique_ptr<corvane::MethodResult> result) {
          _client.call(method, args, corvane::cloud::answerTo(std::move(result)));
        });
  }

 private:
  static QCoro::Task<QString> idToken(bool) {
    const std::optional<corvane::User>& user = corvane::AuthClient::instance().currentUser();
    if (!user) co_return QString();
    const QString token = "id-token-of-" + user->uid;
    restStandIn->tokens[token] = user->uid;
    co_return token;
  }

  QNetworkAccessManager _network;
  corvane::cloud::rest::FirestoreClient _client;
  corvane::MethodChannel _channel;
};

void registerRestDocuments(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<RestDocumentsPlugin>::add(registrar);
}

}  // namespace

std::vector<std::pair<const char*, corvane::testing::RegisterPlugin>> CloudFixture::cloudPlugins(Documents documents) {
  restStandIn = _firestore.get();
  return {{"CloudFirestorePluginCApi",
           documents == Documents::Rest ? registerRestDocuments : CloudFirestorePluginCApiRegisterWithRegistrar},
          {"FirebaseAuthPluginCApi", FirebaseAuthPluginCApiRegisterWithRegistrar},
          {"FirebaseCorePluginCApi", FirebaseCorePluginCApiRegisterWithRegistrar}};
}

// AppDataLocation resolves under XDG_DATA_HOME, which the fixture's constructor points into its
// home folder.
QString CloudFixture::dataDir() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

// Each call opens its own named SQLite connection, binds the parameters in order, and stops with
// qFatal if opening or executing fails. The inner scope destroys the query and the handle before
// removeDatabase runs, since Qt expects no live handle to the connection at that point.
QVariant CloudFixture::sql(const QString& statement, const QVariantList& params) {
  QVariant first;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "cloud-test-admin");
    db.setDatabaseName(databasePath());
    if (!db.open()) qFatal("cannot open the test database");
    QSqlQuery q(db);
    q.prepare(statement);
    for (const QVariant& p : params) q.addBindValue(p);
    if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
    if (q.next()) first = q.value(0);
  }
  QSqlDatabase::removeDatabase("cloud-test-admin");
  return first;
}

}  // namespace cloud_test
