// Accounts through the authentication client, the plug-in and the embedded backend's database.
#include "account_cases.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>

#include <QDateTime>
#include <QDir>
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

// Registering the type lets QFETCH carry credentials as a column in googleCredentialChecks_data.
Q_DECLARE_METATYPE(corvane::AuthCredential)

namespace {

AuthClient& auth() { return AuthClient::instance(); }

// An unsigned identity token with the given claims (the embedded backend checks claims, not signatures).
QString idToken(const QJsonObject& claims) {
  // Each token part is base64url without padding; the third part is a fixed text, not a real
  // signature.
  const auto part = [](const QByteArray& json) {
    return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  };
  return QString::fromLatin1(part(R"({"alg":"RS256","typ":"JWT"})") + '.' +
                             part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + ".c2lnbmF0dXJl");
}

// The default audience kClientId and a one-hour expiry give an acceptable token. A negative
// expiresIn puts exp in the past, as the "expired" row does with -10 seconds.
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
  // Each test gets a fresh fixture. Cleanup destroys it and resets the clock, so a fixed time set
  // by one test does not carry into the next.
  void init() {
    _fixture = std::make_unique<CloudFixture>();
    _fixture->start();
  }
  void cleanup() {
    _fixture.reset();
    corvane::Clock::reset();
  }

  // Once the fixture stops, the database file must hold the argon2id marker and must not hold the
  // plain password.
  void passwordHashIsArgon2id() {
    _fixture->signUp("ana@example.com", "secret1");
    _fixture->stop();
    QFile db(_fixture->databasePath());
    QVERIFY(db.open(QIODevice::ReadOnly));
    const QByteArray bytes = db.readAll();
    QVERIFY(bytes.contains("$argon2id$"));
    QVERIFY(!bytes.contains("secret1"));
  }

  // The longest password the cloud service takes signs up and in, counted in characters, not UTF-16 units.
  void passwordOf4096CharactersSignsUp() {
    // 4,095 'p' plus one emoji make 4,096 characters but 4,097 UTF-16 units, because the emoji
    // takes a surrogate pair; a limit counted in units would refuse it.
    const QString password = QString(4095, 'p') + QString::fromUcs4(U"\U0001F600", 1);
    const corvane::User ana = _fixture->signUp("ana@example.com", password);
    await(auth().signOut());
    QCOMPARE(await(auth().signInWithEmailAndPassword("ana@example.com", password)).uid, ana.uid);
  }

  // From the fifth wrong password in a row the account refuses sign-ins for 1 s, then 2 s, 4 s ... up to
  // 5 minutes, without looking at the password; the right one starts the count again.
  void wrongPasswordsMakeTheAccountWait() {
    const corvane::User ana = _fixture->signUp("ana@example.com");
    await(auth().signOut());
    // With a fixed clock, each wait ends exactly when the test advances the clock.
    corvane::Clock::setFixed(corvane::Clock::now());
    const auto signIn = [](const char* password) {
      return authFailure(auth().signInWithEmailAndPassword("ana@example.com", password)).code();
    };
    // The first four wrong passwords only fail; no wait starts yet.
    for (int failure = 1; failure <= 4; ++failure) QCOMPARE(signIn("wrong"), QStringLiteral("wrong-password"));
    for (int failure = 5; failure <= 14; ++failure) {
      QCOMPARE(signIn("wrong"), QStringLiteral("wrong-password"));
      // Failure 5 waits 1 s, failure 6 waits 2 s, and so on up to failure 13 at 256 s; failure 14
      // would be 512 s but is capped at 300 s.
      const auto wait = std::chrono::seconds(std::min(1 << (failure - 5), 300));
      // During the wait even the right password is refused, and because the clock is fixed, the
      // whole wait is reported.
      const AuthException refused = authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
      QCOMPARE(refused.retryAfterSeconds(), std::optional<int64_t>(wait.count()));  // and says how long
      // One microsecond before the end the account still refuses; the last microsecond ends the
      // wait, so the next wrong password is checked as usual.
      corvane::Clock::advance(wait - std::chrono::microseconds(1));
      QCOMPARE(signIn("secret1"), QStringLiteral("too-many-requests"));
      corvane::Clock::advance(std::chrono::microseconds(1));
    }
    // The right password after the last wait succeeds. The four wrong ones that follow cause no
    // wait, which shows the count started again.
    QCOMPARE(await(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).uid, ana.uid);

    await(auth().signOut());
    for (int failure = 1; failure <= 4; ++failure) QCOMPARE(signIn("wrong"), QStringLiteral("wrong-password"));
    QCOMPARE(await(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).uid, ana.uid);
  }

  // The longest address a mail path allows still signs up.
  void addressOf254CharactersSignsUp() {
    // 242 characters plus the 12 of "@example.com" make 254; the 255-character row in addErrorRows
    // must fail.
    const QString email = QString(242, 'a') + "@example.com";
    QCOMPARE(email.size(), 254);
    QCOMPARE(_fixture->signUp(email).email, std::optional(email));
  }

