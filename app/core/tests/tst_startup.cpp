// Start-up: the sign-in log, the services installed at start, the root's language and theme slot, and
// the holders the root creates.
#include "app_assets.h"
#include "app_localizations.h"
#include "app_services.h"
#include "built_assets.h"
#include "fake_sign_in.h"
#include "holder_scope.h"
#include "language_provider.h"
#include "main.h"
#include "my_app.h"
#include "preferences_folder.h"
#include "qml_engine_setup.h"
#include "test_routes.h"
#include "theme_provider.h"
#include "unit_provider.h"

#include <corvane/preferences.h>
#include <corvane/system_locale.h>

#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QTest>

#include <stdexcept>

class TestStartup : public QObject {
  Q_OBJECT

  FakeSignIn _signIn;
  PreferencesFolder _preferences;

 private slots:
  void initTestCase() {
    AppAssets::setRoot(builtAssetsDir());
    AppRouter::setRoutes(testRoutes());
    // Routes must be in place before init, which subscribes the router to the fake sign-in stream
    // that every slot below drives.
    AppRouter::init(_signIn.stream());
  }

  void signInStatesAreLogged() {
    // The log subscribes before any state is emitted; an expected message that is never printed
    // also fails the test.
    logSignInStates();
    QTest::ignoreMessage(QtDebugMsg, "Utilisateur déconnecté");
    _signIn.signOut();
    QTest::ignoreMessage(QtDebugMsg, "Utilisateur connecté: ana@example.com");
    _signIn.signIn("ana@example.com");
    QTest::ignoreMessage(QtDebugMsg, "Utilisateur connecté: null");
    // A user whose second field is empty still counts as signed in, and the log prints null in
    // place of the address.
    emit _signIn.state(corvane::User{QStringLiteral("uid-2"), std::nullopt, QStringLiteral("Ana")});
  }

  void aFailingServiceIsLoggedAndTheNextInstalled() {
    QStringList installed;
    // The broken entry throws and the third has no callable; the expected list shows that neither
    // stops the entries after it.
    const std::vector<AppService> services = {
        {QStringLiteral("first"), [&] { installed << "first"; }},
        {QStringLiteral("broken"), [] { throw std::runtime_error("no folder"); }},
        {QStringLiteral("nothing to do"), {}},
        {QStringLiteral("last"), [&] { installed << "last"; }},
    };
    // The warning joins the service's name with the exception's message.
    QTest::ignoreMessage(QtWarningMsg, "broken could not be installed: no folder");
    installAppServices(services);
    QCOMPARE(installed, (QStringList{"first", "last"}));
  }

  void effectiveLocale_data() {
    QTest::addColumn<QString>("chosen");  // empty: following the system
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QString>("language");
    // German has no catalogue, so the result is English even though French comes second in the
    // list; only the first system language is tried.
    QTest::newRow("German system") << "" << QStringList{"de-DE", "fr-FR"} << "en";
    QTest::newRow("Spanish system") << "" << QStringList{"es-MX"} << "es";
    QTest::newRow("French system") << "" << QStringList{"fr-CA"} << "fr";
    QTest::newRow("English system") << "" << QStringList{"en-GB"} << "en";
    QTest::newRow("no system language") << "" << QStringList{} << "en";
    QTest::newRow("chosen over the system") << "es" << QStringList{"fr-FR"} << "es";
  }
  void effectiveLocale() {
    QFETCH(QString, chosen);
    QFETCH(QStringList, system);
    QFETCH(QString, language);
    // An empty chosen string stands for following the system and becomes nullopt.
    const std::optional<QLocale> locale = chosen.isEmpty() ? std::nullopt : std::optional(QLocale(chosen));
    QCOMPARE(MyApp::effectiveLocale(locale, system), QLocale(language));
  }

  void darkSlot_data() {
    QTest::addColumn<bool>("useNextJsTheme");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("platformDark");
    QTest::addColumn<bool>("dark");
    // The own theme never takes the dark slot, even in dark mode on a dark platform.
    QTest::newRow("own theme, dark mode") << true << int(ThemeProvider::Dark) << true << false;
    QTest::newRow("light mode, dark platform") << false << int(ThemeProvider::Light) << true << false;
    // An explicit mode wins over the platform; only System defers to it.
    QTest::newRow("dark mode, light platform") << false << int(ThemeProvider::Dark) << false << true;
    QTest::newRow("system, dark platform") << false << int(ThemeProvider::System) << true << true;
    QTest::newRow("system, light platform") << false << int(ThemeProvider::System) << false << false;
  }
  void darkSlot() {
    QFETCH(bool, useNextJsTheme);
    QFETCH(int, mode);
    QFETCH(bool, platformDark);
    QFETCH(bool, dark);
    QCOMPARE(ThemeProvider::showsDarkSlot(useNextJsTheme, mode, platformDark), dark);
  }

