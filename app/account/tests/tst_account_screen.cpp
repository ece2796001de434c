// The account screen against the embedded backend: version, user lines, sign-out through the router,
// account deletion, the web site, and the three settings dialogs changing their holders.
#include "account_screen.h"
#include "auth_test_support.h"
#include "google_test_support.h"
#include "language_provider.h"
#include "qml_engine_setup.h"
#include "router.h"
#include "theme_provider.h"
#include "unit_provider.h"

#include <corvane/document_store.h>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using cloud_test::await;
using corvane::AuthClient;
using corvane::User;

namespace {

constexpr const char* kAddress = "ana@example.com";
constexpr const char* kPassword = "secret1";

// The account screen's QML in a window of its own, with its dialogs reachable by object name.
class ShownAccountScreen {
 public:
  // Builds the screen from its compiled QML resource in a fresh engine, and aborts the whole run
  // when it cannot be created. The item is parented to the window's content item and sized to the
  // window before the window is shown, so its layout has a real size.
  ShownAccountScreen() {
    prepareQmlEngine(_engine);
    QQmlComponent component(&_engine, QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/account/AccountScreen.qml")));
    // The unique_ptr owns the created item, and a failed cast or creation leaves it null for the
    // check below.
    _screen.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!_screen) qFatal("%s", qPrintable(component.errorString()));
    _window.resize(800, 900);
    _screen->setParentItem(_window.contentItem());
    _screen->setSize(_window.size());
    _window.show();
  }

  QQuickItem* screen() { return _screen.get(); }
  // The dialogs are read from properties of the screen's root, under the names the tests pass.
  QObject* dialog(const char* name) { return _screen->property(name).value<QObject*>(); }
  // A control of the screen or of its dialogs (whose rows a Repeater makes: searched by the item tree).
  QObject* find(const QString& name) {
    // Searches the screen first, then the three dialogs, and returns the first control found with
    // that object name.
    for (QObject* root :
         {static_cast<QObject*>(_screen.get()), dialog("languageDialog"), dialog("unitDialog"), dialog("themeDialog")})
      if (QObject* found = findNamed(root, name)) return found;
    // Aborts instead of returning null, so a renamed control stops the run with its name.
    qFatal("no control named %s", qPrintable(name));
  }
  QString text(const QString& name) { return find(name)->property("text").toString(); }
  // Emits the control's clicked signal by name, as a press would. QVERIFY records a failure when
  // no such member exists.
  void click(const QString& name) { QVERIFY(QMetaObject::invokeMethod(find(name), "clicked")); }
  // The holder as the screen's QML sees it.
  template <class T>
  T* holder(const char* name) {
    // Looks up the singleton the engine created for module Vorbel 1.0 under that name, so the test
    // checks the same instance the QML bindings use.
    return _engine.singletonInstance<T*>(qmlTypeId("Vorbel", 1, 0, name));
  }
  // Counts the dialog as open when either its opened or its visible property is true.
  bool open(const char* name) {
    return dialog(name)->property("opened").toBool() || dialog(name)->property("visible").toBool();
  }
  // The state object the QML screen declares, reached through its state property.
  AccountScreenState* state() { return _screen->property("state").value<AccountScreenState*>(); }

 private:
  // Members are destroyed in reverse order: the screen item goes first, then the window, and the
  // engine last.
  QQmlEngine _engine;
  QQuickWindow _window;
  std::unique_ptr<QQuickItem> _screen;
};

// The users/<uid> document under which a user's seances and drafts collections are stored.
corvane::DocumentReference userDocument(const QString& uid) {
  return corvane::DocumentStore::instance().collection("users").doc(uid);
}

}  // namespace