  // The database, its journals and their folder are their owner's only: created so, and an existing
  // database readable by others is tightened when it is opened.
  void databaseIsReadableByItsOwnerOnly() {
    // Any group or other permission bit counts as readable by others.
    constexpr auto kOthers =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    _fixture->signUp("ana@example.com");
    // The -wal file is the database's write-ahead journal; it must exist and be restricted like
    // the rest.
    for (const QString& path : {_fixture->dataDir(), _fixture->databasePath(), _fixture->databasePath() + "-wal"}) {
      QVERIFY2(QFileInfo::exists(path), qPrintable(path));
      QVERIFY2(!(QFile::permissions(path) & kOthers), qPrintable(path));
    }
    _fixture->stop();
    // The file is loosened while the backend is stopped, so the following start must tighten it
    // again.
    QVERIFY(QFile::setPermissions(_fixture->databasePath(),
                                  QFile::permissions(_fixture->databasePath()) | QFile::ReadGroup | QFile::ReadOther));
    _fixture->start();
    QCOMPARE(auth().currentUser()->email, std::optional<QString>("ana@example.com"));
    QVERIFY(!(QFile::permissions(_fixture->databasePath()) & kOthers));
  }

  void passwordResetMailGoesToTheOutbox() {
    _fixture->signUp("ana@example.com", "secret1");
    await(auth().signOut());
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("bob@example.com")), QStringLiteral("user-not-found"));
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("not-an-address")), QStringLiteral("invalid-email"));
    QCOMPARE(failureCode(auth().sendPasswordResetEmail("ana@example.com")), QString());

    // Exactly one .eml file must be in the outbox, from the one accepted request.
    QDirIterator it(QDir(_fixture->dataDir()).filePath("outbox"), {"*.eml"});
    QVERIFY(it.hasNext());
    QFile mail(it.next());
    QVERIFY(!it.hasNext());
    QVERIFY(mail.open(QIODevice::ReadOnly));
    const QByteArray text = mail.readAll();
    QVERIFY(text.contains("To: ana@example.com"));
    QVERIFY(!text.contains("secret1"));
    // Neither the mail nor its folder may be readable or listable by group or others.
    QCOMPARE(mail.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QCOMPARE(QFile::permissions(QDir(_fixture->dataDir()).filePath("outbox")) &
                 (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup),
             QFile::Permissions());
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
    // For the accepted row the expected code is empty, and the signed-in user must then carry the
    // token's email and name.
    const AuthException e = authFailure(auth().signInWithCredential(credential));
    QCOMPARE(e.code(), code);
    if (code.isEmpty()) {
      QCOMPARE(auth().currentUser()->email, std::optional<QString>("carl@example.com"));
      QCOMPARE(auth().currentUser()->displayName, std::optional<QString>("Ana Google"));
    }
  }

  void googleSignInNeedsAConfiguredClient() {
    // An empty configuration names no Google client, so a credential that would otherwise pass is
    // refused.
    _fixture->writeConfig("{}");
    _fixture->start();
    QCOMPARE(authFailure(auth().signInWithCredential(googleCredential("g-1", "carl@example.com"))).code(),
             QStringLiteral("operation-not-allowed"));
  }

  // The account goes with every document under users/{uid}, at any depth, in one transaction; a refused
  // deletion keeps both.
  void deletingNeedsARecentSignInAndTakesTheDocuments() {
    const User bob = _fixture->signUp("bob@example.com");
    // Two workouts, the draft, one set and the user document give the first user the five paths
    // checked below.
    writeUnder(bob.uid, 2);
    await(auth().signOut());
    const User ana = _fixture->signUp("ana@example.com");
    // Many documents for the user about to be deleted leave pages for the file to give back.
    writeUnder(ana.uid, 600);
    const QStringList bobs = _fixture->storedPaths().filter("users/" + bob.uid);
    QCOMPARE(bobs.size(), 5);
    const QStringList before = _fixture->storedPaths();

    // Pushing the sign-in 301 seconds into the past makes it too old to delete the account. The
    // refusal must leave the user signed in and every path stored.
    _fixture->sql("UPDATE session SET signed_in_at = signed_in_at - 301");
    QCOMPARE(failureCode(auth().deleteUser()), QStringLiteral("requires-recent-login"));
    QVERIFY(auth().currentUser());
    QCOMPARE(_fixture->storedPaths(), before);

    // Mails for both users let the test check that only the deleted user's mail goes.
    await(auth().sendPasswordResetEmail("ana@example.com"));
    await(auth().sendPasswordResetEmail("bob@example.com"));
    const QDir outbox(QDir(_fixture->dataDir()).filePath("outbox"));
    QCOMPARE(outbox.entryList(QDir::Files).size(), 2);
    // Signing in again renews the session, so the deletion is now allowed.
    await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
    const qint64 pagesBefore = _fixture->sql("PRAGMA page_count").toLongLong();
    await(auth().deleteUser());
    QVERIFY(!auth().currentUser());
    QCOMPARE(authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).code(),
             QStringLiteral("user-not-found"));
    // Only the first user's five paths remain.
    QCOMPARE(_fixture->storedPaths(), bobs);
    // No index row is left of a deleted document.
    QCOMPARE(_fixture
                 ->sql("SELECT count(*) FROM field_index i WHERE NOT EXISTS"
                       " (SELECT 1 FROM documents d WHERE d.collection = i.collection AND d.id = i.id)")
                 .toInt(),
             0);
    // No row names Ana, and the file gives her pages back once the deletion has answered.
    QCOMPARE(_fixture->sql("SELECT count(*) FROM collections WHERE instr(path, ?) > 0", {ana.uid}).toInt(), 0);
    // Three collection rows remain for the first user: seances, drafts, and sets under s0.
    QCOMPARE(_fixture->sql("SELECT count(*) FROM collections WHERE instr(path, ?) > 0", {bob.uid}).toInt(), 3);
    // The free pages are given back after the deletion has answered, so QTRY_COMPARE polls until
    // none remain.
    QTRY_COMPARE(_fixture->sql("PRAGMA freelist_count").toInt(), 0);
    const qint64 pagesAfter = _fixture->sql("PRAGMA page_count").toLongLong();
    QVERIFY(pagesAfter < pagesBefore);
    // Her reset mail went with the account; Bob's stays.
    const QStringList mails = outbox.entryList(QDir::Files);
    QCOMPARE(mails.size(), 1);
    QFile bobsMail(outbox.filePath(mails.front()));
    QVERIFY(bobsMail.open(QIODevice::ReadOnly));
    QVERIFY(bobsMail.readAll().startsWith("To: bob@example.com\r\n"));
    // Nothing of her is left in the file's bytes either.
    _fixture->stop();
    QFile file(_fixture->databasePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file size equals page count times page size, so the file has no bytes beyond the counted
    // pages.
    QCOMPARE(bytes.size(), pagesAfter * _fixture->sql("PRAGMA page_size").toLongLong());
    QVERIFY(!bytes.contains(ana.uid.toUtf8()));
    QVERIFY(!bytes.contains("ana@example.com"));
    QVERIFY(bytes.contains(bob.uid.toUtf8()));
  }

 private:
  // Documents of the signed-in user: `seances` saved workouts, the draft, one below a workout, the user's own.
  static void writeUnder(const QString& uid, int seances) {
    const corvane::DocumentReference user = corvane::DocumentStore::instance().collection("users").doc(uid);
    // Workouts are committed in chunks of at most kMaxWrites, so 600 workouts need ceil(600 /
    // kMaxWrites) commits.
    for (int first = 0; first < seances; first += corvane::WriteBatch::kMaxWrites) {
      corvane::WriteBatch batch;
      for (int i = first; i < std::min(seances, first + corvane::WriteBatch::kMaxWrites); ++i)
        batch.set(user.collection("seances").doc(QStringLiteral("s%1").arg(i)), {{"date", i}});
      await(batch.commit());
    }
    await(user.collection("drafts").doc("current_draft").set({{"notes", "legs"}}));
    // A document below a workout checks that the deletion reaches nested collections.
    await(user.collection("seances").doc("s0").collection("sets").doc("a").set({{"reps", 8}}));
    await(user.set({{"name", "Ana"}}));
  }

  void restart() override { _fixture->start(); }
  // Sets disabled on every account row; the address argument is not used.
  void disable(const QString&) override { _fixture->sql("UPDATE accounts SET disabled = 1"); }
  AuthCredential google(const QString& subject, const QString& email) override {
    return googleCredential(subject, email);
  }
  void addErrorRows() override {
    // One character past the 254 that sign up.
    QTest::newRow("sign-up, 255 characters") << true << QString(243, 'a') + "@example.com"
                                             << "secret1"
                                             << "invalid-email";
    // Characters that show nothing would make two accounts that read the same.
    const std::pair<const char*, char16_t> hidden[] = {
        {"zero-width space", 0x200B},
        {"right-to-left override", 0x202E},
        {"left-to-right mark", 0x200E},
        {"byte order mark", 0xFEFF},
        {"escape", 0x1B},
        {"no-break space", 0xA0},
        {"line separator", 0x2028},
    };
    // Each hidden character sits inside the local part, between "ad" and "min".
    for (const auto& [name, character] : hidden)
      QTest::newRow(qPrintable(QStringLiteral("sign-up, %1 in the address").arg(name)))
          << true << QStringLiteral("ad%1min@example.com").arg(QChar(character)) << "secret1"
          << "invalid-email";
    // The bool column tells sign-up (true) from sign-in (false); sign-in refuses such an address
    // too.
    QTest::newRow("sign-in, zero-width joiner in the address")
        << false << QStringLiteral("ana") + QChar(0x200D) + "@example.com"
        << "secret1"
        << "invalid-email";
    // One character past the 4,096 accepted.
    QTest::newRow("sign-up, 4,097 characters") << true << "bob@example.com" << QString(4097, 'p') << "invalid-password";
    // A ten-million-character password on sign-in is refused as invalid-password, just as an
    // over-long one is on sign-up.
    QTest::newRow("sign-in, 10 MB") << false << "ana@example.com" << QString(10'000'000, 'p') << "invalid-password";
  }
};

QTEST_MAIN(CloudAuthTest)
#include "tst_cloud_auth.moc"
