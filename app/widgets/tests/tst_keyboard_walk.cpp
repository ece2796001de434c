// The keyboard alone, on every screen and dialog as the root draws them over the embedded backend: Tab
// goes round every control once, in the order Shift+Tab goes back, each one reached lies in view and
// carries a mark that stands out (3:1) from what is around it; Enter and Space work the focused control,
// Tab leaves a multi-line field and Escape closes a dialog that may be dismissed. Prints, per screen,
// how many controls the walk reached and the mark's weakest contrast there.
#include "add_cardio_page.h"
#include "add_exercise_page.h"
#include "app_assets.h"
#include "at_rest.h"
#include "auth_screen.h"
#include "auth_test_support.h"
#include "built_assets.h"
#include "dialog_service.h"
#include "keyboard_focus.h"
#include "language_provider.h"
#include "root_view.h"
#include "router.h"
#include "screen_check.h"
#include "seance_provider.h"
#include "theme_provider.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>

#include <QApplication>
#include <QCursor>
#include <QQuickView>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>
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

namespace {

// What a user operates: buttons of every kind (switches, check boxes, list entries), drop-downs, fields,
// sliders and wheels.
bool isControl(const QQuickItem* item) {
  for (const char* type : {"QQuickAbstractButton", "QQuickComboBox", "QQuickTextField", "QQuickTextArea",
                           "QQuickSlider", "QQuickRangeSlider", "QQuickSpinBox", "QQuickTumbler", "QQuickDial"})
    if (item->inherits(type)) return true;
  return false;
}

bool within(const QQuickItem* item, const QQuickItem* root) {
  for (const QQuickItem* up = item; up; up = up->parentItem())
    if (up == root) return true;
  return false;
}

QString nameOf(const QQuickItem* item) {
  if (!item) return QStringLiteral("nothing");
  if (!item->objectName().isEmpty()) return item->objectName();
  const QString text = item->property("text").toString();
  return text.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : "\"" + text + "\"";
}

}  // namespace

class TestKeyboardWalk : public QObject {
  Q_OBJECT

  // The last item of that name on show, none when none is.
  QQuickItem* shown(const QString& name) {
    QQuickItem* found = nullptr;
    for (QObject* object : findAllNamed(_view->rootObject(), name))
      if (auto* item = qobject_cast<QQuickItem*>(object); item && screen_check::shownAndEnabled(item)) found = item;
    return found;
  }
  KeyboardFocus* keys() { return findFirst<KeyboardFocus>(_view->rootObject()); }
  QQuickItem* overlay() {
    for (QQuickItem* child : _view->contentItem()->childItems())
      if (child->inherits("QQuickOverlay")) return child;
    qFatal("no overlay");
  }
  // The routed screens with the bottom bar, or the top-level page that the root shows.
  QQuickItem* shell() {
    auto* scaffold = qobject_cast<QQuickItem*>(findObject(_view->rootObject(), [](QObject* object) {
      return QByteArray(object->metaObject()->className()).startsWith("MainScaffold_QMLTYPE");
    }));
    return scaffold ? scaffold : _view->contentItem();
  }
  void click(const QString& name) {
    QQuickItem* target = shown(name);
    QVERIFY2(target, qPrintable("no " + name + " on show"));
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
  }
  void tab(Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(_view.get(), Qt::Key_Tab, modifiers);
    QCoreApplication::processEvents();
  }
  // Tabs until the named control is reached.
  void tabTo(const QString& name) {
    for (int i = 0; i < 100 && nameOf(keys()->target()) != name; ++i) tab();
    QCOMPARE(nameOf(keys()->target()), name);
  }
  // Waits for the page or popup to stop moving.
  void settle() { waitForStillPicture(_view.get()); }

  // Every control on show under the root, in the order of the item tree.
  static QList<QQuickItem*> controls(QQuickItem* root) {
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (!item->isVisible() || !item->isEnabled() || item->opacity() < 0.01) return;
      if (isControl(item) && item->width() > 1 && item->height() > 1) found << item;
      for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(root);
    return found;
  }

