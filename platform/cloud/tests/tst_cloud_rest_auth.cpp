// Accounts of a cloud project through the authentication client, the plug-in and the REST backend, against
// the Firebase Authentication emulator; the refusals the emulator never gives come from a canned service.
// The project's documents go to a Firestore stand-in.
#include "account_cases.h"
#include "auth_emulator.h"

#include "default_app.h"
#include "rest/rest_backend.h"
#include "rest/session_store.h"

#include <corvane/date_time.h>
#include <corvane/deployment_settings.h>
#include <corvane/document_store.h>

#include <QDateTime>
#include <QDirIterator>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>

using corvane::AuthClient;
using corvane::AuthCredential;
using corvane::AuthException;
using corvane::DocumentStore;
using corvane::GoogleAuthProvider;
using corvane::User;
using corvane::cloud::rest::RestBackend;
using namespace cloud_test;

namespace {

AuthClient& auth() { return AuthClient::instance(); }

RestBackend& backend() {
  auto* rest = qobject_cast<RestBackend*>(corvane::cloud::DefaultApp::instance().backend());
  if (!rest) qFatal("the REST backend does not serve the app");
  return *rest;
}

// A Google identity token as the emulator takes it: unsigned, its claims read as they stand.
AuthCredential googleCredential(const QString& subject, const QString& email) {
  const auto part = [](const QJsonObject& o) {
    return QJsonDocument(o)
        .toJson(QJsonDocument::Compact)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  };
  const QJsonObject claims{{"sub", subject}, {"email", email}, {"email_verified", false}, {"name", "Ana Google"}};
  return GoogleAuthProvider::credential(QString::fromLatin1(part({{"alg", "none"}}) + '.' + part(claims) + '.'),
                                        "google-access-token");
}

// Answers every request with the next canned HTTP answer (the last one once the list is used up) and
// keeps what was asked.
class CannedService {
 public:
  struct Answer {
    int status;
    QByteArray body;
  };

  explicit CannedService(std::vector<Answer> answers) : _answers(std::move(answers)) {
    _server.listen(QHostAddress::LocalHost);
    QObject::connect(&_server, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = _server.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        _request += socket->readAll();
        const qsizetype headerEnd = _request.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const qsizetype length = _request.mid(_request.toLower().indexOf("content-length:") + 15).trimmed().toInt();
        if (_request.size() < headerEnd + 4 + length) return;
        _requests << _request;
        _request.clear();
        const Answer& a = _answers[std::min(_requests.size() - 1, qsizetype(_answers.size() - 1))];
        socket->write("HTTP/1.1 " + QByteArray::number(a.status) + " Canned\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      a.body);
        socket->disconnectFromHost();
      });
    });
  }

  QByteArray deploymentSettings() const {
    const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(_server.serverPort());
    return QJsonDocument(QJsonObject{{"projectId", "canned-project"},
                                     {"apiKey", "canned-key"},
                                     {"identityToolkitRoot", root},
                                     {"secureTokenRoot", root},
                                     {"firestoreRoot", root}})
        .toJson();
  }
  const QList<QByteArray>& requests() const { return _requests; }

  static Answer refusal(int status, const QByteArray& message) {
    return {status, R"({"error": {"code": )" + QByteArray::number(status) + R"(, "message": ")" + message + R"("}})"};
  }
  // Firestore's answers to a deletion of the user's documents when there are none.
  static Answer noDocuments() { return {200, R"([{"readTime": "2024-03-05T10:00:00Z"}])"}; }
  static Answer committed() { return {200, R"({"commitTime": "2024-03-05T10:00:00Z"})"}; }
  static Answer signedIn() {
    return {200, R"({"localId": "u1", "email": "ana@example.com", "idToken": "id-1", "refreshToken": "refresh-1",
                    "expiresIn": "3600"})"};
  }

 private:
  QTcpServer _server;
  std::vector<Answer> _answers;
  QByteArray _request;
  QList<QByteArray> _requests;
};

