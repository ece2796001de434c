// The sign-in screen's state against the embedded backend: the field rules, the requests and their
// messages, link mode, the mode switch and the password-reset mail.
#include "auth_screen.h"
#include "auth_test_support.h"

#include <corvane/date_time.h>

#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using cloud_test::await;
using corvane::AuthCredential;
using corvane::AuthException;
using corvane::User;

namespace {

// These are the account that existingAccount creates. The password has seven characters, over the
// six-character sign-up minimum.
constexpr const char* kAddress = "ana@example.com";
constexpr const char* kPassword = "secret1";

// Lists the .eml files the embedded backend writes under its data directory's outbox, one per sent
// mail. passwordReset counts them.
QStringList outboxMails(const cloud_test::CloudFixture& cloud) {
  QStringList mails;
  QDirIterator it(QDir(cloud.dataDir()).filePath("outbox"), {"*.eml"});
  while (it.hasNext()) mails << it.next();
  return mails;
}

}  // namespace

class TestAuthScreen : public QObject {
  Q_OBJECT

 private slots:
  // Each test function and each data row gets a fresh fixture, so accounts, sessions and outbox
  // mails never carry over between rows.
  void init() { _fixture = std::make_unique<AuthFixture>(); }
  void cleanup() { _fixture.reset(); }

  // The rows pin the address rule as the screen applies it. "ana@example" is refused with no dot
  // and "ana.example.com" with no '@'. "ana.maria@example" passes, so a dot anywhere counts. An
  // empty address asks for one, while a single blank is called invalid.
  void fieldRules_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("isLogin");
    QTest::addColumn<QString>("emailError");
    QTest::addColumn<QString>("passwordError");