  // The reached control lies whole in the window and in every clipping item above it, and a press at its
  // centre reaches it (no floating button, bar or message over it).
  void verifyInView(const QString& screen, QQuickItem* reached) {
    const QRectF rect = reached->mapRectToScene(QRectF(0, 0, reached->width(), reached->height()));
    const QRectF shown = screen_check::shownRect(reached);
    const QRectF window(QPointF(0, 0), _view->size());
    const bool whole = shown.width() >= rect.width() - 1 && shown.height() >= rect.height() - 1 &&
                       window.adjusted(-1, -1, 1, 1).contains(rect);
    QVERIFY2(whole, qPrintable(QStringLiteral("%1: %2 at %3, %4 (%5 x %6) is not whole in view")
                                   .arg(screen, nameOf(reached))
                                   .arg(rect.x())
                                   .arg(rect.y())
                                   .arg(rect.width())
                                   .arg(rect.height())));
    // (A popup that the focus left may still be fading out.)
    QQuickItem* pressed = nullptr;
    const auto reachedByPress = [&] {
      pressed = screen_check::pressTarget(_view->contentItem(), rect.center());
      for (QQuickItem* up = pressed; up; up = up->parentItem())
        if (up == reached) return true;
      for (QQuickItem* up = reached; up; up = up->parentItem())
        if (up == pressed) return true;
      return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(reachedByPress(),
                              qPrintable(screen + ": " + nameOf(reached) + " lies under " + nameOf(pressed)), 2000);
  }

  // The mark is on the reached control, and its ring stands out from the pixels just outside it on at
  // least two of its sides (one where a single side lies in view); the weakest such side is kept.
  void verifyMarked(const QString& screen, QQuickItem* reached) {
    QQuickItem* mark = keys()->mark();
    QVERIFY2(mark && mark->isVisible() && mark->parentItem() == reached,
             qPrintable(screen + ": no mark on " + nameOf(reached)));
    auto* ring = qobject_cast<QQuickItem*>(findNamed(mark, "focusRing"));
    QVERIFY(ring);
    const QImage picture = _view->grabWindow();
    const QRectF window = QRectF(QPointF(0, 0), _view->size()).adjusted(1, 1, -1, -1);
    const QRectF visible = screen_check::shownRect(ring).adjusted(-0.5, -0.5, 0.5, 0.5);
    const qreal w = ring->width(), h = ring->height();
    // Each side: a point on the ring and one two pixels outside it.
    const QPointF sides[4][2] = {{{1, h / 2}, {-2, h / 2}},
                                 {{w - 1, h / 2}, {w + 2, h / 2}},
                                 {{w / 2, 1}, {w / 2, -2}},
                                 {{w / 2, h - 1}, {w / 2, h + 2}}};
    QList<double> ratios;
    for (const auto& side : sides) {
      const QPointF on = ring->mapToScene(side[0]), off = ring->mapToScene(side[1]);
      if (!window.contains(on) || !window.contains(off) || !visible.contains(on)) continue;
      ratios << contrastRatio(picture.pixelColor(on.toPoint()), picture.pixelColor(off.toPoint()));
    }
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    QVERIFY2(!ratios.isEmpty(), qPrintable(screen + ": the mark of " + nameOf(reached) + " lies out of view"));
    const double kept = ratios.value(std::min<qsizetype>(1, ratios.size() - 1));
    double& worst = _worstMark.emplace(screen, 21.0).first->second;
    worst = std::min(worst, kept);
    QVERIFY2(
        kept >= 3.0,
        qPrintable(QStringLiteral("%1: the mark of %2 at %3:1").arg(screen, nameOf(reached)).arg(kept, 0, 'f', 2)));
  }

  // Tabs round the screen or dialog under the root: each control once, in view and marked, until the first
  // comes again; then Shift+Tab goes the same way back.
  void walk(const QString& screen, QQuickItem* root) {
    settle();
    const QList<QQuickItem*> expected = controls(root);
    QList<QQuickItem*> order;
    const int limit = int(expected.size()) * 2 + 10;
    for (int i = 0; i <= limit; ++i) {
      tab();
      QQuickItem* reached = keys()->target();
      QVERIFY2(reached, qPrintable(screen + ": Tab after " + nameOf(order.value(order.size() - 1)) +
                                   " went to an unmarked " + nameOf(_view->activeFocusItem())));
      if (!order.isEmpty() && reached == order.first()) break;
      QVERIFY2(!order.contains(reached), qPrintable(screen + ": " + nameOf(reached) + " is reached twice"));
      QVERIFY2(within(reached, root), qPrintable(screen + ": Tab left for " + nameOf(reached)));
      STEP(verifyInView(screen, reached));
      STEP(verifyMarked(screen, reached));
      order << reached;
      QVERIFY2(i < limit, qPrintable(screen + ": Tab never comes round"));
    }
    QStringList missing;
    for (QQuickItem* control : expected)
      if (!order.contains(control)) missing << nameOf(control);
    QVERIFY2(missing.isEmpty(), qPrintable(screen + ": never reached: " + missing.join(", ")));
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
      tab(Qt::ShiftModifier);
      QVERIFY2(keys()->target() == order[i], qPrintable(QStringLiteral("%1: Shift+Tab came to %2, not %3")
                                                            .arg(screen, nameOf(keys()->target()), nameOf(order[i]))));
    }
    _reached[screen] = int(order.size());
  }

