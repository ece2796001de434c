// The sign-in screen in its three modes and the account screen with its dialogs, as the root draws them
// over the embedded backend, and every screen with its drop-downs and dialogs open in a light, a dark and
// the app's own theme, read for contrast and for covered controls. Saves each picture as a PNG in the
// working folder to be looked at.
#include "account_screen.h"
#include "add_cardio_page.h"
#include "add_exercise_page.h"
#include "app_assets.h"
#include "at_rest.h"
#include "auth_screen.h"
#include "auth_test_support.h"
#include "built_assets.h"
#include "language_provider.h"
#include "root_view.h"
#include "router.h"
#include "screen_check.h"
#include "seance_provider.h"
#include "theme_provider.h"
#include "unit_provider.h"
#include "wheel.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <QTest>
#include "display_test.h"

// Ends the test function when a check helper has failed.
#define STEP(call)                          \
  do {                                      \
    call;                                   \
    if (QTest::currentTestFailed()) return; \
  } while (false)

using cloud_test::await;

class TestAuthScreens : public QObject {
  Q_OBJECT

  static bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
  }

  // The colour just inside the left edge of the named item, half way down.
  static QColor leftEdge(const QImage& picture, QQuickItem* item) {
    const QPointF point = item->mapToScene(QPointF(3, item->height() / 2));
    return picture.pixelColor(point.toPoint());
  }

  // The named item, waited for: a dialog's rows appear once it opens, on a loaded machine late. One that
  // never appears fails the test; a stand-in item takes the caller's next steps.
  QQuickItem* item(const QString& name) {
    QQuickItem* found = nullptr;
    if (QTest::qWaitFor([&] { return (found = qobject_cast<QQuickItem*>(findNamed(_view->rootObject(), name))); },
                        10000))
      return found;
    QTest::qFail(qPrintable("no item named " + name), __FILE__, __LINE__);
    return &_missing;
  }

  // In a dark theme the top of the window (a title bar or the page) is dark, and every text shown stands
  // out from what is behind it.
  static void verifyDark(const QImage& picture, QQuickItem* root, const QString& screen) {
    QVERIFY2(picture.pixelColor(5, 5).lightness() < 128,
             qPrintable(screen + ": light top " + picture.pixelColor(5, 5).name()));
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty() && item->width() > 4 &&
          screen_check::shownAndEnabled(item)) {
        const QColor text = item->property("color").value<QColor>();
        if (text.alpha() < 16) return;  // hidden on purpose (an unchosen row's check mark)
        const QColor background = screen_check::behind(picture, item);
        QVERIFY2(!background.isValid() || contrastRatio(text, background) >= 3.0,
                 qPrintable(QStringLiteral("%1: \"%2\" in %3 on %4")
                                .arg(screen, item->property("text").toString(), text.name(), background.name())));
      }
      // Buttons show their texts as the catalogue writes them, never in the style's capitals.
      if (item->inherits("QQuickAbstractButton") && screen_check::shownAndEnabled(item)) {
        QVERIFY2(item->property("font").value<QFont>().capitalization() == QFont::MixedCase,
                 qPrintable(screen + ": capitals on " + item->property("text").toString()));
      }
      for (QQuickItem* child : item->childItems()) {
        visit(child);
        if (QTest::currentTestFailed()) return;
      }
    };
    visit(root);
  }

  QImage shoot(const QString& file) {
    // The root's colours reach the theme's, the bottom bar's raised button its item and the navigators the
    // end of their transitions: all animate, and a loaded machine draws few frames.
    const bool settled = QTest::qWaitFor(
        [&] {
          if (navigatorBusy(_view->rootObject())) return false;
          const AppTheme shown = _fixture->scope().lookup<ThemeProvider>()->shownTheme();
          QObject* bar = findNamed(_view->rootObject(), "bottomBar");
          return _view->rootObject()->property("primaryColor").value<QColor>() == shown.primary &&
                 _view->rootObject()->property("backgroundColor").value<QColor>() == shown.scaffoldBackground &&
                 (!bar || qAbs(bar->property("buttonX").toReal() -
                               (bar->property("index").toInt() + 0.5) * bar->property("itemWidth").toReal()) < 0.5);
        },
        10000);
    // Then what is left of a popup's transition (a busy indicator gives up after 3 s).
    const StillPicture picture = waitForStillPicture(_view.get(), 3000);
    if (!settled || !picture.still) qWarning().noquote() << file << "is taken while the screen still moves";
    picture.image.save(file);
    return picture.image;
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppAssets::setRoot(builtAssetsDir());
    _fixture = std::make_unique<AuthFixture>();
    DialogService::instance().setAnswerer({});  // the root shows the dialogs
    AppRouter::init();

    _view = std::make_unique<QQuickView>();
    QVERIFY(showRoot(*_view, {900, 900}));
  }
  void cleanupTestCase() {
    _view.reset();
    _fixture.reset();
  }
  // A view that sets a property on a delegate's context the engine made internal warns, and the delegate
  // never sees the property: no screen may do that.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot set property on internal context"))); }

  void signInScreenInItsModes() {
    QTRY_VERIFY(findFirst<AuthScreenState>(_view->rootObject()));
    AuthScreenState* state = findFirst<AuthScreenState>(_view->rootObject());
    const AppTheme theme = _fixture->scope().lookup<ThemeProvider>()->themeData();

    // Sign-in, with the form open and a refused request in the error box.
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      item("otherLoginOptions")->mapToScene(QPointF(20, 20)).toPoint());
    state->setEmail("ana@example.com");
    state->setPassword("secret1");
    await(state->_handleFormSubmit());
    QCOMPARE(state->errorMessage(), QStringLiteral("No account found with this email address"));
    QImage signIn = shoot("auth_sign_in.png");
    // Each field keeps its name in sight once filled.
    for (const char* field : {"emailField", "passwordField"}) {
      QVERIFY(!item(field)->property("text").toString().isEmpty());
      auto* name = qobject_cast<QQuickItem*>(findNamed(item(field), "fieldName"));
      QVERIFY(name && name->isVisible());
      QVERIFY(name->y() + name->height() <= item(field)->property("topPadding").toReal());  // above the text
    }
    QCOMPARE(findNamed(item("emailField"), "fieldName")->property("text").toString(), QStringLiteral("Email"));
    QCOMPARE(findNamed(item("passwordField"), "fieldName")->property("text").toString(), QStringLiteral("Password"));
    QVERIFY(near(leftEdge(signIn, item("errorBox")), theme.errorContainer));
    QVERIFY(item("forgotPassword")->isVisible());

    // Sign-up, with the fields' messages after an empty submit.
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      item("modeSwitch")->mapToScene(QPointF(item("modeSwitch")->width() / 2, 10)).toPoint());
    QVERIFY(!state->isLogin());
    await(state->_handleFormSubmit());
    shoot("auth_sign_up.png");
    QVERIFY(!item("errorBox")->isVisible());
    QVERIFY(!item("forgotPassword")->isVisible());
    QCOMPARE(item("title")->property("text").toString(), QStringLiteral("Sign Up"));

    // Link mode after a Google sign-in met this address.
    state->switchMode();
    state->_enterLinkMode(googleCredential("google-1", "ana.maria@mail.example.com"),
                          QStringLiteral("ana.maria@mail.example.com"));
    shoot("auth_link.png");
    QCOMPARE(item("title")->property("text").toString(),
             QStringLiteral("An account already exists for ana.maria@mail.example.com"));
    QVERIFY(!item("subtitle")->isVisible());
    QVERIFY(!item("modeSwitch")->isVisible());
    QVERIFY(!item("forgotPassword")->isVisible());
    QVERIFY(item("passwordField")->isVisible());
  }

  void accountScreenAndItsDialogs() {
    _fixture->cloud.signUp("ana@example.com", "secret1");
    QTRY_VERIFY(AppRouter::router()->location() != QStringLiteral("/login"));
    AppRouter::router()->go("/account");
    QTRY_VERIFY(findFirst<AccountScreenState>(_view->rootObject()));
    QTRY_COMPARE(item("version")->property("text").toString(), QStringLiteral("Version: 1.0.7+19"));
    shoot("account.png");

    QTest::mouseClick(_view.get(), Qt::LeftButton, {}, item("themeButton")->mapToScene(QPointF(20, 20)).toPoint());
    shoot("account_theme_dialog.png");
    QTest::keyClick(_view.get(), Qt::Key_Escape);
    STEP(colourSchemesScrollWithTheWheel());
    QTRY_VERIFY(!findNamed(_view->rootObject(), "themeDialog")->property("visible").toBool());

    QTest::mouseClick(_view.get(), Qt::LeftButton, {}, item("languageButton")->mapToScene(QPointF(20, 20)).toPoint());
    shoot("account_language_dialog.png");
    QTest::keyClick(_view.get(), Qt::Key_Escape);

    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      item("deleteButton")->mapToScene(QPointF(item("deleteButton")->width() / 2, 10)).toPoint());
    shoot("account_delete_dialog.png");
    QTest::keyClick(_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(!popupShown(_view.get()));
    QVERIFY(_fixture->auth().currentUser());  // dismissing the question keeps the account
  }

  // A new user signs up, picks Spanish and pounds on the account screen, signs out and in again, and
  // finds both settings kept.
  void settingsOutlastSigningOut() {
    UnitProvider* unit = _fixture->scope().lookup<UnitProvider>();  // the application's, from the start
    await(_fixture->auth().signOut());
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/login"));
    QTRY_VERIFY(findFirst<AuthScreenState>(_view->rootObject()));
    click("otherLoginOptions");
    click("modeSwitch");
    signInThroughTheForm("new@example.com", "secret1");
    QCOMPARE(_fixture->auth().currentUser()->email, std::optional<QString>("new@example.com"));

    openAccountScreen();
    STEP(choose("languageButton", "language_es"));
    STEP(choose("unitButton", "unit_lbs"));
    shoot("account_spanish.png");
    click("signOutButton");
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/login"));
    QTRY_VERIFY(findFirst<AuthScreenState>(_view->rootObject()));
    click("otherLoginOptions");
    signInThroughTheForm("new@example.com", "secret1");
    openAccountScreen();

    QCOMPARE(_fixture->scope().lookup<LanguageProvider>()->locale(), QStringLiteral("es"));
    QCOMPARE(item("accountTitle")->property("text").toString(), QStringLiteral("Cuenta"));
    QCOMPARE(unit->unit(), QStringLiteral("lbs"));
  }

  // Each screen and dialog in a dark theme: a named scheme in dark mode, and following a dark system.
  void everyScreenInADarkTheme_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("dark mode") << int(ThemeProvider::Dark);
    QTest::newRow("system mode, dark system") << int(ThemeProvider::System);
  }
  void everyScreenInADarkTheme() {
    QFETCH(int, mode);
    const QPalette light = QGuiApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    QGuiApplication::setPalette(dark);
    ThemeProvider* theme = _fixture->scope().lookup<ThemeProvider>();
    theme->setUseNextJsTheme(false);
    theme->setColorScheme(4);
    theme->setThemeMode(ThemeProvider::ThemeMode(mode));
    const auto restore = qScopeGuard([&] {
      theme->setUseNextJsTheme(true);
      QGuiApplication::setPalette(light);
    });
    QVERIFY(theme->shownTheme().dark);

    const QString suffix = mode == ThemeProvider::Dark ? QStringLiteral("dark") : QStringLiteral("system");
    if (_fixture->auth().currentUser()) await(_fixture->auth().signOut());
    QTRY_VERIFY(findFirst<AuthScreenState>(_view->rootObject()));
    click("otherLoginOptions");
    STEP(verifyDark(shoot("dark_sign_in_" + suffix + ".png"), _view->contentItem(), "sign-in"));

    _fixture->cloud.signUp("dark-" + suffix + "@example.com", "secret1");
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/home"));
    STEP(verifyDark(shoot("dark_home_" + suffix + ".png"), _view->contentItem(), "home"));

    openAccountScreen();
    STEP(verifyDark(shoot("dark_account_" + suffix + ".png"), _view->contentItem(), "account"));
    for (const char* button : {"languageButton", "unitButton", "themeButton", "deleteButton"}) {
      click(button);
      // Under a modal dialog only the window's overlay, which holds the dialog, is to be read.
      QQuickItem* overlay = nullptr;
      for (QQuickItem* child : _view->contentItem()->childItems())
        if (child->inherits("QQuickOverlay")) overlay = child;
      QVERIFY(overlay);
      STEP(verifyDark(shoot(QStringLiteral("dark_%1_%2.png").arg(button, suffix)), overlay, button));
      QTest::keyClick(_view.get(), Qt::Key_Escape);
      QTRY_VERIFY(!popupShown(_view.get()));
    }
  }

  // Every screen with each of its drop-downs, menus and dialogs open, in a light scheme, in its dark mode and
  // in the app's own (dark, custom) theme: each text reads against the pixels behind it (4.5:1, 3:1 for
  // large text and icons), each button and field takes its own presses, and in a drop-down the entry under
  // the pointer and the current one stand out. The worst contrast of each is printed as a table.
  void everyControlInEveryTheme_data() { addThemeRows(); }
  void everyControlInEveryTheme() {
    QFETCH(bool, ownTheme);
    QFETCH(int, mode);
    const QString themeName = QString::fromLatin1(QTest::currentDataTag());
    _fixture->scope().lookup<LanguageProvider>()->setLocale(QStringLiteral("en"));  // the exercise names are English
    QTRY_COMPARE(qtTrId("bodyWeight"), QStringLiteral("Body Weight"));
    ThemeProvider* theme = _fixture->scope().lookup<ThemeProvider>();
    theme->setUseNextJsTheme(ownTheme);
    theme->setColorScheme(4);
    theme->setThemeMode(ThemeProvider::ThemeMode(mode));
    const auto restore = qScopeGuard([&] {
      theme->setUseNextJsTheme(true);
      theme->setThemeMode(ThemeProvider::Light);
    });
    if (_fixture->auth().currentUser()) await(_fixture->auth().signOut());
    QTRY_VERIFY(findFirst<AuthScreenState>(_view->rootObject()));
    const corvane::User user = _fixture->cloud.signUp("controls-" + themeName.left(3) + "@example.com", "secret1");
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/home"));

    // Home with two saved workouts: their cards stand out from the page.
    for (const char* id : {"first", "second"})
      await(corvane::DocumentStore::instance().collection("users").doc(user.uid).collection("seances").doc(id).set(
          {{"date", corvane::Clock::now().toTimestamp()}, {"type", "legs"}}));
    AppRouter::router()->go("/account");
    AppRouter::router()->go("/home");
    QTRY_COMPARE(findAllNamed(_view->rootObject(), "seanceCard").size(), 2);
    STEP(readable(themeName, "home", _view->contentItem()));
    const QImage home = _view->grabWindow();
    for (QObject* card : findAllNamed(_view->rootObject(), "seanceCard")) {
      const double edge = screen_check::edgeContrast(home, qobject_cast<QQuickItem*>(card));
      _cards[themeName] = edge;
      QVERIFY2(edge >= 1.3, qPrintable(QStringLiteral("%1: a card's edge at %2").arg(themeName).arg(edge, 0, 'f', 2)));
    }

    // The workout screen: the preset list, the date picker and the instructions; it and the exercise form
    // at the program's window size.
    _view->resize(1280, 720);
    const auto windowBack = qScopeGuard([&] { _view->resize(900, 900); });
    AppRouter::router()->go("/seance");
    QTRY_VERIFY(findNamed(_view->rootObject(), "presetBox"));
    STEP(readable(themeName, "workout screen", _view->contentItem()));
    STEP(dropDown(themeName, "workout type (presets)", "presetBox"));
    STEP(dialog(themeName, "workout date picker", "selectDateButton"));
    STEP(dialog(themeName, "workout instructions", "instructionsButton"));

    // A set's RPE on the exercise form, over three sets.
    AppRouter::router()->shellNavigator()->push(QUrl("workout/AddExercisePage.qml"), {});
    QTRY_VERIFY(findNamed(_view->rootObject(), "searchField"));
    auto* exercise = findFirst<AddExercisePageState>(_view->rootObject());
    QVERIFY(exercise);
    exercise->selectSuggestion("Bench Press");
    for (int i = 0; i < 3; ++i) exercise->addSet();
    STEP(readable(themeName, "exercise form", _view->contentItem()));
    STEP(dropDown(themeName, "set RPE", "rpeBox"));
    STEP(nothingUnderTheSaveButton(themeName, "exercise form", "saveAndCloseButton", 3));
    exercise->saveAndClose();
    QTRY_VERIFY(!_fixture->scope().lookup<SeanceProvider>()->isAddingExercise());
    STEP(readable(themeName, "workout screen with an exercise", _view->contentItem()));
    STEP(nothingUnderTheSaveButton(themeName, "workout screen", "saveAndCloseButton", 1));
    // A short message shows above the save button, not over it.
    DialogService::instance().showMessage(QStringLiteral("Workout loaded successfully"), 3000);
    QTRY_VERIFY(item("shortMessage")->isVisible());
    shoot(QStringLiteral("controls_%1_workout_screen_message.png").arg(themeName).replace(' ', '_'));
    QQuickItem* shown = nullptr;
    for (QObject* found : findAllNamed(_view->rootObject(), "saveAndCloseButton"))
      if (auto* button = qobject_cast<QQuickItem*>(found); button && screen_check::shownAndEnabled(button))
        shown = button;
    QVERIFY(shown);
    const qreal messageFoot = item("shortMessage")->mapToScene(QPointF(0, item("shortMessage")->height())).y();
    QVERIFY2(messageFoot <= shown->mapToScene(QPointF(0, 0)).y(),
             qPrintable(QStringLiteral("the message ends at %1, the save button starts at %2")
                            .arg(messageFoot)
                            .arg(shown->mapToScene(QPointF(0, 0)).y())));
    QTRY_VERIFY_WITH_TIMEOUT(!item("shortMessage")->isVisible(), 10000);
    _view->resize(900, 900);

    // The cardio form's duration slider: its track reads as a control (3:1).
    AppRouter::router()->shellNavigator()->push(QUrl("workout/AddCardioPage.qml"), {});
    QTRY_VERIFY(findFirst<AddCardioPageState>(_view->rootObject()));
    findFirst<AddCardioPageState>(_view->rootObject())->selectSuggestion("Running");
    QTRY_VERIFY(item("durationSlider")->isVisible());
    STEP(readable(themeName, "cardio form", _view->contentItem()));
    const double track = screen_check::trackContrast(_view->grabWindow(), item("durationSlider"));
    _tracks[themeName] = track;
    QVERIFY2(track >= 3,
             qPrintable(QStringLiteral("%1: the slider's track at %2").arg(themeName).arg(track, 0, 'f', 2)));
    click("backButton");
    QTRY_VERIFY(!findFirst<AddCardioPageState>(_view->rootObject()));

    // The one-repetition maximum's formula.
    AppRouter::router()->go("/outils");
    QTRY_VERIFY(findNamed(_view->rootObject(), "calculatorButton"));
    click("calculatorButton");
    QTRY_VERIFY(findNamed(_view->rootObject(), "formulaBox"));
    STEP(readable(themeName, "tools: 1RM calculator", _view->contentItem()));
    STEP(dropDown(themeName, "1RM formula", "formulaBox"));

    // The statistics' period.
    AppRouter::router()->go("/stats");
    QTRY_VERIFY(findNamed(_view->rootObject(), "periodSelector"));
    STEP(readable(themeName, "statistics", _view->contentItem()));
    STEP(dropDown(themeName, "statistics period", "periodSelector"));

    // The saved-workouts editor, with the two saved workouts and their delete icons, and its day picker.
    AppRouter::router()->go("/edit-seance");
    QTRY_VERIFY(findNamed(_view->rootObject(), "selectDateButton"));
    QTRY_COMPARE(findAllNamed(_view->rootObject(), "seanceCard").size(), 2);
    STEP(readable(themeName, "saved-workouts editor", _view->contentItem()));
    STEP(dialog(themeName, "editor day picker", "selectDateButton"));

    // The account screen's dialogs and the colour schemes (locked under the app's own theme).
    openAccountScreen();
    STEP(readable(themeName, "account", _view->contentItem()));
    for (const char* button : {"languageButton", "unitButton", "deleteButton"})
      STEP(dialog(themeName, QString::fromLatin1(button).replace("Button", " dialog"), button));
    click("themeButton");
    QTRY_VERIFY(findNamed(_view->rootObject(), "themeDialog")->property("opened").toBool());
    STEP(readable(themeName, "theme dialog", overlay()));
    if (!ownTheme) STEP(dropDown(themeName, "colour scheme (53)", "colorScheme"));
    QVERIFY(QMetaObject::invokeMethod(findNamed(_view->rootObject(), "themeDialog"), "close"));
    QTRY_VERIFY(!popupShown(_view.get()));
  }
  void printTheContrastTable() {
    QStringList lines{QStringLiteral("| drop-down, menu or dialog | light | dark | own theme |"),
                      QStringLiteral("|---|---|---|---|")};
    for (const auto& [name, byTheme] : _worst) {
      QStringList cells{name};
      for (const char* themeName : {"light", "dark", "own theme"}) {
        const auto found = byTheme.find(QLatin1String(themeName));
        cells << (found == byTheme.end() ? QStringLiteral("-") : QString::number(found->second, 'f', 2));
      }
      lines << "| " + cells.join(" | ") + " |";
    }
    qInfo().noquote() << "worst text contrast\n" + lines.join('\n');
    for (const auto& [themeName, edge] : _cards)
      qInfo().noquote() << themeName << "home card edge" << QString::number(edge, 'f', 2) << "slider track"
                        << QString::number(_tracks[themeName], 'f', 2);
  }

  // A long address wraps inside the account screen's column: the column and its buttons stay on screen.
  void longAddressesStayOnTheAccountScreen_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("84 characters") << 84;
    QTest::newRow("254 characters, the longest") << 254;
  }
  void longAddressesStayOnTheAccountScreen() {
    QFETCH(int, length);
    const QString domain = QStringLiteral("@example.com");
    const QString email = QString(length - domain.size(), QLatin1Char('l')) + domain;
    _fixture->cloud.signUp(email, "secret1");
    openAccountScreen();
    QTRY_VERIFY(item("userEmail")->property("text").toString().contains(domain));
    shoot(QStringLiteral("account_long_address_%1.png").arg(length));
    const QRectF window(QPointF(0, 0), _view->size());
    for (const char* name : {"userEmail", "signOutButton", "deleteButton", "version"}) {
      QQuickItem* shown = item(name);
      const QRectF rect = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
      QVERIFY2(window.contains(rect), qPrintable(QStringLiteral("%1 at %2, %3, %4 x %5")
                                                     .arg(name)
                                                     .arg(rect.x())
                                                     .arg(rect.y())
                                                     .arg(rect.width())
                                                     .arg(rect.height())));
    }
    const QQuickItem* emailLabel = item("userEmail");
    QVERIFY(emailLabel->width() <= 480);
  }

 private:
  // The window's overlay, which holds the open popups and dialogs.
  QQuickItem* overlay() {
    for (QQuickItem* child : _view->contentItem()->childItems())
      if (child->inherits("QQuickOverlay")) return child;
    qFatal("no overlay");
  }

  // Every text under the root reads on what is behind it, and every control there takes its presses;
  // the worst contrast is kept for the table under the name.
  void readable(const QString& themeName, const QString& name, QQuickItem* root) {
    const QString file = QStringLiteral("controls_%1_%2.png").arg(themeName, name).replace(' ', '_').replace(':', "");
    const QImage picture = shoot(file);
    double worst = 21;
    QStringList failures;
    for (const screen_check::TextReading& reading :
         screen_check::readTexts(picture, root, AppAssets::iconFontFamily())) {
      worst = std::min(worst, reading.ratio);
      if (reading.ratio < reading.minimum)
        failures << QStringLiteral("\"%1\" %2 on %3: %4 (needs %5)")
                        .arg(reading.text, reading.colour.name(), reading.background.name())
                        .arg(reading.ratio, 0, 'f', 2)
                        .arg(reading.minimum);
    }
    double& kept = _worst[name].emplace(themeName, worst).first->second;
    kept = std::min(kept, worst);
    QVERIFY2(failures.isEmpty(), qPrintable(themeName + ", " + name + ": " + failures.join("; ")));
    const QStringList covered = screen_check::coveredTargets(_view.get(), root);
    QVERIFY2(covered.isEmpty(), qPrintable(themeName + ", " + name + ": " + covered.join("; ")));
  }

  // Opens the named drop-down (the first of that name), checks its list, the entry under the pointer and
  // the current entry, and closes it with Escape.
  void dropDown(const QString& themeName, const QString& name, const QString& box) {
    QQuickItem* combo = item(box);
    click(box);
    QObject* popup = combo->property("popup").value<QObject*>();
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("opened").toBool());
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    QVERIFY(list && list->property("count").toInt() >= 3);
    const int current = combo->property("currentIndex").toInt();
    // Two entries next to the current one, which the list shows: one under the pointer, one plain.
    const int count = list->property("count").toInt(), base = std::max(current, 0);
    const int step = base + 2 < count ? 1 : -1, hovered = base + step, plain = base + 2 * step;
    QQuickItem* entries[3] = {};
    const int indexes[3] = {current < 0 ? 0 : current, hovered, plain};
    for (int i = 0; i < 3; ++i)
      QVERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entries[i]),
                                        Q_ARG(int, indexes[i])));
    QVERIFY(entries[1] && entries[2]);
    QTest::mouseMove(_view.get(),
                     entries[1]->mapToScene(QPointF(entries[1]->width() / 2, entries[1]->height() / 2)).toPoint());
    QTRY_COMPARE(combo->property("highlightedIndex").toInt(), hovered);
    STEP(readable(themeName, name, list->parentItem()));  // the open list, which covers what is below it
    const QImage picture = _view->grabWindow();
    const auto fill = [&](QQuickItem* entry) {
      return picture.pixelColor(entry->mapToScene(QPointF(4, entry->height() / 2)).toPoint());
    };
    QVERIFY2(fill(entries[1]) != fill(entries[2]),
             qPrintable(name + ": the entry under the pointer looks like the others, " + fill(entries[1]).name()));
    if (current >= 0 && entries[0]) {
      const screen_check::TextReading currentText = screen_check::readTexts(picture, entries[0], {}).value(0);
      const screen_check::TextReading plainText = screen_check::readTexts(picture, entries[2], {}).value(0);
      QVERIFY2(currentText.colour != plainText.colour || currentText.bold != plainText.bold ||
                   fill(entries[0]) != fill(entries[2]),
               qPrintable(name + ": the current entry looks like the others"));
    }
    QTest::keyClick(_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
  }

  // Scrolled to its end, the screen shows no button or field under its floating save button (the last
  // set's delete button, "Add Cardio"), and each takes its own presses. Above the end a floating button
  // floats over the rows that pass under it.
  // Scrolls the screen's body from its top to its end, a third of the save button's height at a time: at no
  // position does the button lie over a button or a field, and at the end each control takes its own presses.
  void nothingUnderTheSaveButton(const QString& themeName, const QString& name, const QString& button, int rows) {
    QQuickItem* save = nullptr;
    for (QObject* found : findAllNamed(_view->rootObject(), button))
      if (auto* shown = qobject_cast<QQuickItem*>(found); shown && screen_check::shownAndEnabled(shown)) save = shown;
    QVERIFY2(save, qPrintable(name + ": no save button shown"));
    QQuickItem* page = save->parentItem();
    QVERIFY(findAllNamed(page, "setRow").size() + findAllNamed(page, "exerciseCard").size() >= rows);
    QQuickItem* flickable = nullptr;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
      if (!flickable && item->inherits("QQuickFlickable") && item->isVisible()) flickable = item;
      for (QQuickItem* child : item->childItems()) find(child);
    };
    find(page);
    QVERIFY(flickable);
    const qreal end =
        std::max(0.0, flickable->property("contentHeight").toReal() - flickable->property("height").toReal());
    const auto picture = [&](const char* where) {
      shoot(QStringLiteral("controls_%1_%2_%3.png").arg(themeName, name, QLatin1String(where)).replace(' ', '_'));
    };
    for (qreal y = 0;; y = std::min(end, y + save->height() / 3)) {
      flickable->setProperty("contentY", y);
      if (y == 0) picture("at_the_top");
      const QStringList under = screen_check::under(page, save);
      QVERIFY2(under.isEmpty(), qPrintable(QStringLiteral("%1, %2 scrolled to %3 of %4: under the save button: %5")
                                               .arg(themeName, name)
                                               .arg(y)
                                               .arg(end)
                                               .arg(under.join(", "))));
      if (y >= end) break;
    }
    picture("at_the_end");
    const QStringList covered = screen_check::coveredTargets(_view.get(), page);
    QVERIFY2(covered.isEmpty(), qPrintable(themeName + ", " + name + ": " + covered.join("; ")));
    flickable->setProperty("contentY", 0);
  }

  // Opens a dialog with the named button, checks it, and closes it with Escape.
  void dialog(const QString& themeName, const QString& name, const QString& button) {
    click(button);
    QTRY_VERIFY(popupShown(_view.get()));
    STEP(readable(themeName, name, overlay()));
    QTest::keyClick(_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(!popupShown(_view.get()));
  }

  void openAccountScreen() {
    AppRouter::router()->go("/account");
    QTRY_VERIFY(findFirst<AccountScreenState>(_view->rootObject()));
    QTRY_VERIFY(!navigatorBusy(_view->rootObject()));
  }
  // Opens a dialog with its app-bar button and taps one of its rows; the dialog closes.
  void choose(const QString& button, const QString& row) {
    click(button);
    QTRY_VERIFY(popupShown(_view.get()));
    click(row);
    QTRY_VERIFY(!popupShown(_view.get()));
  }
  void click(const QString& name) {
    QQuickItem* target = item(name);
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
  }
  void type(const QString& text) {
    for (const char key : text.toLatin1()) QTest::keyClick(_view.get(), key);
  }
  // Types into the open form and submits with the password field's done key.
  void signInThroughTheForm(const QString& email, const QString& password) {
    waitForStillPicture(_view.get());  // the form's opening
    click("emailField");
    type(email);
    click("passwordField");
    type(password);
    QTest::keyClick(_view.get(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(AppRouter::router()->location() != QStringLiteral("/login"), 10000);
  }

  // The theme dialog's drop-down of 53 schemes, open above its modal dialog, follows the wheel both ways.
  void colourSchemesScrollWithTheWheel() {
    ThemeProvider* theme = _fixture->scope().lookup<ThemeProvider>();
    theme->setUseNextJsTheme(false);  // the list is locked under the app's own theme
    theme->setColorScheme(0);
    const auto restore = qScopeGuard([&] { theme->setUseNextJsTheme(true); });
    QTRY_VERIFY(!findNamed(_view->rootObject(), "themeDialog")->property("visible").toBool());
    click("themeButton");
    QTRY_VERIFY(findNamed(_view->rootObject(), "themeDialog")->property("opened").toBool());
    click("colorScheme");
    QObject* popup = item("colorScheme")->property("popup").value<QObject*>();
    QVERIFY(popup);
    QTRY_VERIFY(popup->property("opened").toBool());
    waitForStillPicture(_view.get());  // the list comes to its current entry
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    QCOMPARE(list->property("count").toInt(), 53);
    const qreal top = list->property("contentY").toReal();
    turnWheel(list, -3);
    QTRY_VERIFY(list->property("contentY").toReal() > top + 40);
    QTRY_VERIFY(!list->property("moving").toBool());
    shoot("account_colour_schemes_scrolled.png");
    const qreal scrolled = list->property("contentY").toReal();
    turnWheel(list, 3);
    // On a loaded machine the list travels less for the same notches (18 px for two notches back was seen),
    // and its animation may run late: some 10 px back shows that it follows the wheel.
    QTRY_VERIFY2_WITH_TIMEOUT(
        list->property("contentY").toReal() < scrolled - 10,
        qPrintable(
            QStringLiteral("from %1 to %2 after turning back").arg(scrolled).arg(list->property("contentY").toReal())),
        15000);
    QVERIFY(QMetaObject::invokeMethod(popup, "close"));
    QVERIFY(QMetaObject::invokeMethod(findNamed(_view->rootObject(), "themeDialog"), "close"));
    QTRY_VERIFY(!findNamed(_view->rootObject(), "themeDialog")->property("visible").toBool());
  }

  std::unique_ptr<AuthFixture> _fixture;
  std::unique_ptr<QQuickView> _view;
  QQuickItem _missing;                                  // what item() gives for a name it never found
  std::map<QString, std::map<QString, double>> _worst;  // control -> theme -> worst contrast
  std::map<QString, double> _cards, _tracks;            // theme -> a home card's edge, the cardio slider's track
};

VORBEL_DISPLAY_TEST_MAIN(TestAuthScreens)
#include "tst_screens.moc"