    const QString enterEmail = "Please enter an email address";
    const QString invalid = "Invalid email address";
    const QString enterPassword = "Please enter a password";
    const QString tooShort = "Password must be at least 6 characters long";
    // Both fields empty gives both "enter" messages at once, so the checks do not stop at the
    // first failing field.
    QTest::newRow("both empty") << ""
                                << "" << true << enterEmail << enterPassword;
    QTest::newRow("at sign, no dot") << "ana@example"
                                     << "secret1" << true << invalid << "";
    QTest::newRow("dot, no at sign") << "ana.example.com"
                                     << "secret1" << true << invalid << "";
    QTest::newRow("dot only before the at sign") << "ana.maria@example"
                                                 << "secret1" << true << ""
                                                 << "";
    QTest::newRow("blanks around the address") << "  ana@example.com "
                                               << "secret1" << true << ""
                                               << "";
    QTest::newRow("blank address") << " "
                                   << "secret1" << true << invalid << "";
    // The six-character minimum applies only in sign-up. Five characters pass the field check in
    // sign-in, and blanks count toward the six in sign-up.
    QTest::newRow("five characters, sign-in") << kAddress << "12345" << true << ""
                                              << "";
    QTest::newRow("five characters, sign-up") << kAddress << "12345" << false << "" << tooShort;
    QTest::newRow("six characters, sign-up") << kAddress << "123456" << false << ""
                                             << "";
    QTest::newRow("blanks count, sign-up") << kAddress << "     a" << false << ""
                                           << "";
  }
  // The screen starts in sign-in mode, so one switchMode call gives sign-up. The submit is awaited
  // so both fields' errors are set before the comparison.
  void fieldRules() {
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, isLogin);
    QFETCH(QString, emailError);
    QFETCH(QString, passwordError);

    AuthScreenState state;
    if (!isLogin) state.switchMode();
    state.setEmail(email);
    state.setPassword(password);
    await(state._handleFormSubmit());
    QCOMPARE(state.emailError(), emailError);
    QCOMPARE(state.passwordError(), passwordError);
    // An invalid form sends nothing: no account appears, nobody is signed in.
    if (!emailError.isEmpty() || !passwordError.isEmpty()) QVERIFY(!_fixture->auth().currentUser());
  }

  // Every row passes the field rules, so each message here comes from the backend's refusal and
  // not from the form.
  void requestErrorsShowTheirMessage_data() {
    QTest::addColumn<bool>("isLogin");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");

    QTest::newRow("wrong password") << true << kAddress << "wrong-one"
                                    << "Incorrect password";
    QTest::newRow("unknown address") << true << "bob@example.com" << kPassword
                                     << "No account found with this email address";
    QTest::newRow("address in use") << false << kAddress << "another1"
                                    << "This email address is already in use";
    // Long enough as typed, one letter once trimmed: the backend refuses it.
    QTest::newRow("short password") << false << "bob@example.com"
                                    << "     a"
                                    << "Password must be at least 6 characters long";
    QTest::newRow("badly formed address") << true << "ana@.com" << kPassword << "Invalid email address";
    // A ten-million-character password passes the field rules in sign-in and must come back with
    // the length message rather than a generic error.
    QTest::newRow("ten megabytes of password") << true << kAddress << QString(10'000'000, u'p')
                                               << "The password is too long: it may have at most 4,096 characters.";
  }
  // The account exists first, so the wrong-password and address-in-use rows have something to
  // collide with. Each row also checks that loading ended and nobody is signed in.
  void requestErrorsShowTheirMessage() {
    QFETCH(bool, isLogin);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, message);

    existingAccount();

    AuthScreenState state;
    if (!isLogin) state.switchMode();
    state.setEmail(email);
    state.setPassword(password);
    await(state._handleFormSubmit());
    QCOMPARE(state.errorMessage(), message);
    QVERIFY(!state.isLoading());
    QVERIFY(!_fixture->auth().currentUser());
  }

  // The database is edited while the backend is stopped and read again when it starts, so the
  // sign-in meets the disabled flag.
  void disabledAccountIsReported() {
    existingAccount();
    _fixture->cloud.stop();
    _fixture->cloud.sql("UPDATE accounts SET disabled = 1");
    _fixture->cloud.start();

    AuthScreenState state;
    state.setEmail(kAddress);
    state.setPassword(kPassword);
    await(state._handleFormSubmit());
    QCOMPARE(state.errorMessage(), QStringLiteral("This account has been disabled"));
  }

  // The store failing a sign-in for a reason that is not the user's: the error box asks to try again (or,
  // for a damaged database, names the file and says it was kept), the form keeps what was typed, and nobody
  // is signed in, in the app or (after a restart) in the store.
  void storeFailureLeavesNobodySignedIn_data() {
    QTest::addColumn<bool>("damaged");
    QTest::newRow("internal error once the password is checked") << false;
    QTest::newRow("unavailable: a damaged database") << true;
  }
  // The damaged row writes 16 bytes over the file's start. The other row adds a trigger, so the
  // password check passes but writing the session aborts.
  void storeFailureLeavesNobodySignedIn() {
    QFETCH(bool, damaged);
    existingAccount();
    _fixture->cloud.stop();
    if (damaged) {
      QFile file(_fixture->cloud.databasePath());
      QVERIFY(file.open(QIODevice::ReadWrite));
      file.write(QByteArray(16, 'x'));  // over the file's header
    } else {
      _fixture->cloud.sql(
          "CREATE TRIGGER refuse_session BEFORE INSERT ON session BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    _fixture->cloud.start();

    // The spy counts authStateChanged emissions. Zero after the submit means nobody was signed in
    // even for a moment.
    QSignalSpy signedIn(&_fixture->auth(), &corvane::AuthClient::authStateChanged);
    AuthScreenState state;
    state.setEmail(kAddress);
    state.setPassword(kPassword);
    await(state._handleFormSubmit());
    if (damaged) {
      QVERIFY2(state.errorMessage().contains(_fixture->cloud.databasePath()), qPrintable(state.errorMessage()));
      QVERIFY2(state.errorMessage().contains(QStringLiteral("kept as it is")), qPrintable(state.errorMessage()));
    } else {
      QCOMPARE(state.errorMessage(), QStringLiteral("An error occurred. Please try again."));
    }
    QVERIFY(!state.isLoading());
    QCOMPARE(state.email(), QString(kAddress));
    QCOMPARE(state.password(), QString(kPassword));
    QVERIFY(!_fixture->auth().currentUser());
    QCOMPARE(signedIn.count(), 0);
    // A damaged file is not repaired, so only the trigger row goes on to check that no session was
    // left in the store after a restart.
    if (damaged) return;

    _fixture->cloud.stop();
    _fixture->cloud.sql("DROP TRIGGER refuse_session");
    _fixture->cloud.start();
    QVERIFY(!_fixture->auth().currentUser());
  }

  // What a refused sign-in says, in the user's language: what to do where the app can tell.
  void refusalsSayWhatToDo_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    // This column states only what the store reports. The rows show 16 s kept as seconds, 61 s
    // rounded up to 2 min, and 300 s shown as 5 min.
    QTest::addColumn<int>("retryAfterSeconds");  // -1: the store does not say
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    const QString tooLong(4097, u'p');
    QTest::newRow("a code outside the table")
        << "en"
        << "internal-error" << -1 << kPassword << "An error occurred. Please try again.";
    QTest::newRow("operation not allowed")
        << "en"
        << "operation-not-allowed" << -1 << kPassword << "This operation is not allowed";
    QTest::newRow("address or password wrong")
        << "en"
        << "invalid-credential" << -1 << kPassword << "Incorrect email address or password";
    QTest::newRow("address or password wrong, French")
        << "fr"
        << "invalid-credential" << -1 << kPassword << "Adresse email ou mot de passe incorrect";
    QTest::newRow("too many attempts") << "en"
                                       << "too-many-requests" << -1 << kPassword
                                       << "Too many attempts. Please wait a moment and try again.";
    QTest::newRow("too many attempts, seconds")
        << "en"
        << "too-many-requests" << 16 << kPassword << "Too many attempts. Please wait 16 s and try again.";
    QTest::newRow("too many attempts, minutes rounded up, Spanish")
        << "es"
        << "too-many-requests" << 61 << kPassword << "Demasiados intentos. Espera 2 min e inténtalo de nuevo.";
    QTest::newRow("too many attempts, the longest, French")
        << "fr"
        << "too-many-requests" << 300 << kPassword
        << "Trop de tentatives. Veuillez patienter 5 min avant de réessayer.";
    QTest::newRow("no answer") << "en"
                               << "unavailable" << -1 << kPassword
                               << "The service cannot be reached. Check your connection and try again.";
    QTest::newRow("no answer in time, Spanish")
        << "es"
        << "deadline-exceeded" << -1 << kPassword
        << "No se puede acceder al servicio. Comprueba tu conexión e inténtalo de nuevo.";
    // The same invalid-password code gives the length message only when the password is over 4,096
    // characters. Otherwise it gives the generic text, so the message depends on the password as
    // well as the code.
    QTest::newRow("a password over 4,096 characters")
        << "en"
        << "invalid-password" << -1 << tooLong << "The password is too long: it may have at most 4,096 characters.";
    QTest::newRow("another refused password")
        << "en"
        << "invalid-password" << -1 << kPassword << "An error occurred. Please try again.";
  }
  void refusalsSayWhatToDo() {
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(int, retryAfterSeconds);
    QFETCH(QString, password);
    QFETCH(QString, message);
    // English is loaded back before the compare, because a failing QCOMPARE returns at once and
    // would otherwise leave later tests in the row's language.
    AppLocalizations::load(nullptr, QLocale(language));
    AuthException error(code, "The service's own text, in English.");
    if (retryAfterSeconds >= 0) error.setRetryAfterSeconds(retryAfterSeconds);
    const QString shown = AuthScreenState::messageFor(error, password);
    AppLocalizations::load(nullptr, QLocale("en"));
    QCOMPARE(shown, message);
  }

  // The store refuses sign-ins for a while after too many wrong passwords, and says for how long.
  void tooManyWrongPasswordsSayHowLongToWait() {
    existingAccount();
    // The clock is frozen, so the wait the store reports stays exactly 1 s when the message is
    // built. The guard restores the real clock even if a compare returns early.
    corvane::Clock::setFixed(corvane::Clock::now());
    const auto realTime = qScopeGuard([] { corvane::Clock::reset(); });
    AuthScreenState state;
    state.setEmail(kAddress);
    state.setPassword("wrong-one");
    for (int attempt = 1; attempt <= 5; ++attempt) {
      await(state._handleFormSubmit());
      QCOMPARE(state.errorMessage(), QStringLiteral("Incorrect password"));
    }
    // The sixth attempt uses the right password, to show that the lockout refuses correct
    // credentials too.
    state.setPassword(kPassword);
    await(state._handleFormSubmit());
    QCOMPARE(state.errorMessage(), QStringLiteral("Too many attempts. Please wait 1 s and try again."));
    QVERIFY(!_fixture->auth().currentUser());
  }

  // What the error box says after the app was signed out without the user asking, in the user's language.
  void signOutReasonsInTheUsersLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("damagedFile");
    // damagedFile stays empty except in the damaged-database row. That row's expected text is
    // built with English loaded, when the data is made.
    QTest::addColumn<QString>("message");
    QTest::newRow("disabled") << "en"
                              << "user-disabled"
                              << ""
                              << "You have been signed out: the account has been disabled. Please sign in again.";
    QTest::newRow("deleted, Spanish") << "es"
                                      << "user-not-found"
                                      << ""
                                      << "Se ha cerrado tu sesión: la cuenta ya no existe. Por favor, inicia sesión "
                                         "de nuevo.";
    QTest::newRow("revoked, French") << "fr"
                                     << "invalid-user-token"
                                     << ""
                                     << "Vous avez été déconnecté : la connexion a expiré ou a été révoquée. Veuillez "
                                        "vous reconnecter.";
    QTest::newRow("expired") << "en"
                             << "user-token-expired"
                             << ""
                             << "You have been signed out: the sign-in has expired or was revoked. Please sign in "
                                "again.";
    QTest::newRow("another code") << "en"
                                  << "internal-error"
                                  << ""
                                  << "You have been signed out. Please sign in again.";
    QTest::newRow("damaged database") << "en"
                                      << "unavailable"
                                      << "/data/cloud.sqlite"
                                      << AppLocalizations::databaseDamaged("/data/cloud.sqlite");
  }
  void signOutReasonsInTheUsersLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, damagedFile);
    QFETCH(QString, message);
    AppLocalizations::load(nullptr, QLocale(language));
    AuthException reason(code, "The service's own text, in English.");
    reason.setDamagedFile(damagedFile);
    const QString shown = AuthScreenState::messageForSignOut(reason);
    AppLocalizations::load(nullptr, QLocale("en"));
    QCOMPARE(shown, message);
  }

  // Sign-up and sign-in place the blanks differently. Reaching the same uid with kAddress as the
  // stored address shows both requests sent the trimmed texts.
  void signUpAndSignInSendTrimmedTexts() {
    AuthScreenState state;
    state.switchMode();
    state.setEmail("  ana@example.com  ");
    state.setPassword(" secret1 ");
    await(state._handleFormSubmit());
    QCOMPARE(state.errorMessage(), QString());
    QVERIFY(!state.isLoading());
    const std::optional<User> created = _fixture->auth().currentUser();
    QVERIFY(created);
    QCOMPARE(created->email, std::optional<QString>(kAddress));

    await(_fixture->auth().signOut());
    AuthScreenState again;
    again.setEmail(" ana@example.com");
    again.setPassword("secret1  ");
    await(again._handleFormSubmit());
    QCOMPARE(again.errorMessage(), QString());
    QCOMPARE(_fixture->auth().currentUser()->uid, created->uid);
  }

  void loadingLastsForTheRequest() {
    AuthScreenState state;
    state.setEmail(kAddress);
    state.setPassword(kPassword);
    QList<bool> loading{state.isLoading()};
    // Only changes are recorded, so repeated emissions with the same value collapse. The expected
    // list is exactly one rise and one fall.
    connect(&state, &AuthScreenState::isLoadingChanged, this, [&] {
      if (loading.isEmpty() || loading.last() != state.isLoading()) loading << state.isLoading();
    });
    await(state._handleFormSubmit());
    QCOMPARE(loading, (QList<bool>{false, true, false}));
  }

  // Enter pressed again and again while a sign-in runs: one request, whose answer is the screen's.
  void submitWhileARequestRunsDoesNothing() {
    _fixture->cloud.signUp(kAddress, kPassword);
    await(_fixture->auth().signOut());
    AuthScreenState state;
    state.setEmail(kAddress);
    state.setPassword("wrong-password");
    // The first task is kept but not awaited, so its request is in flight. Each later submit
    // returns an already-finished task, meaning it sent nothing.
    QCoro::Task<> request = state._handleFormSubmit();
    QVERIFY(state.isLoading());
    for (int press = 0; press < 10; ++press) {
      QCoro::Task<> again = state._handleFormSubmit();
      QVERIFY(again.isReady());
    }
    await(std::move(request));
    QVERIFY(!state.isLoading());
    QCOMPARE(state.errorMessage(), qtTrId("incorrectPassword"));

    // Ten queued wrong passwords would have made the account wait.
    state.setPassword(kPassword);
    await(state._handleFormSubmit());
    QCOMPARE(state.errorMessage(), QString());
    QVERIFY(_fixture->auth().currentUser());
  }

  void screenGoneDuringARequestIsLeftAlone() {
    auto* state = new AuthScreenState;
    state->setEmail(kAddress);
    state->setPassword(kPassword);
    QCoro::Task<> request = state->_handleFormSubmit();
    QVERIFY(state->isLoading());
    // The screen is deleted while its request is pending. Awaiting the task afterwards must
    // neither crash nor write to the freed object.
    delete state;
    await(std::move(request));  // finishes without touching the deleted state
  }

  void linkModeShowsTheInstruction_data() {
    QTest::addColumn<std::optional<QString>>("reported");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("emailField");

    QTest::newRow("address with dots") << std::optional<QString>("ana.maria@mail.example.com")
                                       << "An account already exists for ana.maria@mail.example.com"
                                       << "ana.maria@mail.example.com";
    // With no reported address, the title falls back to "your email" and the email field keeps
    // what was typed. The password is cleared in both rows.
    QTest::newRow("no address") << std::optional<QString>() << "An account already exists for your email"
                                << "typed@example.com";
  }
  void linkModeShowsTheInstruction() {
    QFETCH(std::optional<QString>, reported);
    QFETCH(QString, title);
    QFETCH(QString, emailField);

    AuthScreenState state;
    state.switchMode();  // link mode always signs in
    state.setEmail("typed@example.com");
    state.setPassword("typed-password");
    state._enterLinkMode(googleCredential("google-1", "ana.maria@mail.example.com"), reported);

    QVERIFY(state.isLinkMode());
    QVERIFY(state.isLogin());
    // The error box shows the title followed by the instruction sentence. linkTitle gives the part
    // of the instruction up to the substituted address.
    QCOMPARE(AuthScreenState::linkTitle(qtTrId("link_account_instruction"), state.linkEmail()), title);
    QCOMPARE(state.errorMessage(), title + ". Please sign in with your password first to link your Google account.");
    QCOMPARE(state.email(), emailField);
    QCOMPARE(state.password(), QString());
  }

  // The address holds dots, and the cut must fall after the whole substituted address, not at a
  // dot inside it.
  void linkTitleKeepsTheWholeAddressInEveryLanguage() {
    const QString address = "j.doe@mail.example.fr";
    QCOMPARE(AuthScreenState::linkTitle("Un compte existe déjà pour %1. Veuillez d'abord vous connecter.", address),
             "Un compte existe déjà pour j.doe@mail.example.fr");
    QCOMPARE(AuthScreenState::linkTitle("Ya existe una cuenta para %1. Por favor.", address),
             "Ya existe una cuenta para j.doe@mail.example.fr");
  }

  void passwordSignInLinksThePendingCredential() {
    const User account = existingAccount();
    const AuthCredential google = googleCredential("google-1", kAddress);

    AuthScreenState state;
    // Link mode fills the email field with the reported address, so only the password is set
    // before the submit.
    state._enterLinkMode(google, QString(kAddress));
    state.setPassword(kPassword);
    await(state._handleFormSubmit());

    QVERIFY(!state.isLinkMode());
    QVERIFY(!state.isLoading());
    QCOMPARE(state.errorMessage(), QString());
    // The success note goes through the fixture's messages, not the error box. The fresh Google
    // sign-in below shows the link was really stored.
    QCOMPARE(_fixture->messages, QStringList{"Google account linked successfully!"});
    // The Google account now signs in to the same account.
    await(_fixture->auth().signOut());
    QCOMPARE(await(_fixture->auth().signInWithCredential(google)).uid, account.uid);
  }

  void linkGoesThroughWhenTheScreenCloses() {
    const User account = existingAccount();
    const AuthCredential google = googleCredential("google-1", kAddress);

    auto* state = new AuthScreenState;
    state->_enterLinkMode(google, QString(kAddress));
    state->setPassword(kPassword);
    // The router closes the screen as soon as someone is signed in.
    QPointer<AuthScreenState> shown(state);
    QObject router;
    // This stands in for the router: once a user is signed in, the screen is deleted in the middle
    // of the submit. The link must still be made, though no message can be shown.
    connect(&_fixture->auth(), &corvane::AuthClient::authStateChanged, &router, [&](const std::optional<User>& user) {
      if (user) delete shown.data();
    });
    await(state->_handleFormSubmit());
    QVERIFY(!shown);
    QVERIFY(_fixture->messages.isEmpty());

    await(_fixture->auth().signOut());
    QCOMPARE(await(_fixture->auth().signInWithCredential(google)).uid, account.uid);
  }

  void failedLinkSignInLeavesLinkMode_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << kAddress << "wrong-one"
                                    << "Incorrect password";
    QTest::newRow("unknown address") << "bob@example.com" << kPassword << "No account found with this email address";
    // In link mode, a badly formed address gives the generic message, unlike the "Invalid email
    // address" of an ordinary sign-in.
    QTest::newRow("badly formed address") << "ana@.com" << kPassword << "An error occurred. Please try again.";
    QTest::newRow("a password over 4,096 characters")
        << kAddress << QString(5000, u'p') << "The password is too long: it may have at most 4,096 characters.";
  }
  void failedLinkSignInLeavesLinkMode() {
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, message);
    existingAccount();

    AuthScreenState state;
    state._enterLinkMode(googleCredential("google-1", kAddress), QString(kAddress));
    state.setEmail(email);
    state.setPassword(password);
    await(state._handleFormSubmit());
    QCOMPARE(state.errorMessage(), message);
    // Any failure leaves link mode and clears the pending address, so a later sign-in cannot link
    // the credential.
    QVERIFY(!state.isLinkMode());
    QCOMPARE(state.pendingEmail(), std::nullopt);
    QVERIFY(!state.isLoading());
  }

  void refusedLinkShowsItsCode() {
    existingAccount();

    AuthScreenState state;
    // The backend refuses to link a credential with this provider, so the failure reports the code
    // invalid-credential, while the password sign-in that preceded it stays in place.
    state._enterLinkMode(AuthCredential{"example.com", "token", "access"}, QString(kAddress));
    state.setPassword(kPassword);
    await(state._handleFormSubmit());
    QCOMPARE(state.errorMessage(), QStringLiteral("Failed to link Google account: invalid-credential"));
    QVERIFY(!state.isLinkMode());
    QVERIFY(_fixture->auth().currentUser());  // the password sign-in stands
  }

  void modeSwitchStartsAfresh() {
    AuthScreenState state;
    state.setEmail("ana@");
    state.setPassword("123");
    // A failed field check and then link mode are set up first, so the switch below has field
    // errors, a pending address and typed texts to clear.
    await(state._handleFormSubmit());
    QVERIFY(!state.emailError().isEmpty());
    state._enterLinkMode(googleCredential("google-1", kAddress), QString(kAddress));

    state.switchMode();
    QVERIFY(!state.isLogin());
    QVERIFY(!state.isLinkMode());
    QCOMPARE(state.pendingEmail(), std::nullopt);
    QCOMPARE(state.errorMessage(), QString());
    QCOMPARE(state.email(), QString());
    QCOMPARE(state.password(), QString());
    QCOMPARE(state.emailError(), QString());
    QCOMPARE(state.passwordError(), QString());

    // A second switch returns to sign-in, so the mode toggles rather than only ever going to
    // sign-up.
    state.switchMode();
    QVERIFY(state.isLogin());
  }

  void passwordReset_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("mails");
    QTest::newRow("empty") << ""
                           << "Please enter an email address" << 0;
    // A blank address is trimmed to nothing and treated as empty, and no mail is sent.
    QTest::newRow("blank") << "   "
                           << "Please enter an email address" << 0;
    QTest::newRow("known, with blanks") << " ana@example.com "
                                        << "Password reset link sent by email" << 1;
    // An unknown address gets the generic message and no mail.
    QTest::newRow("unknown") << "bob@example.com"
                             << "An error occurred. Please try again." << 0;
  }
  void passwordReset() {
    QFETCH(QString, email);
    QFETCH(QString, message);
    QFETCH(int, mails);
    _fixture->cloud.signUp(kAddress, kPassword);

    AuthScreenState state;
    state.setEmail(email);
    await(state._resetPassword());
    // Every outcome of a reset goes through the fixture's messages, and the mail count checks what
    // the backend actually sent.
    QCOMPARE(_fixture->messages, QStringList{message});
    QCOMPARE(outboxMails(_fixture->cloud).size(), mails);
    QCOMPARE(state.errorMessage(), QString());  // the error box is not used
  }

 private:
  // An account with the test's address and password, signed out.
  User existingAccount() {
    // The account is signed out at once, so each test starts with no current user.
    const User user = _fixture->cloud.signUp(kAddress, kPassword);
    await(_fixture->auth().signOut());
    return user;
  }

  std::unique_ptr<AuthFixture> _fixture;
};

// QTEST_MAIN creates the application and runs the private slots in order, calling init and cleanup
// around each data row.
QTEST_MAIN(TestAuthScreen)
#include "tst_auth_screen.moc"