  // The root creates the theme and language holders; no other holder exists until a screen asks, and
  // the scope disposes of what it created.
  void rootCreatesItsHoldersAndTheScopeDisposesThem() {
    // The scope is made outside the block so it outlives the engine and the root.
    auto scope = std::make_unique<HolderScope>();
    QPointer<ThemeProvider> theme;
    QPointer<LanguageProvider> language;
    {
      QQmlEngine engine;
      std::unique_ptr<QObject> root = loadRoot(engine);
      QVERIFY(root);
      QVERIFY(scope->has<ThemeProvider>());
      QVERIFY(scope->has<LanguageProvider>());
      // No screen has asked for units yet, so that holder must not exist.
      QVERIFY(!scope->has<UnitProvider>());
      theme = scope->lookup<ThemeProvider>();
      language = scope->lookup<LanguageProvider>();
    }
    // QPointer goes null when its object is deleted, so the two checks show that resetting the
    // scope deleted both holders.
    scope.reset();
    QVERIFY(theme.isNull());
    QVERIFY(language.isNull());
  }

  // Choosing a language stops following the system; the root loads that catalogue at once.
  void rootFollowsTheChosenLanguage() {
    HolderScope scope;
    QQmlEngine engine;
    std::unique_ptr<QObject> root = loadRoot(engine);
    QVERIFY(root);
    auto* app = root->findChild<MyApp*>();

    // The target differs from the current language, so the change is observable whichever
    // catalogue is loaded.
    const QString other = AppLocalizations::language() == "es" ? QStringLiteral("fr") : QStringLiteral("es");
    scope.lookup<LanguageProvider>()->setLocale(other);
    // The root may take the new locale later, so it is polled.
    QTRY_COMPARE(app->locale(), QLocale(other));
    QCOMPARE(AppLocalizations::language(), other);
  }

  // Following the system, the root takes a new system language as soon as the application is told of it,
  // and keeps a chosen one.
  void rootFollowsAChangeOfTheSystemLanguage() {
    QStringList system{"es-ES"};
    // The source captures system by reference, so each later assignment changes what it reports.
    corvane::SystemLanguages::instance().setSource([&] { return system; });
    // Puts the default source back even if a check fails and leaves the slot early.
    const auto restore = qScopeGuard([] { corvane::SystemLanguages::instance().setSource({}); });
    // Starts the language holder in its follow-the-system state.
    corvane::Preferences::instance().setValues({{QStringLiteral("is_system_language"), true}});
    HolderScope scope;
    QQmlEngine engine;
    std::unique_ptr<QObject> root = loadRoot(engine);
    QVERIFY(root);
    auto* app = root->findChild<MyApp*>();
    QVERIFY(scope.lookup<LanguageProvider>()->isSystemLanguage());
    QCOMPARE(app->locale(), QLocale("es"));

    const auto systemChangesTo = [&](const char* language) {
      system = {QString::fromLatin1(language)};
      // A LocaleChange event sent to the application is what tells the root the system language
      // changed.
      QEvent event(QEvent::LocaleChange);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    };
    systemChangesTo("fr-CA");
    QCOMPARE(app->locale(), QLocale("fr"));
    // The French catalogue is loaded, not just the locale set.
    QCOMPARE(qtTrId("cancel"), QStringLiteral("Annuler"));
    systemChangesTo("de-DE");  // no catalogue: English
    QCOMPARE(app->locale(), QLocale("en"));
    QCOMPARE(qtTrId("cancel"), QStringLiteral("Cancel"));

    // Choosing a language ends following the system, so the French system language that follows is
    // ignored.
    scope.lookup<LanguageProvider>()->setLocale(QStringLiteral("es"));
    QTRY_COMPARE(app->locale(), QLocale("es"));
    systemChangesTo("fr-FR");
    QCOMPARE(app->locale(), QLocale("es"));
  }

  // Following the system, the root shows the dark slot while the platform is dark.
  void rootFollowsThePlatformBrightness() {
    HolderScope scope;
    QQmlEngine engine;
    std::unique_ptr<QObject> root = loadRoot(engine);
    QVERIFY(root);
    auto* app = root->findChild<MyApp*>();
    ThemeProvider* theme = scope.lookup<ThemeProvider>();
    // The own theme never uses the dark slot, so it is turned off for the platform to matter.
    theme->setUseNextJsTheme(false);
    theme->setThemeMode(ThemeProvider::System);
    const QPalette light = QGuiApplication::palette();
    // Only the window colour is darkened; that is taken here as the platform being dark.
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));

    QGuiApplication::setPalette(dark);
    QTRY_VERIFY(app->theme().dark);
    // In the dark slot the root shows exactly the holder's dark theme.
    QCOMPARE(app->theme(), theme->darkThemeData());
    QGuiApplication::setPalette(light);
    QTRY_VERIFY(!app->theme().dark);
  }

 private:
  void logSignInStates() { vorbel::logSignInStates(_signIn.stream()); }

  // Returns null on failure after logging the component's errors, so the caller's QVERIFY fails
  // with the reason printed.
  static std::unique_ptr<QObject> loadRoot(QQmlEngine& engine) {
    prepareQmlEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
    std::unique_ptr<QObject> root(component.create());
    if (!root) qWarning().noquote() << component.errorString();
    return root;
  }
};

// A full GUI application is needed for the application palette used above.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
