#include "account_cases.h"

#include <QTest>

using corvane::AuthClient;
using corvane::AuthCredential;
using corvane::AuthException;
using corvane::User;

namespace cloud_test {

namespace {

// Every case works on this one process-wide instance, so the signed-in state carries from one step
// to the next within a case.
AuthClient& auth() { return AuthClient::instance(); }

}  // namespace

// Awaits the task and returns the AuthException it threw, so that a case can compare code(),
// email() and credential() directly. A task that succeeds yields an exception built here with a
// "no failure" text instead, so the caller's comparison of code() fails rather than the case
// passing unnoticed.
AuthException authFailure(QCoro::Task<User> task) {
  try {
    await(std::move(task));
  } catch (const AuthException& e) {
    return e;
  }
  return AuthException("", "no failure");
}

void AccountCases::signUpSignsInAndSignOutSignsOut() {
  std::vector<std::optional<User>> states;
  QObject context;
  // The listener is called once at registration with the current state, which is the first entry
  // (nobody signed in). The local QObject ties the subscription to this case.
  auth().authStateChanges(&context, [&](const std::optional<User>& user) { states.push_back(user); });
  QTRY_COMPARE(states.size(), size_t(1));
  QVERIFY(!states[0]);

  // The address is given in mixed case and read back in lower case. Sign-up also signs the new
  // user in, as currentUser shows.
  const User user = _fixture->signUp("Ana@Example.com");
  QCOMPARE(user.uid.size(), 28);
  QCOMPARE(user.email, std::optional<QString>("ana@example.com"));
  QCOMPARE(auth().currentUser(), std::optional(user));

  await(auth().signOut());
  QVERIFY(!auth().currentUser());
  const User again = await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
  QCOMPARE(again.uid, user.uid);
  // QTRY waits for the asynchronous notifications. The four states are, in order: signed out at
  // registration, signed in by sign-up, signed out, and signed in again by password.
  QTRY_COMPARE(states.size(), size_t(4));
  QCOMPARE(states[1], std::optional(user));
  QVERIFY(!states[2]);
  QCOMPARE(states[3], std::optional(user));
}

void AccountCases::emailAndPasswordErrors_data() {
  QTest::addColumn<bool>("signUp");
  QTest::addColumn<QString>("email");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("code");
  QTest::newRow("sign-in, unknown address") << false << "bob@example.com"
                                            << "secret1"
                                            << "user-not-found";
  QTest::newRow("sign-in, wrong password") << false << "ana@example.com"
                                           << "secret2"
                                           << "wrong-password";
  QTest::newRow("sign-in, malformed address") << false << "ana.example.com"
                                              << "secret1"
                                              << "invalid-email";
  // The taken address differs from the stored one only in case, so the refusal shows that
  // addresses are matched without regard to case.
  QTest::newRow("sign-up, address taken") << true << "ANA@example.com"
                                          << "secret9"
                                          << "email-already-in-use";
  QTest::newRow("sign-up, 5 characters") << true << "bob@example.com"
                                         << "12345"
                                         << "weak-password";
  QTest::newRow("sign-up, malformed address") << true << "bob@"
                                              << "secret1"
                                              << "invalid-email";
  // A lone surrogate has no UTF-8: replaced on its way, two different ones would be the same password.
  QTest::newRow("sign-up, lone surrogate in the password")
      << true << "bob@example.com" << QStringLiteral("secret") + QChar(0xD800) << "invalid-password";
  QTest::newRow("sign-in, lone surrogate in the address")
      << false << QStringLiteral("ana") + QChar(0xD800) + "@example.com"
      << "secret1"
      << "invalid-email";
  // The backend's rows come last and fill the same four columns, against the same ana account.
  addErrorRows();
}

void AccountCases::emailAndPasswordErrors() {
  QFETCH(bool, signUp);
  QFETCH(QString, email);
  QFETCH(QString, password);
  QFETCH(QString, code);
  // This sets up one existing account and leaves nobody signed in, which the wrong-password and
  // taken-address rows depend on.
  _fixture->signUp("ana@example.com");
  await(auth().signOut());
  const AuthException e = authFailure(signUp ? auth().createUserWithEmailAndPassword(email, password)
                                             : auth().signInWithEmailAndPassword(email, password));
  QCOMPARE(e.code(), code);
  // Every refusal must carry a message and must leave nobody signed in, including the sign-up
  // refusals.
  QVERIFY(!e.message().isEmpty());
  QVERIFY(!auth().currentUser());
}

// On its way as UTF-8 a lone surrogate became "?": any two of them, and "?" itself, were one password.
void AccountCases::loneSurrogatesNeverSignEachOtherIn() {
  // The stored password is "secret?", so a lone surrogate turned into "?" would match it. Both a
  // high surrogate (0xD800) and a low one (0xDC00) must be refused as invalid-password.
  _fixture->signUp("ana@example.com", "secret?");
  await(auth().signOut());
  for (const int surrogate : {0xD800, 0xDC00}) {
    const QString password = QStringLiteral("secret") + QChar(surrogate);
    QCOMPARE(authFailure(auth().signInWithEmailAndPassword("ana@example.com", password)).code(),
             QStringLiteral("invalid-password"));
  }
  QVERIFY(!auth().currentUser());
}

void AccountCases::disabledAccountCannotSignIn() {
  const User ana = _fixture->signUp("ana@example.com");
  await(auth().signOut());
  // Disabling goes through the backend's own hook after sign-out, so the next password sign-in
  // must fail with user-disabled.
  disable(ana.uid);
  QCOMPARE(authFailure(auth().signInWithEmailAndPassword("ana@example.com", "secret1")).code(),
           QStringLiteral("user-disabled"));
}

void AccountCases::googleSignInOnAPasswordAccountLinksAfterPasswordSignIn() {
  const User ana = _fixture->signUp("ana@example.com");
  await(auth().signOut());
  const AuthCredential credential = google("g-ana", "ana@example.com");

  // The refusal carries the address and the credential, so the app can sign in by password and
  // then link this credential.
  const AuthException refused = authFailure(auth().signInWithCredential(credential));
  QCOMPARE(refused.code(), QStringLiteral("account-exists-with-different-credential"));
  QCOMPARE(refused.email(), std::optional<QString>("ana@example.com"));
  QCOMPARE(refused.credential(), std::optional(credential));
  QVERIFY(!auth().currentUser());

  await(auth().signInWithEmailAndPassword("ana@example.com", "secret1"));
  // Linking needs the password session opened just above. It joins the Google identity to the
  // existing uid, so a later Google-only sign-in reaches the same account.
  const User linked = await(auth().linkWithCredential(credential));
  QCOMPARE(linked.uid, ana.uid);
  QCOMPARE(linked.email, std::optional<QString>("ana@example.com"));
  await(auth().signOut());
  QCOMPARE(await(auth().signInWithCredential(credential)).uid, ana.uid);

  // The same Google account cannot be linked to a second account, nor to nobody.
  await(auth().signOut());
  _fixture->signUp("bob@example.com");
  // Signing up bob also signs him in, so this link attempt has a current user. It is refused
  // because the credential already belongs to ana.
  QCOMPARE(authFailure(auth().linkWithCredential(credential)).code(), QStringLiteral("credential-already-in-use"));
  await(auth().signOut());
  QCOMPARE(authFailure(auth().linkWithCredential(credential)).code(), QStringLiteral("no-current-user"));
}

void AccountCases::sessionSurvivesRestart() {
  const User user = _fixture->signUp("ana@example.com");
  // The restart keeps the accounts, so the session and, after the second restart, the sign-out are
  // both expected to persist.
  restart();
  QCOMPARE(auth().currentUser(), std::optional(user));
  await(auth().signOut());
  restart();
  QVERIFY(!auth().currentUser());
}

}  // namespace cloud_test