const QString kSignedOutDisabled =
    QStringLiteral("user-disabled: You have been signed out: the account has been disabled. Please sign in again.");

QString codeAndMessage(const corvane::PlatformException& e) { return e.code() + ": " + e.message(); }

// "code: message" of the PlatformException the task fails with, or "" when it succeeds.
template <typename T>
QString failureText(QCoro::Task<T> task) {
  try {
    await(std::move(task));
  } catch (const corvane::PlatformException& e) {
    return codeAndMessage(e);
  }
  return {};
}

// "code: message" of the reason the app was last signed out for, or "" when there is none.
QString signOutReason() {
  const std::optional<AuthException>& reason = auth().signOutReason();
  return reason ? codeAndMessage(*reason) : QString();
}

}  // namespace

class CloudRestAuthTest : public AccountCases {
  Q_OBJECT

 private slots:
  void initTestCase() { _emulator = std::make_unique<AuthEmulator>(); }
  void cleanupTestCase() { _emulator.reset(); }

  void init() {
    _emulator->reset();
    _fixture = std::make_unique<CloudFixture>();
    _firestore = std::make_unique<FirestoreStandIn>(_emulator->projectId());
    restart();
    await(auth().signOut());
  }
  void cleanup() {
    _fixture.reset();
    _firestore.reset();
    corvane::Clock::reset();
  }

  void idTokenNamesTheSignedInUser() {
    const User user = _fixture->signUp("ana@example.com");
    QCOMPARE(_emulator->uidOf(await(backend().idToken(false))), user.uid);
    await(auth().signOut());
    QCOMPARE(await(backend().idToken(false)), QString());
  }

  // A document call carries the signed-in user's ID token, none while signed out; a session the token
  // service has ended fails the call without sending it and signs the user out.
  void documentCallsCarryTheSessionsToken() {
    const User user = _fixture->signUp("ana@example.com");
    const QString token = await(backend().idToken(false));
    QCOMPARE(_emulator->uidOf(token), user.uid);
    _firestore->tokens[token] = user.uid;
    const auto doc = DocumentStore::instance().collection("users").doc(user.uid).collection("seances").doc("s1");
    await(doc.set({{"poids", "80"}}));
    QCOMPARE(await(doc.get())["poids"].toString(), QStringLiteral("80"));
    QCOMPARE(_firestore->requests.size(), size_t(2));
    for (const FirestoreRequest& request : _firestore->requests)
      QCOMPARE(request.authorization, "Bearer " + token.toUtf8());

    await(auth().signOut());
    QCOMPARE(failureCode(doc.get()), QStringLiteral("permission-denied"));
    QCOMPARE(_firestore->requests.size(), size_t(3));
    QCOMPARE(_firestore->requests.back().authorization, QByteArray());

    await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    _emulator->disable(user.uid);
    restart();  // no ID token yet: the call refreshes
    QCOMPARE(failureText(doc.get()), kSignedOutDisabled);
    QCOMPARE(_firestore->requests.size(), size_t(3));
    QTRY_VERIFY(!auth().currentUser());
  }

  // With e-mail enumeration protection the service does not say which of the two is wrong.
  void enumerationProtectionHidesWhichIsWrong() {
    _fixture->signUp("ana@example.com");
    await(auth().signOut());
    _emulator->setEmailEnumerationProtection(true);
    for (const QString email : {"ana@example.com", "bob@example.com"})
      QCOMPARE(authFailure(auth().signInWithEmailAndPassword(email, "secret2")).code(),
               QStringLiteral("invalid-credential"));
  }