  // Opens a dialog with the named button, walks it and closes it with Escape.
  void dialog(const QString& screen, const QString& button) {
    STEP(click(button));
    QQuickItem* popup = nullptr;
    QTRY_VERIFY((popup = openPopup()));
    STEP(walk(screen, popup));
    QTest::keyClick(_view.get(), Qt::Key_Escape);
    QTRY_VERIFY2(!popup->isVisible(), qPrintable(screen + ": Escape leaves it open"));
  }
  // The popup on show that holds the focus (not a tool tip beside it), once it has finished opening.
  QQuickItem* openPopup() {
    for (QQuickItem* child : overlay()->childItems())
      if (child->isVisible() && child->inherits("QQuickPopupItem") && child->opacity() > 0.99 &&
          within(_view->activeFocusItem(), child))
        return child;
    return nullptr;
  }

  void go(const QString& location) {
    AppRouter::router()->go(location);
    QTRY_COMPARE(AppRouter::router()->location(), location);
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
    _view->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(_view.get()));
    // The X server's pointer rests off the window, where no hover moves what the walk reads.
    QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
    ThemeProvider* theme = _fixture->scope().lookup<ThemeProvider>();
    theme->setUseNextJsTheme(false);
    theme->setColorScheme(4);
    theme->setThemeMode(ThemeProvider::Light);
  }
  void cleanupTestCase() {
    QStringList lines{QStringLiteral("| screen or dialog | controls reached | weakest mark |"),
                      QStringLiteral("|---|---|---|")};
    for (const auto& [screen, worst] : _worstMark) {
      const auto reached = _reached.find(screen);
      lines << QStringLiteral("| %1 | %2 | %3:1 |")
                   .arg(screen, reached == _reached.end() ? QStringLiteral("-") : QString::number(reached->second))
                   .arg(worst, 0, 'f', 2);
    }
    qInfo().noquote() << "keyboard walk\n" + lines.join('\n');
    _view.reset();
    _fixture.reset();
  }

  // The sign-in screen: "Other login options" is reached and Enter opens it; then the open form.
  void signInScreen() {
    QTRY_VERIFY(findFirst<AuthScreenState>(_view->rootObject()));
    STEP(walk("sign-in", _view->contentItem()));
    STEP(tabTo("otherLoginOptions"));
    QVERIFY(!findNamed(_view->rootObject(), "emailField"));
    QTest::keyClick(_view.get(), Qt::Key_Return);
    QTRY_VERIFY(findNamed(_view->rootObject(), "emailField") &&
                qobject_cast<QQuickItem*>(findNamed(_view->rootObject(), "emailField"))->isVisible());
    _view->grabWindow().save("keyboard_sign_in_options.png");
    STEP(walk("sign-in, form open", _view->contentItem()));
    STEP(tabTo("googleButton"));
    _view->grabWindow().save("keyboard_google_button.png");
  }

  void shellScreens() {
    const corvane::User user = _fixture->cloud.signUp("walk@example.com", "secret1");
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/home"));
    for (const char* id : {"first", "second"})
      await(corvane::DocumentStore::instance().collection("users").doc(user.uid).collection("seances").doc(id).set(
          {{"date", corvane::Clock::now().toTimestamp()}, {"type", "legs"}, {"poids", "80"}, {"masseGrasse", "20"}}));
    go("/account");
    go("/home");
    QTRY_COMPARE(findAllNamed(_view->rootObject(), "seanceCard").size(), 2);
    STEP(walk("home", shell()));

    go("/seance");
    QTRY_VERIFY(findNamed(_view->rootObject(), "presetBox"));
    // One exercise of two sets, through its form.
    AppRouter::router()->shellNavigator()->push(QUrl("workout/AddExercisePage.qml"), {});
    QTRY_VERIFY(findFirst<AddExercisePageState>(_view->rootObject()));
    auto* exercise = findFirst<AddExercisePageState>(_view->rootObject());
    exercise->selectSuggestion("Bench Press");
    exercise->addSet();
    STEP(walk("exercise form", shell()));
    exercise->saveAndClose();
    QTRY_VERIFY(!_fixture->scope().lookup<SeanceProvider>()->isAddingExercise());
    QTRY_COMPARE(findAllNamed(_view->rootObject(), "exerciseCard").size(), 1);
    STEP(walk("workout screen", shell()));
    STEP(dialog("workout date picker", "selectDateButton"));
    STEP(dialog("workout instructions", "instructionsButton"));

    AppRouter::router()->shellNavigator()->push(QUrl("workout/AddCardioPage.qml"), {});
    QTRY_VERIFY(findFirst<AddCardioPageState>(_view->rootObject()));
    findFirst<AddCardioPageState>(_view->rootObject())->selectSuggestion("Running");
    QTRY_VERIFY(shown("durationSlider"));
    STEP(walk("cardio form", shell()));
    click("backButton");
    QTRY_VERIFY(findNamed(_view->rootObject(), "tonnageButton"));

    go("/outils");
    STEP(walk("tools", shell()));
    click("calculatorButton");
    QTRY_VERIFY(findNamed(_view->rootObject(), "formulaBox"));
    STEP(walk("1RM calculator", shell()));

    go("/stats");
    QTRY_VERIFY(findNamed(_view->rootObject(), "cardGrid"));
    STEP(walk("statistics", shell()));
    click("weightStatsButton");
    QQuickItem* disclaimer = nullptr;
    QTRY_VERIFY((disclaimer = openPopup()));
    STEP(walk("weight disclaimer", disclaimer));
    STEP(tabTo("confirmButton"));
    QTest::keyClick(_view.get(), Qt::Key_Return);
    QTRY_VERIFY(shown("charts"));
    STEP(walk("weight statistics", shell()));
    click("backButton");

    go("/edit-seance");
    QTRY_COMPARE(findAllNamed(_view->rootObject(), "seanceCard").size(), 2);
    STEP(walk("saved workouts", shell()));
    STEP(dialog("saved workouts day picker", "selectDateButton"));
    AppRouter::router()->shellNavigator()->push(QUrl("editor/ImportSeancePage.qml"), {});
    QTRY_VERIFY(findNamed(_view->rootObject(), "pickButton"));
    STEP(walk("import", shell()));
    AppRouter::router()->shellNavigator()->pop();
    AppRouter::router()->shellNavigator()->push(QUrl("editor/ExportCalendarPage.qml"), {});
    QTRY_VERIFY(findNamed(_view->rootObject(), "seanceRow"));
    STEP(walk("calendar export", shell()));
    AppRouter::router()->shellNavigator()->pop();

    go("/account");
    QTRY_VERIFY(findNamed(_view->rootObject(), "version"));
    STEP(walk("account", shell()));
    for (const char* button : {"languageButton", "unitButton", "themeButton", "deleteButton"})
      STEP(dialog(QString::fromLatin1(button).replace("Button", " dialog"), button));
  }

  // In a light, a dark and the app's own theme the mark stands out on a button, a drop-down, an expander and
  // a field of the workout screen and on the bottom bar; each is saved as a picture.
  void markInEveryTheme_data() { addThemeRows(); }
  void markInEveryTheme() {
    QFETCH(bool, ownTheme);
    QFETCH(int, mode);
    ThemeProvider* theme = _fixture->scope().lookup<ThemeProvider>();
    theme->setUseNextJsTheme(ownTheme);
    theme->setThemeMode(ThemeProvider::ThemeMode(mode));
    const auto restore = qScopeGuard([&] {
      theme->setUseNextJsTheme(false);
      theme->setThemeMode(ThemeProvider::Light);
    });
    QTRY_COMPARE(_view->rootObject()->property("primaryColor").value<QColor>(), theme->shownTheme().primary);
    go("/seance");
    QTRY_VERIFY(shown("presetBox"));
    const QString themeName = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    for (const char* control : {"selectDateButton", "presetBox", "musclesPanel", "poidsField", "bottomBarItem"}) {
      STEP(tabTo(QString::fromLatin1(control)));
      settle();
      STEP(verifyMarked("marks, " + themeName, keys()->target()));
      _view->grabWindow().save(QStringLiteral("keyboard_mark_%1_%2.png").arg(themeName, QLatin1String(control)));
    }
  }

  // Enter and Space each work the focused control as a click does: the muscles' expander opens and closes,
  // and a muscle's switch turns, in the engine too.
  void keysWorkTheFocusedControl_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void keysWorkTheFocusedControl() {
    QFETCH(int, key);
    go("/seance");
    QTRY_VERIFY(shown("musclesPanel"));
    SeanceProvider* seance = _fixture->scope().lookup<SeanceProvider>();
    STEP(tabTo("musclesPanel"));
    QQuickItem* panel = shown("musclesPanel");
    QVERIFY(!panel->property("expanded").toBool());
    QTest::keyClick(_view.get(), Qt::Key(key));
    QTRY_VERIFY(panel->property("expanded").toBool());
    STEP(tabTo("muscle_chest"));
    const auto chest = [&] {
      const bool* selected = seance->muscleGroupStates().find(QStringLiteral("chest"));
      return selected && *selected;
    };
    const bool before = chest();
    QTest::keyClick(_view.get(), Qt::Key(key));
    QTRY_COMPARE(chest(), !before);
    QCOMPARE(shown("muscle_chest")->property("checked").toBool(), !before);
    STEP(tabTo("musclesPanel"));
    QTest::keyClick(_view.get(), Qt::Key(key));
    QTRY_VERIFY(!panel->property("expanded").toBool());
  }

  // Tab leaves the workout's notes for the next control instead of typing a tab, Shift+Tab comes back into
  // them and leaves them the other way, and the notes hold only what was typed.
  void tabLeavesTheNotes() {
    go("/seance");
    QTRY_VERIFY(shown("notesField"));
    SeanceProvider* seance = _fixture->scope().lookup<SeanceProvider>();
    STEP(tabTo("notesField"));
    QQuickItem* notes = shown("notesField");
    QTest::keyClick(_view.get(), Qt::Key_7);
    tab();
    QVERIFY2(keys()->target() && keys()->target() != notes, qPrintable(nameOf(_view->activeFocusItem())));
    tab(Qt::ShiftModifier);
    QCOMPARE(keys()->target(), notes);
    tab(Qt::ShiftModifier);
    QVERIFY(keys()->target() && keys()->target() != notes);
    QCOMPARE(notes->property("text").toString(), QStringLiteral("7"));
    QCOMPARE(seance->notesController()->text(), QStringLiteral("7"));
    // Reached with Tab below the fold, the notes were scrolled into view.
    STEP(verifyInView("workout screen", notes));
  }

  // The offer to resume an exercise form left open takes the keyboard: Escape leaves it open, Tab goes
  // round its two buttons, and Enter on "No" answers it.
  void resumeOfferStaysUntilAnswered() {
    SeanceProvider* seance = _fixture->scope().lookup<SeanceProvider>();
    go("/home");
    seance->startAddingExercise();  // a form left open: the workout screen offers it when it opens
    go("/seance");
    QQuickItem* offer = nullptr;
    QTRY_VERIFY((offer = openPopup()));
    QObject* popup = offer->parent();  // the dialog that owns the item
    QVERIFY(popup && popup->inherits("QQuickPopup"));
    QTRY_VERIFY(popup->property("opened").toBool());
    QTest::keyClick(_view.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QVERIFY2(popup->property("opened").toBool(), "Escape closes the offer");
    STEP(walk("resume offer", offer));
    STEP(tabTo("cancelButton"));
    QTest::keyClick(_view.get(), Qt::Key_Return);
    QTRY_VERIFY(!offer->isVisible());
    QTRY_VERIFY(!seance->isAddingExercise());
  }

 private:
  std::unique_ptr<AuthFixture> _fixture;
  std::unique_ptr<QQuickView> _view;
  std::map<QString, int> _reached;
  std::map<QString, double> _worstMark;
};

VORBEL_DISPLAY_TEST_MAIN_WITH(QApplication, TestKeyboardWalk)
#include "tst_keyboard_walk.moc"