class TestAccountScreen : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets its own AuthFixture, created before it runs and destroyed after it.
  void init() { _fixture = std::make_unique<AuthFixture>(); }
  void cleanup() { _fixture.reset(); }

  void versionComesFromThePackage() {
    AccountScreenState state;
    // QTRY because the package information arrives asynchronously after construction. The build
    // number is compared directly, since it is set before versionChanged is emitted.
    QTRY_COMPARE(state.version(), QStringLiteral("1.0.7"));
    QCOMPARE(state.buildNumber(), QStringLiteral("19"));

    ShownAccountScreen shown;
    // The screen joins version and build number with a plus sign.
    QTRY_COMPARE(shown.text("version"), QStringLiteral("Version: 1.0.7+19"));
  }

  void userLinesFollowTheSignIn() {
    ShownAccountScreen shown;
    // Nobody is signed in yet, so displayName and email are empty and the QML shows its fallback
    // texts.
    QCOMPARE(shown.text("userName"), QStringLiteral("Anonymous User"));
    QCOMPARE(shown.text("userEmail"), QStringLiteral("Email: No email"));

    _fixture->cloud.signUp(kAddress, kPassword);
    // QTRY waits for authStateChanged to reach userChanged and the bindings.
    QTRY_COMPARE(shown.text("userEmail"), QStringLiteral("Email: ana@example.com"));
    // The sign-up sets no display name, so the name line keeps its fallback.
    QCOMPARE(shown.text("userName"), QStringLiteral("Anonymous User"));  // no display name
  }

  void signOutLetsTheRouterLeave() {
    AppRouter::setRoutes({{"/login", QUrl("auth/AuthScreen.qml"), false, {}},
                          {"/home", QUrl("account/AccountScreen.qml"), true, {}},
                          {"/account", QUrl("account/AccountScreen.qml"), true, {}}});
    // Routes must be set before init. /login is the only route that is not marked true.
    AppRouter::init();
    PathRouter* router = AppRouter::router();
    _fixture->cloud.signUp(kAddress, kPassword);
    // The sign-up alone makes the router move to /home.
    QTRY_COMPARE(router->location(), QStringLiteral("/home"));
    router->go("/account");
    QCOMPARE(router->location(), QStringLiteral("/account"));

    AccountScreenState state;
    // Awaits the operation itself rather than the detached invokable, so the sign-out has finished
    // before the check.
    await(state._signOut());
    QVERIFY(!_fixture->auth().currentUser());
    // The screen never navigates: the router leaves /account in reaction to the auth state change,
    // hence QTRY.
    QTRY_COMPARE(router->location(), QStringLiteral("/login"));
  }

  void aFailedSignOutIsLogged() {
    _fixture->cloud.signUp(kAddress, kPassword);
    // With the session table gone, the sign-out's write fails in the embedded backend.
    _fixture->cloud.sql("DROP TABLE session");  // the sign-out's write fails
    google_test::LogCapture log;
    AccountScreenState state;
    state.signOut();
    // The detached invokable logs its failure under the label it was started with, followed by
    // "failed: ".
    QTRY_VERIFY2(log.all().contains("[AccountScreen] sign-out failed: "), qPrintable(log.all()));
  }

  void deletionAsksFirst() {
    _fixture->cloud.signUp(kAddress, kPassword);
    // Makes the fixture answer the confirmation with cancel.
    _fixture->confirmAnswer = false;

    AccountScreenState state;
    await(state._showDeleteAccountDialog());
    // Exactly one question is asked, and its texts are checked below.
    QCOMPARE(_fixture->confirmations.size(), size_t(1));
    const DialogService::Request& asked = _fixture->confirmations.front();
    QCOMPARE(asked.title, QStringLiteral("Delete Account"));
    QVERIFY(asked.content.startsWith("Are you sure you want to permanently delete your account?"));
    QCOMPARE(asked.cancelText, QStringLiteral("Cancel"));
    QCOMPARE(asked.confirmText, QStringLiteral("Delete"));
    QVERIFY(asked.destructive);  // drawn in the error colour
    // Cancelling deletes nothing and shows no message.
    QVERIFY(_fixture->auth().currentUser());
    QVERIFY(_fixture->messages.isEmpty());
  }

  // The account goes with the user's saved workouts and draft; another user's stay.
  void confirmedDeletionRemovesTheAccountAndItsData() {
    // Another user's seance is stored first and that user signed out, so the check below can show
    // that only the deleted user's documents go.
    const User other = _fixture->cloud.signUp("bob@example.com", kPassword);
    await(userDocument(other.uid).collection("seances").doc("b1").set({{"type", "legs"}}));
    await(_fixture->auth().signOut());
    const User user = _fixture->cloud.signUp(kAddress, kPassword);
    await(userDocument(user.uid).collection("seances").doc("s1").set({{"type", "legs"}}));
    await(userDocument(user.uid).collection("drafts").doc("current_draft").set({{"notes", "knee"}}));

    AccountScreenState state;
    await(state._showDeleteAccountDialog());
    QCOMPARE(_fixture->messages, QStringList{"Your account has been successfully deleted"});
    QVERIFY(!_fixture->auth().currentUser());
    // The account itself is gone, not only signed out.
    QCOMPARE(cloud_test::failureCode(_fixture->auth().signInWithEmailAndPassword(kAddress, kPassword)),
             QStringLiteral("user-not-found"));
    // Only the other user's document remains, so the deleted user's seance and draft went with the
    // account.
    QCOMPARE(_fixture->cloud.storedPaths(), QStringList{"users/" + other.uid + "/seances/b1"});
  }

  void deletionNeedsARecentSignIn() {
    const User user = _fixture->cloud.signUp(kAddress, kPassword);
    // Zeroing the sign-in time makes the backend refuse deletion with requires-recent-login.
    _fixture->cloud.sql("UPDATE session SET signed_in_at = 0");

    AccountScreenState state;
    await(state._showDeleteAccountDialog());
    QCOMPARE(_fixture->messages, QStringList{"You must have logged in recently to delete your account."});
    // The user stays signed in, and the account can still be signed into afterwards.
    QCOMPARE(_fixture->auth().currentUser(), std::optional(user));
    await(_fixture->auth().signOut());
    QCOMPARE(await(_fixture->auth().signInWithEmailAndPassword(kAddress, kPassword)).uid, user.uid);
  }

  // The sign-out takes the user to the sign-in screen and this screen goes: the message shows there.
  void deletionTellsTheUserWhereTheyLand() {
    AppRouter::setRoutes({{"/login", QUrl("auth/AuthScreen.qml"), false, {}},
                          {"/home", QUrl("account/AccountScreen.qml"), true, {}},
                          {"/account", QUrl("account/AccountScreen.qml"), true, {}}});
    AppRouter::init();
    _fixture->cloud.signUp(kAddress, kPassword);
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/home"));
    // Allocated on the heap and deleted on the auth state change, as the router would drop the
    // screen when the sign-out lands.
    QPointer<AccountScreenState> state = new AccountScreenState;
    QObject::connect(&_fixture->auth(), &AuthClient::authStateChanged, state, [&] { delete state.data(); });
    await(state->_showDeleteAccountDialog());
    // By now the object is gone, yet the success message below is still shown, because that
    // message does not depend on self.
    QVERIFY(!state);
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/login"));
    QCOMPARE(_fixture->messages, QStringList{"Your account has been successfully deleted"});
  }

  void deletionConfirmedAsTheScreenGoesStillDeletes() {
    _fixture->cloud.signUp(kAddress, kPassword);
    QPointer<AccountScreenState> state = new AccountScreenState;
    // Destroys the state while the question is answered yes. The deletion must still run, because
    // the confirmed branch never checks self.
    DialogService::instance().setAnswerer([&](const DialogService::Request&) {
      delete state.data();
      return true;
    });
    await(state->_showDeleteAccountDialog());
    QVERIFY(!state);
    QCOMPARE(_fixture->messages, QStringList{"Your account has been successfully deleted"});
    QVERIFY(!_fixture->auth().currentUser());
    QCOMPARE(cloud_test::failureCode(_fixture->auth().signInWithEmailAndPassword(kAddress, kPassword)),
             QStringLiteral("user-not-found"));
  }

  // Signed out (from elsewhere, or by the service) while the question was open: nothing is deleted, and the
  // message says so.
  void deletionWhileSignedOutSaysItDidNotRun() {
    const User user = _fixture->cloud.signUp(kAddress, kPassword);
    await(userDocument(user.uid).collection("seances").doc("s1").set({{"type", "legs"}}));
    // Signs out while answering yes, so the deletion finds no current user and takes the
    // no-current-user path.
    DialogService::instance().setAnswerer([&](const DialogService::Request&) {
      await(_fixture->auth().signOut());
      return true;
    });
    AccountScreenState state;
    await(state._showDeleteAccountDialog());
    QCOMPARE(_fixture->messages,
             QStringList{"Your account was not deleted: you were signed out. Sign in again to delete it."});
    // Nothing was deleted: the same account signs in again and its seance remains.
    QCOMPARE(await(_fixture->auth().signInWithEmailAndPassword(kAddress, kPassword)).uid, user.uid);
    QCOMPARE(_fixture->cloud.storedPaths(), QStringList{"users/" + user.uid + "/seances/s1"});
  }

  void websiteWithoutAddressCannotBeOpened() {
    AccountScreenState state;
    // With no web site address to read, the URL is empty and the not-launched message is shown.
    await(state._openWebsite());
    QCOMPARE(_fixture->messages, QStringList{"Could not launch URL"});
  }

  void languageDialog() {
    ShownAccountScreen shown;
    auto* language = shown.holder<LanguageProvider>("LanguageProvider");
    // While the system's language is followed only its row is checked, whatever the locale holds.
    QVERIFY(language->isSystemLanguage());
    // While the system language is followed, only its row is marked chosen.
    QCOMPARE(shown.find("systemLanguage")->property("chosen").toBool(), true);
    for (const char* code : {"language_fr", "language_en", "language_es"})
      QCOMPARE(shown.find(code)->property("chosen").toBool(), false);

    shown.click("languageButton");
    QTRY_VERIFY(shown.open("languageDialog"));
    shown.click("language_es");
    // QTRY because the choice may reach the holder after the click returns.
    QTRY_COMPARE(language->locale(), QStringLiteral("es"));
    QVERIFY(!language->isSystemLanguage());
    // Choosing a language closes the dialog.
    QTRY_VERIFY(!shown.open("languageDialog"));
    QCOMPARE(shown.find("language_es")->property("chosen").toBool(), true);
    QCOMPARE(shown.find("systemLanguage")->property("chosen").toBool(), false);

    shown.click("languageButton");
    QTRY_VERIFY(shown.open("languageDialog"));
    // Choosing the system row again returns the holder to following the system language.
    shown.click("systemLanguage");
    QTRY_VERIFY(language->isSystemLanguage());
    QTRY_VERIFY(!shown.open("languageDialog"));
  }

  void unitDialog() {
    ShownAccountScreen shown;
    auto* unit = shown.holder<UnitProvider>("UnitProvider");
    // kg is the unit chosen before any click.
    QCOMPARE(shown.find("unit_kg")->property("chosen").toBool(), true);

    QSignalSpy notified(unit, &UnitProvider::unitChanged);
    shown.click("unitButton");
    QTRY_VERIFY(shown.open("unitDialog"));
    shown.click("unit_lbs");
    // The unit is compared without waiting, so the click sets it synchronously.
    QCOMPARE(unit->unit(), QStringLiteral("lbs"));
    QTRY_VERIFY(!shown.open("unitDialog"));
    QCOMPARE(shown.find("unit_lbs")->property("chosen").toBool(), true);
    QCOMPARE(shown.find("unit_kg")->property("chosen").toBool(), false);
    // The unit change emits exactly one notification.
    QCOMPARE(notified.size(), 1);
  }

  void themeDialog() {
    ShownAccountScreen shown;
    auto* theme = shown.holder<ThemeProvider>("ThemeProvider");
    shown.click("themeButton");
    QTRY_VERIFY(shown.open("themeDialog"));

    QCOMPARE(shown.find("colorScheme")->property("count").toInt(), 53);
    // The combo box lists exactly the holder's scheme names, in the same order.
    QCOMPARE(shown.find("colorScheme")->property("model").toStringList(), theme->colorSchemeNames());
    // The app's own theme is on: mode and scheme are shown but locked.
    QVERIFY(theme->useNextJsTheme());
    // The app's own theme is on at start, which locks the mode buttons and the scheme box.
    QCOMPARE(shown.find("vorbelTheme")->property("checked").toBool(), true);
    for (const char* mode : {"mode_light", "mode_dark", "mode_system", "colorScheme"})
      QCOMPARE(shown.find(mode)->property("enabled").toBool(), false);

    shown.click("vorbelTheme");
    // One click turns it off, and all four controls become enabled.
    QVERIFY(!theme->useNextJsTheme());
    QCOMPARE(shown.find("vorbelTheme")->property("checked").toBool(), false);
    for (const char* mode : {"mode_light", "mode_dark", "mode_system", "colorScheme"})
      QCOMPARE(shown.find(mode)->property("enabled").toBool(), true);

    shown.click("mode_dark");
    QCOMPARE(theme->themeMode(), ThemeProvider::Dark);
    QCOMPARE(shown.find("mode_dark")->property("checked").toBool(), true);
    QCOMPARE(shown.find("mode_light")->property("checked").toBool(), false);

    // Emits activated as a user's choice of the fourth scheme would, and expects the holder and
    // the box to follow.
    QVERIFY(QMetaObject::invokeMethod(shown.find("colorScheme"), "activated", Q_ARG(int, 3)));
    QCOMPARE(theme->colorScheme(), 3);
    QCOMPARE(shown.find("colorScheme")->property("currentIndex").toInt(), 3);
    // The theme dialog stays open through its choices.
    QVERIFY(shown.open("themeDialog"));
  }

 private:
  std::unique_ptr<AuthFixture> _fixture;
};

QTEST_MAIN(TestAccountScreen)
#include "tst_account_screen.moc"