  void passwordResetMailIsSent() {
    _fixture->signUp("ana@example.com");
    await(auth().signOut());
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("bob@example.com")), QStringLiteral("user-not-found"));
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("ana@example.com")), QString());
    QCOMPARE(_emulator->resetMailAddresses(), QStringList{"ana@example.com"});
  }

  void googleSignInCreatesAnAccount() {
    const User user = await(auth().signInWithCredential(googleCredential("g-carl", "carl@example.com")));
    QCOMPARE(user.email, std::optional<QString>("carl@example.com"));
    QCOMPARE(user.displayName, std::optional<QString>("Ana Google"));
    await(auth().signOut());
    QCOMPARE(await(auth().signInWithCredential(googleCredential("g-carl", "carl@example.com"))).uid, user.uid);

    const AuthCredential other{"facebook.com", "token", "access"};
    QCOMPARE(authFailure(auth().signInWithCredential(other)).code(), QStringLiteral("invalid-credential"));
    const AuthCredential garbage = GoogleAuthProvider::credential("garbage", "x");
    QCOMPARE(authFailure(auth().signInWithCredential(garbage)).code(), QStringLiteral("invalid-credential"));
  }

  // The user's documents go first, more than a batch of them in each of the app's collections, each found by
  // a query the per-user rules allow (the stand-in refuses any other), then the account; another user's
  // documents stay.
  void deletingRemovesTheAccountAndItsDocuments() {
    const User user = acceptedByFirestore(_fixture->signUp("ana@example.com"));
    const QString mine = "users/" + user.uid;
    for (int i = 0; i < 501; ++i) _firestore->documents[mine + QStringLiteral("/seances/s%1").arg(i)] = {{"n", i}};
    _firestore->documents[mine + "/drafts/current_draft"] = {{"notes", "legs"}};
    _firestore->documents[mine] = {{"name", "Ana"}};
    _firestore->documents["users/other/seances/s1"] = {{"n", 1}};
    _firestore->documents["users/" + user.uid + "x/seances/s1"] = {{"n", 1}};  // a uid that begins like Ana's
    _firestore->requests.clear();

    await(auth().deleteUser());
    QVERIFY(!auth().currentUser());
    QCOMPARE(authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).code(),
             QStringLiteral("user-not-found"));
    QStringList left;
    for (const auto& [path, data] : _firestore->documents) left << path;
    QStringList kept{"users/" + user.uid + "x/seances/s1", "users/other/seances/s1"};
    kept.sort();  // in the stand-in's order, whatever the random uid
    QCOMPARE(left, kept);
    const auto commits = std::count_if(_firestore->requests.begin(), _firestore->requests.end(),
                                       [](const FirestoreRequest& r) { return r.path == ":commit"; });
    QCOMPARE(int(commits), 4);  // 500 workouts, the last one, the draft, the user's own document
  }

  // The documents cannot be deleted: the account stays, signed in, and the refusal reaches the caller.
  void refusedDocumentsKeepTheAccount() {
    const User user = acceptedByFirestore(_fixture->signUp("ana@example.com"));
    _firestore->documents["users/" + user.uid + "/seances/s1"] = {{"n", 1}};
    _firestore->answers.push_back(
        {503,
         R"({"error": {"code": 503, "message": "The service is currently unavailable.", "status": "UNAVAILABLE"}})"});
    QCOMPARE(failureCode(auth().deleteUser()), QStringLiteral("unavailable"));
    QCOMPARE(auth().currentUser(), std::optional(user));
    QVERIFY(_firestore->documents.count("users/" + user.uid + "/seances/s1"));
    await(auth().signOut());
    QCOMPARE(await(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).uid, user.uid);
  }

  // A sign-in the service would find too old for a deletion: refused before any document goes.
  void oldSignInDeletesNothing() {
    const User user = acceptedByFirestore(_fixture->signUp("ana@example.com"));
    _firestore->documents["users/" + user.uid + "/seances/s1"] = {{"n", 1}};
    _firestore->requests.clear();
    corvane::Clock::setFixed(corvane::Clock::now());
    corvane::Clock::advance(std::chrono::minutes(6));
    QCOMPARE(failureCode(auth().deleteUser()), QStringLiteral("requires-recent-login"));
    QVERIFY(_firestore->requests.empty());
    QCOMPARE(auth().currentUser(), std::optional(user));
  }

  // A second backend finds the session in the secret service; nothing of it is in a file or in the log.
  void sessionIsKeptInTheSecretServiceOnly() {
    QStringList log;
    static QStringList* messages = nullptr;
    messages = &log;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { *messages << m; });
    const User user = _fixture->signUp("ana@example.com");
    const QString firstToken = await(backend().idToken(false));

    restart();
    QCOMPARE(auth().currentUser(), std::optional(user));
    const QString token = await(backend().idToken(false));
    QCOMPARE(_emulator->uidOf(token), user.uid);
    qInstallMessageHandler(previous);

    const auto stored = await(corvane::cloud::rest::SessionStore(_emulator->projectId()).read());
    QVERIFY(stored);
    for (const QString& secret : {stored->refreshToken, firstToken, token}) {
      QVERIFY(!log.join('\n').contains(secret));
      QDirIterator files(_fixture->home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
      }
    }
  }

  void tokenNearItsExpiryIsRefreshed() {
    const User user = _fixture->signUp("ana@example.com");
    const qint64 issued = QDateTime::currentSecsSinceEpoch();
    const QString first = await(backend().idToken(false));
    QCOMPARE(await(backend().idToken(false)), first);
    QTRY_VERIFY(QDateTime::currentSecsSinceEpoch() > issued);  // the emulator's tokens differ by their issue second
    corvane::Clock::setFixed(corvane::Clock::now());
    corvane::Clock::advance(std::chrono::minutes(56));
    const QString refreshed = await(backend().idToken(false));
    QVERIFY(refreshed != first);
    QCOMPARE(_emulator->uidOf(refreshed), user.uid);
    QCOMPARE(await(backend().idToken(false)), refreshed);
  }

  // The service refuses an ID token before its time: refreshed once, and the call goes through.
  void refusedTokenIsRefreshedOnceBeforeACallFails() {
    const User user = _fixture->signUp("ana@example.com");
    // The emulator revokes the tokens issued before the second of the revocation: a later one than this.
    const qint64 issued = QDateTime::currentSecsSinceEpoch();
    QTRY_VERIFY(QDateTime::currentSecsSinceEpoch() > issued);
    acceptedByFirestore(user);  // the document store takes the token the sign-in service refuses
    _emulator->revokeIdTokens(user.uid);
    await(auth().deleteUser());
    QVERIFY(!auth().currentUser());
    QCOMPARE(authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).code(),
             QStringLiteral("user-not-found"));
  }

  void revokedSessionSignsOutAtTheNextStart_data() {
    QTest::addColumn<bool>("disable");
    QTest::addColumn<QString>("reason");
    QTest::newRow("account disabled") << true << kSignedOutDisabled;
    QTest::newRow("account deleted")
        << false
        << "invalid-user-token: You have been signed out: the sign-in has expired or was revoked. Please sign "
           "in again.";
  }
  // The service ended the session while the app was closed: the start checks it and signs out with the
  // reason, which later calls give as well; the next sign-in clears it.
  void revokedSessionSignsOutAtTheNextStart() {
    QFETCH(bool, disable);
    QFETCH(QString, reason);
    std::vector<std::optional<User>> states;
    QObject context;
    const User user = _fixture->signUp("ana@example.com");
    auth().authStateChanges(&context, [&](const std::optional<User>& u) {
      states.push_back(u);
      if (!u) QCOMPARE(signOutReason(), reason);  // already there when the screens hear of it
    });
    if (disable)
      _emulator->disable(user.uid);
    else
      _emulator->remove(user.uid);
    restart();
    QTRY_VERIFY(!states.empty() && !states.back());
    QVERIFY(!auth().currentUser());
    QCOMPARE(signOutReason(), reason);
    QCOMPARE(failureText(auth().linkWithCredential(googleCredential("g-ana", "ana@example.com"))), reason);

    restart();
    QVERIFY(!auth().currentUser());
    _fixture->signUp("bob@example.com");
    QCOMPARE(signOutReason(), QString());
  }

  // A document call the service refuses checks the account: one disabled meanwhile signs out at once, and
  // the next call says why.
  void aRefusedCallChecksTheAccount() {
    const User user = _fixture->signUp("ana@example.com");
    _firestore->tokens[await(backend().idToken(false))] = user.uid;
    const auto doc = DocumentStore::instance().collection("users").doc(user.uid).collection("seances").doc("s1");
    await(doc.set({{"poids", "80"}}));
    _emulator->disable(user.uid);
    await(doc.set({{"poids", "81"}}));  // the service takes the token until it expires
    QVERIFY(auth().currentUser());
    _firestore->answers.push_back(
        {403,
         R"({"error": {"code": 403, "message": "Missing or insufficient permissions.", "status": "PERMISSION_DENIED"}})"});
    QCOMPARE(failureCode(doc.get()), QStringLiteral("permission-denied"));
    QTRY_VERIFY(!auth().currentUser());
    QCOMPARE(signOutReason(), kSignedOutDisabled);
    QCOMPARE(failureText(doc.get()), kSignedOutDisabled);
  }

  void refusalsTheEmulatorNeverGives_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("serviceMessage");
    QTest::addColumn<QString>("code");
    QTest::newRow("too many attempts") << 400 << "TOO_MANY_ATTEMPTS_TRY_LATER : Too many unsuccessful login attempts."
                                       << "too-many-requests";
    QTest::newRow("sign-in too old") << 400 << "CREDENTIAL_TOO_OLD_LOGIN_AGAIN"
                                     << "requires-recent-login";
    QTest::newRow("method disabled") << 400 << "PASSWORD_LOGIN_DISABLED"
                                     << "operation-not-allowed";
    QTest::newRow("unknown") << 400 << "SOMETHING_NEW"
                             << "internal-error";
    QTest::newRow("service down") << 503 << "The service is currently unavailable."
                                  << "unavailable";
  }
  // Deleting the account of a fresh sign-in: the service's refusal keeps the user signed in.
  void refusalsTheEmulatorNeverGives() {
    QFETCH(int, status);
    QFETCH(QString, serviceMessage);
    QFETCH(QString, code);
    CannedService service({CannedService::signedIn(), CannedService::noDocuments(), CannedService::noDocuments(),
                           CannedService::committed(), CannedService::refusal(status, serviceMessage.toUtf8())});
    start(service.deploymentSettings());
    await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    try {
      await(auth().deleteUser());
      QFAIL("the refusal was not reported");
    } catch (const AuthException& e) {
      QCOMPARE(e.code(), code);
      QVERIFY(!e.message().isEmpty());
    }
    QCOMPARE(auth().currentUser()->uid, QStringLiteral("u1"));
    // The sign-in, the user's workouts and drafts (none), the user's document, the account.
    QCOMPARE(service.requests().size(), 5);
    QVERIFY(service.requests()[4].startsWith("POST /v1/accounts:delete?key=canned-key HTTP/1.1"));
    QVERIFY(service.requests()[4].endsWith(R"({"idToken":"id-1"})"));
    await(auth().signOut());
  }

  // A token is asked for once while it is fresh; callers that want a fresh one at the same time share one
  // refresh.
  void tokensAreCachedAndRefreshedOnce() {
    CannedService service({CannedService::signedIn(),
                           {200, R"({"id_token": "id-2", "refresh_token": "refresh-1", "expires_in": "3600"})"}});
    start(service.deploymentSettings());
    await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    for (int i = 0; i < 2; ++i) QCOMPARE(await(backend().idToken(false)), QStringLiteral("id-1"));
    QCOMPARE(service.requests().size(), 1);
    QCoro::Task<QString> first = backend().idToken(true);
    QCoro::Task<QString> second = backend().idToken(true);
    QCOMPARE(await(std::move(first)), QStringLiteral("id-2"));
    QCOMPARE(await(std::move(second)), QStringLiteral("id-2"));
    QCOMPARE(service.requests().size(), 2);
    QVERIFY(service.requests()[1].startsWith("POST /v1/token?key=canned-key HTTP/1.1"));
    QVERIFY(service.requests()[1].endsWith("grant_type=refresh_token&refresh_token=refresh-1"));
    await(auth().signOut());
  }

  // The start checks the restored session before any call needs a token, with the one token request that
  // the first call then shares.
  void theStartChecksTheSessionWithOneRequest() {
    CannedService service({CannedService::signedIn(),
                           {200, R"({"id_token": "id-2", "refresh_token": "refresh-1", "expires_in": "3600"})"}});
    start(service.deploymentSettings());
    await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    start(service.deploymentSettings());
    QTRY_COMPARE(service.requests().size(), 2);
    QVERIFY(service.requests()[1].startsWith("POST /v1/token?key=canned-key HTTP/1.1"));
    QCOMPARE(await(backend().idToken(false)), QStringLiteral("id-2"));
    QCOMPARE(service.requests().size(), 2);
    await(auth().signOut());
  }

  void badProjectSettingsAreRefused_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("no API key") << QByteArray("{\"projectId\": \"p\"}") << "apiKey";
    QTest::newRow("a root in the clear")
        << QByteArray("{\"projectId\": \"p\", \"apiKey\": \"k\", \"secureTokenRoot\": \"http://tokens.example.com\"}")
        << "secureTokenRoot";
  }
  void badProjectSettingsAreRefused() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, mentions);
    _fixture->stop();
    _fixture->writeConfig(settings);
    try {
      _fixture->start({}, corvane::DeploymentSettings::fromJson(settings).cloud);
      QFAIL("the settings were taken");
    } catch (const corvane::PlatformException& e) {
      QCOMPARE(e.code(), QStringLiteral("invalid-config"));
      QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
    }
  }

  void noAnswerIsUnavailable() {
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    start(QJsonDocument(QJsonObject{{"projectId", "p"},
                                    {"apiKey", "secret-api-key"},
                                    {"identityToolkitRoot", root},
                                    {"secureTokenRoot", root}})
              .toJson());
    const AuthException e = authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    QCOMPARE(e.code(), QStringLiteral("unavailable"));
    QVERIFY2(e.message().contains("Check your connection"), qPrintable(e.message()));
    QVERIFY(!e.message().contains("secret-api-key"));
  }

 private:
  // The emulator's settings, the documents going to the stand-in.
  // The Firestore stand-in takes the user's current ID token.
  User acceptedByFirestore(const User& user) {
    _firestore->tokens[await(backend().idToken(false))] = user.uid;
    return user;
  }
  void restart() override {
    // The check of a restored session may still wait for the token service: replaced now, the backend would
    // take the request with it and leave the check waiting for ever (a program that ends has no such wait).
    if (auto* rest = qobject_cast<RestBackend*>(corvane::cloud::DefaultApp::instance().backend()))
      QTRY_VERIFY_WITH_TIMEOUT(!rest->refreshing(), 30'000);
    QJsonObject settings = QJsonDocument::fromJson(_emulator->deploymentSettings()).object();
    settings["firestoreRoot"] = _firestore->root().toString();
    start(QJsonDocument(settings).toJson());
  }
  void disable(const QString& uid) override { _emulator->disable(uid); }
  AuthCredential google(const QString& subject, const QString& email) override {
    return googleCredential(subject, email);
  }

  void start(const QByteArray& settings) {
    _fixture->writeConfig(settings);
    _fixture->start({}, corvane::DeploymentSettings::fromJson(settings).cloud);
  }

  std::unique_ptr<AuthEmulator> _emulator;
  std::unique_ptr<FirestoreStandIn> _firestore;
};

QTEST_MAIN(CloudRestAuthTest)
#include "tst_cloud_rest_auth.moc"
