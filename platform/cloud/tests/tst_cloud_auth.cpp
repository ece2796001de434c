// Accounts through the authentication client, the plug-in and the embedded backend's database.
#include "account_cases.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using corvane::AuthClient;
using corvane::AuthCredential;
using corvane::AuthException;
using corvane::GoogleAuthProvider;
using corvane::User;
using namespace cloud_test;

Q_DECLARE_METATYPE(corvane::AuthCredential)

namespace {

AuthClient& auth() { return AuthClient::instance(); }

// An unsigned identity token with the given claims (the embedded backend checks claims, not signatures).
QString idToken(const QJsonObject& claims) {
  const auto part = [](const QByteArray& json) {
    return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  };
  return QString::fromLatin1(part(R"({"alg":"RS256","typ":"JWT"})") + '.' +
                             part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + ".c2lnbmF0dXJl");
}

AuthCredential googleCredential(const QString& subject, const QString& email, const QString& audience = kClientId,
                                qint64 expiresIn = 3600) {
  return GoogleAuthProvider::credential(idToken({{"sub", subject},
                                                 {"email", email},
                                                 {"name", "Ana Google"},
                                                 {"aud", audience},
                                                 {"exp", double(QDateTime::currentSecsSinceEpoch() + expiresIn)}}),
                                        "access-token");
}

}  // namespace

class CloudAuthTest : public AccountCases {
  Q_OBJECT

 private slots:
  void init() {
    fixture_ = std::make_unique<CloudFixture>();
    fixture_->start();
  }
  void cleanup() { fixture_.reset(); }

  void passwordHashIsArgon2id() {
    fixture_->signUp("ana@example.com", "secret1");
    fixture_->stop();
    QFile db(fixture_->databasePath());
    QVERIFY(db.open(QIODevice::ReadOnly));
    const QByteArray bytes = db.readAll();
    QVERIFY(bytes.contains("$argon2id$"));
    QVERIFY(!bytes.contains("secret1"));
  }

  // The longest address a mail path allows still signs up.
  void addressOf254CharactersSignsUp() {
    const QString email = QString(242, 'a') + "@example.com";
    QCOMPARE(email.size(), 254);
    QCOMPARE(fixture_->signUp(email).email, std::optional(email));
  }

  // The database, its journals and their folder are their owner's only: created so, and an existing
  // database readable by others is tightened when it is opened.
  void databaseIsReadableByItsOwnerOnly() {
    constexpr auto kOthers =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    fixture_->signUp("ana@example.com");
    for (const QString& path : {fixture_->dataDir(), fixture_->databasePath(), fixture_->databasePath() + "-wal"}) {
      QVERIFY2(QFileInfo::exists(path), qPrintable(path));
      QVERIFY2(!(QFile::permissions(path) & kOthers), qPrintable(path));
    }
    fixture_->stop();
    QVERIFY(QFile::setPermissions(fixture_->databasePath(),
                                  QFile::permissions(fixture_->databasePath()) | QFile::ReadGroup | QFile::ReadOther));
    fixture_->start();
    QCOMPARE(auth().currentUser()->email, std::optional<QString>("ana@example.com"));
    QVERIFY(!(QFile::permissions(fixture_->databasePath()) & kOthers));
  }

  void passwordResetMailGoesToTheOutbox() {
    fixture_->signUp("ana@example.com", "secret1");
    await(auth().signOut());
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("bob@example.com")), QStringLiteral("user-not-found"));
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("not-an-address")), QStringLiteral("invalid-email"));
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("ana@example.com")), QString());

    QDirIterator it(QDir(fixture_->dataDir()).filePath("outbox"), {"*.eml"});
    QVERIFY(it.hasNext());
    QFile mail(it.next());
    QVERIFY(!it.hasNext());
    QVERIFY(mail.open(QIODevice::ReadOnly));
    const QByteArray text = mail.readAll();
    QVERIFY(text.contains("To: ana@example.com"));
    QVERIFY(!text.contains("secret1"));
    QCOMPARE(mail.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
  }

  void googleCredentialChecks_data() {
    QTest::addColumn<AuthCredential>("credential");
    QTest::addColumn<QString>("code");
    QTest::newRow("accepted") << googleCredential("g-1", "carl@example.com") << "";
    QTest::newRow("another client") << googleCredential("g-1", "carl@example.com", "other-client")
                                    << "invalid-credential";
    QTest::newRow("expired") << googleCredential("g-1", "carl@example.com", kClientId, -10) << "invalid-credential";
    QTest::newRow("not a token") << GoogleAuthProvider::credential("garbage", "x") << "invalid-credential";
  }
  void googleCredentialChecks() {
    QFETCH(AuthCredential, credential);
    QFETCH(QString, code);
    const AuthException e = authFailure(auth().signInWithCredential(credential));
    QCOMPARE(e.code(), code);
    if (code.isEmpty()) {
      QCOMPARE(auth().currentUser()->email, std::optional<QString>("carl@example.com"));
      QCOMPARE(auth().currentUser()->displayName, std::optional<QString>("Ana Google"));
    }
  }

  void googleSignInNeedsAConfiguredClient() {
    fixture_->writeConfig("{}");
    fixture_->start();
    QCOMPARE(authFailure(auth().signInWithCredential(googleCredential("g-1", "carl@example.com"))).code(),
             QStringLiteral("operation-not-allowed"));
  }

  void deletingNeedsARecentSignIn() {
    fixture_->signUp("ana@example.com");
    fixture_->sql("UPDATE session SET signed_in_at = signed_in_at - 301");
    QCOMPARE(failureCode(auth().deleteUser()), QStringLiteral("requires-recent-login"));
    QVERIFY(auth().currentUser());

    await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    await(auth().deleteUser());
    QVERIFY(!auth().currentUser());
    QCOMPARE(authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).code(),
             QStringLiteral("user-not-found"));
  }

 private:
  void restart() override { fixture_->start(); }
  void disable(const QString&) override { fixture_->sql("UPDATE accounts SET disabled = 1"); }
  AuthCredential google(const QString& subject, const QString& email) override {
    return googleCredential(subject, email);
  }
  void addErrorRows() override {
    QTest::newRow("sign-up, 255 characters") << true << QString(243, 'a') + "@example.com"
                                             << "secret1"
                                             << "invalid-email";
  }
};

QTEST_MAIN(CloudAuthTest)
#include "tst_cloud_auth.moc"
