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

  explicit CannedService(std::vector<Answer> answers) : answers_(std::move(answers)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = server_.nextPendingConnection();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        request_ += socket->readAll();
        const qsizetype headerEnd = request_.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const qsizetype length = request_.mid(request_.toLower().indexOf("content-length:") + 15).trimmed().toInt();
        if (request_.size() < headerEnd + 4 + length) return;
        requests_ << request_;
        request_.clear();
        const Answer& a = answers_[std::min(requests_.size() - 1, qsizetype(answers_.size() - 1))];
        socket->write("HTTP/1.1 " + QByteArray::number(a.status) + " Canned\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      a.body);
        socket->disconnectFromHost();
      });
    });
  }

  QByteArray deploymentSettings() const {
    const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
    return QJsonDocument(QJsonObject{{"projectId", "canned-project"},
                                     {"apiKey", "canned-key"},
                                     {"identityToolkitRoot", root},
                                     {"secureTokenRoot", root},
                                     {"firestoreRoot", root}})
        .toJson();
  }
  const QList<QByteArray>& requests() const { return requests_; }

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
  QTcpServer server_;
  std::vector<Answer> answers_;
  QByteArray request_;
  QList<QByteArray> requests_;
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
  void initTestCase() { emulator_ = std::make_unique<AuthEmulator>(); }
  void cleanupTestCase() { emulator_.reset(); }

  void init() {
    emulator_->reset();
    fixture_ = std::make_unique<CloudFixture>();
    firestore_ = std::make_unique<FirestoreStandIn>(emulator_->projectId());
    restart();
    await(auth().signOut());
  }
  void cleanup() {
    fixture_.reset();
    firestore_.reset();
    corvane::Clock::reset();
  }

  void idTokenNamesTheSignedInUser() {
    const User user = fixture_->signUp("ana@example.com");
    QCOMPARE(emulator_->uidOf(await(backend().idToken(false))), user.uid);
    await(auth().signOut());
    QCOMPARE(await(backend().idToken(false)), QString());
  }

  // A document call carries the signed-in user's ID token, none while signed out; a session the token
  // service has ended fails the call without sending it and signs the user out.
  void documentCallsCarryTheSessionsToken() {
    const User user = fixture_->signUp("ana@example.com");
    const QString token = await(backend().idToken(false));
    QCOMPARE(emulator_->uidOf(token), user.uid);
    firestore_->tokens[token] = user.uid;
    const auto doc = DocumentStore::instance().collection("users").doc(user.uid).collection("seances").doc("s1");
    await(doc.set({{"poids", "80"}}));
    QCOMPARE(await(doc.get())["poids"].toString(), QStringLiteral("80"));
    QCOMPARE(firestore_->requests.size(), size_t(2));
    for (const FirestoreRequest& request : firestore_->requests)
      QCOMPARE(request.authorization, "Bearer " + token.toUtf8());

    await(auth().signOut());
    QCOMPARE(failureCode(doc.get()), QStringLiteral("permission-denied"));
    QCOMPARE(firestore_->requests.size(), size_t(3));
    QCOMPARE(firestore_->requests.back().authorization, QByteArray());

    await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    emulator_->disable(user.uid);
    restart();  // no ID token yet: the call refreshes
    QCOMPARE(failureText(doc.get()), kSignedOutDisabled);
    QCOMPARE(firestore_->requests.size(), size_t(3));
    QTRY_VERIFY(!auth().currentUser());
  }

  // With e-mail enumeration protection the service does not say which of the two is wrong.
  void enumerationProtectionHidesWhichIsWrong() {
    fixture_->signUp("ana@example.com");
    await(auth().signOut());
    emulator_->setEmailEnumerationProtection(true);
    for (const QString email : {"ana@example.com", "bob@example.com"})
      QCOMPARE(authFailure(auth().signInWithEmailAndPassword(email, "secret2")).code(),
               QStringLiteral("invalid-credential"));
  }

  void passwordResetMailIsSent() {
    fixture_->signUp("ana@example.com");
    await(auth().signOut());
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("bob@example.com")), QStringLiteral("user-not-found"));
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("ana@example.com")), QString());
    QCOMPARE(emulator_->resetMailAddresses(), QStringList{"ana@example.com"});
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

  // The user's documents go first, more than a batch of them in all their collections, then the account;
  // another user's documents stay.
  void deletingRemovesTheAccountAndItsDocuments() {
    const User user = acceptedByFirestore(fixture_->signUp("ana@example.com"));
    const QString mine = "users/" + user.uid;
    for (int i = 0; i < 501; ++i) firestore_->documents[mine + QStringLiteral("/seances/s%1").arg(i)] = {{"n", i}};
    firestore_->documents[mine + "/drafts/current_draft"] = {{"notes", "legs"}};
    firestore_->documents[mine + "/seances/s1/sets/a"] = {{"reps", 8}};
    firestore_->documents[mine] = {{"name", "Ana"}};
    firestore_->documents["users/other/seances/s1"] = {{"n", 1}};
    firestore_->documents["users/" + user.uid + "x/seances/s1"] = {{"n", 1}};  // a uid that begins like Ana's
    firestore_->requests.clear();

    await(auth().deleteUser());
    QVERIFY(!auth().currentUser());
    QCOMPARE(authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).code(),
             QStringLiteral("user-not-found"));
    QStringList left;
    for (const auto& [path, data] : firestore_->documents) left << path;
    QStringList kept{"users/" + user.uid + "x/seances/s1", "users/other/seances/s1"};
    kept.sort();  // in the stand-in's order, whatever the random uid
    QCOMPARE(left, kept);
    const auto commits = std::count_if(firestore_->requests.begin(), firestore_->requests.end(),
                                       [](const FirestoreRequest& r) { return r.path == ":commit"; });
    QCOMPARE(int(commits), 3);  // 500 names, the 3 others, the user's own document
  }

  // The documents cannot be deleted: the account stays, signed in, and the refusal reaches the caller.
  void refusedDocumentsKeepTheAccount() {
    const User user = acceptedByFirestore(fixture_->signUp("ana@example.com"));
    firestore_->documents["users/" + user.uid + "/seances/s1"] = {{"n", 1}};
    firestore_->answers.push_back(
        {503,
         R"({"error": {"code": 503, "message": "The service is currently unavailable.", "status": "UNAVAILABLE"}})"});
    QCOMPARE(failureCode(auth().deleteUser()), QStringLiteral("unavailable"));
    QCOMPARE(auth().currentUser(), std::optional(user));
    QVERIFY(firestore_->documents.count("users/" + user.uid + "/seances/s1"));
    await(auth().signOut());
    QCOMPARE(await(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).uid, user.uid);
  }

  // A sign-in the service would find too old for a deletion: refused before any document goes.
  void oldSignInDeletesNothing() {
    const User user = acceptedByFirestore(fixture_->signUp("ana@example.com"));
    firestore_->documents["users/" + user.uid + "/seances/s1"] = {{"n", 1}};
    firestore_->requests.clear();
    corvane::Clock::setFixed(corvane::Clock::now());
    corvane::Clock::advance(std::chrono::minutes(6));
    QCOMPARE(failureCode(auth().deleteUser()), QStringLiteral("requires-recent-login"));
    QVERIFY(firestore_->requests.empty());
    QCOMPARE(auth().currentUser(), std::optional(user));
  }

  // A second backend finds the session in the secret service; nothing of it is in a file or in the log.
  void sessionIsKeptInTheSecretServiceOnly() {
    QStringList log;
    static QStringList* messages = nullptr;
    messages = &log;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { *messages << m; });
    const User user = fixture_->signUp("ana@example.com");
    const QString firstToken = await(backend().idToken(false));

    restart();
    QCOMPARE(auth().currentUser(), std::optional(user));
    const QString token = await(backend().idToken(false));
    QCOMPARE(emulator_->uidOf(token), user.uid);
    qInstallMessageHandler(previous);

    const auto stored = await(corvane::cloud::rest::SessionStore(emulator_->projectId()).read());
    QVERIFY(stored);
    for (const QString& secret : {stored->refreshToken, firstToken, token}) {
      QVERIFY(!log.join('\n').contains(secret));
      QDirIterator files(fixture_->home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(secret.toUtf8()), qPrintable(file.fileName()));
      }
    }
  }

  void tokenNearItsExpiryIsRefreshed() {
    const User user = fixture_->signUp("ana@example.com");
    const QString first = await(backend().idToken(false));
    QCOMPARE(await(backend().idToken(false)), first);
    QTest::qWait(1100);  // the emulator's tokens differ by their issue second
    corvane::Clock::setFixed(corvane::Clock::now());
    corvane::Clock::advance(std::chrono::minutes(56));
    const QString refreshed = await(backend().idToken(false));
    QVERIFY(refreshed != first);
    QCOMPARE(emulator_->uidOf(refreshed), user.uid);
    QCOMPARE(await(backend().idToken(false)), refreshed);
  }

  // The service refuses an ID token before its time: refreshed once, and the call goes through.
  void refusedTokenIsRefreshedOnceBeforeACallFails() {
    const User user = fixture_->signUp("ana@example.com");
    QTest::qWait(1100);
    acceptedByFirestore(user);  // the document store takes the token the sign-in service refuses
    emulator_->revokeIdTokens(user.uid);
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
    const User user = fixture_->signUp("ana@example.com");
    auth().authStateChanges(&context, [&](const std::optional<User>& u) {
      states.push_back(u);
      if (!u) QCOMPARE(signOutReason(), reason);  // already there when the screens hear of it
    });
    if (disable)
      emulator_->disable(user.uid);
    else
      emulator_->remove(user.uid);
    restart();
    QTRY_VERIFY(!states.empty() && !states.back());
    QVERIFY(!auth().currentUser());
    QCOMPARE(signOutReason(), reason);
    QCOMPARE(failureText(auth().linkWithCredential(googleCredential("g-ana", "ana@example.com"))), reason);

    restart();
    QVERIFY(!auth().currentUser());
    fixture_->signUp("bob@example.com");
    QCOMPARE(signOutReason(), QString());
  }

  // A document call the service refuses checks the account: one disabled meanwhile signs out at once, and
  // the next call says why.
  void aRefusedCallChecksTheAccount() {
    const User user = fixture_->signUp("ana@example.com");
    firestore_->tokens[await(backend().idToken(false))] = user.uid;
    const auto doc = DocumentStore::instance().collection("users").doc(user.uid).collection("seances").doc("s1");
    await(doc.set({{"poids", "80"}}));
    emulator_->disable(user.uid);
    await(doc.set({{"poids", "81"}}));  // the service takes the token until it expires
    QVERIFY(auth().currentUser());
    firestore_->answers.push_back(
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
    CannedService service({CannedService::signedIn(), CannedService::noDocuments(), CannedService::committed(),
                           CannedService::refusal(status, serviceMessage.toUtf8())});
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
    QCOMPARE(service.requests().size(), 4);  // the sign-in, the user's documents (none), the account
    QVERIFY(service.requests()[3].startsWith("POST /v1/accounts:delete?key=canned-key HTTP/1.1"));
    QVERIFY(service.requests()[3].endsWith(R"({"idToken":"id-1"})"));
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
    fixture_->stop();
    fixture_->writeConfig(settings);
    try {
      fixture_->start({}, corvane::DeploymentSettings::fromJson(settings).cloud);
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
    firestore_->tokens[await(backend().idToken(false))] = user.uid;
    return user;
  }
  void restart() override {
    QJsonObject settings = QJsonDocument::fromJson(emulator_->deploymentSettings()).object();
    settings["firestoreRoot"] = firestore_->root().toString();
    start(QJsonDocument(settings).toJson());
  }
  void disable(const QString& uid) override { emulator_->disable(uid); }
  AuthCredential google(const QString& subject, const QString& email) override {
    return googleCredential(subject, email);
  }

  void start(const QByteArray& settings) {
    fixture_->writeConfig(settings);
    fixture_->start({}, corvane::DeploymentSettings::fromJson(settings).cloud);
  }

  std::unique_ptr<AuthEmulator> emulator_;
  std::unique_ptr<FirestoreStandIn> firestore_;
};

QTEST_MAIN(CloudRestAuthTest)
#include "tst_cloud_rest_auth.moc"
