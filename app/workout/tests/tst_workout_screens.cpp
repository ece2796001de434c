// Both screens as the program shows them: pushed on the shell's navigator under the real root, over the
// real engine, with a history card, in a light and a dark theme. Saves each picture as a PNG in the working
// folder to be looked at, and leaves each screen with its back button.
#include "at_rest.h"
#include "display_test.h"
#include "exercise_history.h"
#include "qml_find.h"
#include "root_view.h"
#include "router.h"
#include "theme_provider.h"
#include "workout_test_support.h"

#include <corvane/document_store.h>

#include <QQmlEngine>
#include <QQuickView>

using namespace seance_test;
using corvane::ValueList;
using corvane::ValueMap;

// Runs both workout screens in the real program under each theme: it signs in, stores one past
// workout, drives each screen through the view much as a user would, saves a picture of each
// screen and leaves it with its back button.
class WorkoutScreensTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Environment> _env;

  // Gives the item's middle in scene coordinates, which are the coordinates the QTest mouse calls
  // on the view expect.
  static QPoint centre(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }

  // Sends one key click per byte until the terminating null, to whichever item of the view has
  // focus at that moment.
  static void type(QQuickView& view, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(&view, *c);
  }

  // The page on top of the shell, once the view has built it.
  static QQuickItem* topPage() {
    // Waits up to five seconds for the top route to have an item, and then up to five more for its
    // push transition to end (x at zero and full opacity); returns null if either wait runs out,
    // so the caller's QVERIFY fails.
    Navigator* navigator = AppRouter::router()->shellNavigator();
    QQuickItem* page = nullptr;
    // The lambda stores the item in page as it checks it, so page is set once the wait succeeds.
    const bool built = QTest::qWaitFor(
        [&] { return (page = navigator->top() ? navigator->top()->item() : nullptr) != nullptr; }, 5000);
    if (!built) return nullptr;
    // The push's transition has ended.
    if (!QTest::qWaitFor([&] { return qFuzzyIsNull(page->x()) && qFuzzyCompare(page->opacity(), 1.0); }, 5000))
      return nullptr;
    return page;
  }

  // Sets the theme before the root is shown, so the first frame is already drawn in it, and then
  // waits until the router reaches "/home".
  void show(QQuickView& view, bool dark) {
    ThemeProvider* theme = HolderScope::instance().lookup<ThemeProvider>();
    theme->setUseNextJsTheme(false);
    theme->setColorScheme(4);
    theme->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    // A failing QVERIFY here returns only from this helper, so the caller checks currentTestFailed
    // afterwards.
    QVERIFY(showRoot(view, {900, 1000}));
    QTRY_COMPARE(AppRouter::router()->location(), "/home");
  }

  // Records the depth before the click so the pop can be checked as exactly one page fewer, then
  // waits until the navigator is no longer busy so the next push does not start during the
  // transition.
  void leaveWithTheBackButton(QQuickView& view, QQuickItem* page) {
    Navigator* navigator = AppRouter::router()->shellNavigator();
    const int depth = navigator->depth();
    auto* back = qobject_cast<QQuickItem*>(findNamed(page, "backButton"));
    QVERIFY(back);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(back));
    QTRY_COMPARE(navigator->depth(), depth - 1);
    QTRY_VERIFY(!navigatorBusy(view.rootObject()));
  }

 private slots:
  // Skips unless the platform is xcb, then stores one workout "s1" for the signed-in user: bench
  // press with three sets, and 25 of running with a note. The history card reads this workout
  // later.
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppLocalizations::load(nullptr, QLocale(QLocale::English));
    _env = std::make_unique<Environment>();
    AppRouter::init();
    const QString uid = _env->signIn();
    // Builds one set map with additionalWeight left empty; the third bench set below is body
    // weight and has neither a weight nor an rpe.
    const auto set = [](int reps, corvane::Value weight, bool bodyWeight, corvane::Value rpe) {
      return ValueMap{{"repetitions", reps},    {"weight", weight},      {"isBodyWeight", bodyWeight},
                      {"additionalWeight", {}}, {"rpe", std::move(rpe)}, {"isUnilateral", false}};
    };
    const ValueMap bench{{"id", "2024-03-01 18:00:00.000"},
                         {"name", "Bench Press"},
                         {"sets", ValueList{set(10, 60.0, false, 8), set(8, 65.0, false, {}), set(12, {}, true, {})}}};
    const ValueMap running{{"id", "r"}, {"name", "Running"}, {"duration", 25}, {"notes", "Easy pace by the river"}};
    // Blocks until the write has finished, so the history already exists when the screens ask for
    // it.
    await(corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances").doc("s1").set(
        {{"date", at(1, 18).toTimestamp()},
         {"type", "push"},
         {"exercises", ValueList{bench}},
         {"cardioExercises", ValueList{running}}}));
  }
  // Releases the environment only after both rows have run.
  void cleanupTestCase() { _env.reset(); }

  // Each row runs screens once; the row's theme also names the saved PNG files.
  void screens_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void screens() {
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
    QQuickView view;
    // Parented to the view, the scope is destroyed with the view at the end of each row.
    auto* scope = new HolderScope();
    scope->setParent(&view);
    SeanceProvider* seance = scope->lookup<SeanceProvider>();
    waitForStart(*seance);
    await(seance->loadExercises("en"));  // as the workout screen below does
    show(view, dark);
    // Stops the row if show failed, since its QVERIFY returned only from show.
    if (QTest::currentTestFailed()) return;
    Navigator* navigator = AppRouter::router()->shellNavigator();

    // Clears the saved drafts, so the forms of the dark row are not filled in from the light row.
    for (const char* key :
         {"temp_draft_exercise", "temp_draft_muscle_groups", "temp_draft_show_all", "temp_draft_sets", "draft_cardio"})
      _env->preferences().remove(key);  // each theme starts from empty forms
    navigator->push(QUrl("workout/AddExercisePage.qml"), {});
    QQuickItem* page = topPage();
    QVERIFY(page);
    auto* exercise = page->property("state").value<AddExercisePageState*>();
    QVERIFY(exercise);
    // Pushing the page puts the engine into adding an exercise; leaving it must end that state
    // (checked after the back button).
    QVERIFY(seance->isAddingExercise());
    // As a user does: a query in capitals without accents, the suggestion clicked, sets added and typed in.
    auto* search = qobject_cast<QQuickItem*>(findNamed(page, "searchField"));
    QVERIFY(search);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(search));
    // Upper-case input that is still expected to suggest "Bench Press", so the matching ignores
    // case.
    type(view, "BENCH P");
    QQuickItem* suggestion = nullptr;
    // The assignment sits inside the retried condition, so the search for the suggestion is redone
    // on every try.
    QTRY_VERIFY((suggestion = qobject_cast<QQuickItem*>(findNamed(page, "suggestion"))) && suggestion->isVisible());
    QCOMPARE(suggestion->property("text").toString(), "Bench Press");
    // Waits for the list to stop moving so the click lands on the suggestion where it finally
    // rests.
    waitForStillPicture(&view);  // the list's opening
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(suggestion));
    QTRY_COMPARE(exercise->selectedExercise(), "Bench Press");
    QCOMPARE(search->property("text").toString(), "Bench Press");
    QVERIFY(!search->hasActiveFocus());
    QObject* suggestions = findNamed(page, "suggestionList");
    QTRY_VERIFY(!suggestions->property("visible").toBool());  // closed once chosen
    auto* addSet = qobject_cast<QQuickItem*>(findNamed(page, "addSetButton"));
    QTRY_VERIFY(addSet->isVisible());
    // Two clicks, with the count checked after each: one set, then two.
    for (int count = 1; count <= 2; ++count) {
      waitForStillPicture(&view);  // the button moves down below the new row
      QTest::mouseClick(&view, Qt::LeftButton, {}, centre(addSet));
      QTRY_COMPARE(exercise->setCount(), count);
    }
    auto* reps = qobject_cast<QQuickItem*>(findNamed(page, "repsFieldInput"));
    QVERIFY(reps);
    // The double click selects the text already in the field, so typing "12" replaces it rather
    // than adding to it.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre(reps));  // selects the text
    type(view, "12");
    QTRY_COMPARE(exercise->sets()[0].repetitions, 12);
    // A load typed with a decimal comma is the load stored; an additional weight that does not read is
    // marked under its field.
    auto* load = qobject_cast<QQuickItem*>(findNamed(page, "loadFieldInput"));
    QVERIFY(load);
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(load));
    // Ctrl+A selects the whole load field, so "55,5" replaces it; the set must store 55.5 while
    // the field keeps the comma as typed.
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    type(view, "55,5");
    QTRY_COMPARE(exercise->sets()[0].weight, 55.5);
    QCOMPARE(load->property("text").toString(), "55,5");
    // Set 1 becomes body weight with "10 kg" as its additional weight, which does not read as a
    // number, so an error mark has to appear.
    exercise->setBodyWeight(1, true);
    exercise->additionalWeightController(1)->setText("10 kg");
    const auto shownMark = [&] {
      // Finds a visible item whose name ends in "FieldError"; the next check requires that the one
      // found is the mark under the additional weight.
      return findObject(page, [](QObject* o) {
        auto* item = qobject_cast<QQuickItem*>(o);
        return item && item->objectName().endsWith("FieldError") && item->isVisible();
      });
    };
    QTRY_VERIFY(shownMark());
    QCOMPARE(shownMark()->objectName(), "additionalWeightFieldError");
    exercise->setRpe(0, 8);
    // Asks for the exercise's history, which is expected to come from the workout stored in
    // initTestCase.
    exercise->viewHistory();
    QTRY_VERIFY(exercise->hasHistory());
    auto* card = qobject_cast<QQuickItem*>(findNamed(page, "historyCard"));
    QVERIFY(card && card->isVisible());
    const QImage picture = waitForStillPicture(&view).image;
    QVERIFY(picture.save(QStringLiteral("add_exercise_%1.png").arg(suffix)));
    // Samples the picture at the card's horizontal middle, four pixels below its top edge; a
    // lightness under 128 must go with the dark theme.
    const QColor background = picture.pixelColor(centre(card).x(), card->mapToScene(QPointF(0, 4)).toPoint().y());
    QCOMPARE(background.lightness() < 128, dark);  // the card follows the theme
    leaveWithTheBackButton(view, page);
    QVERIFY(!seance->isAddingExercise());

    navigator->push(QUrl("workout/AddCardioPage.qml"), {});
    page = topPage();
    QVERIFY(page);
    // On this screen the state is driven directly, without clicks or typing, before its picture is
    // taken.
    auto* cardio = page->property("state").value<AddCardioPageState*>();
    QVERIFY(cardio);
    cardio->selectSuggestion("Running");
    cardio->setDuration(40);
    cardio->notesController()->setText("Intervals");
    cardio->viewHistory();
    QTRY_VERIFY(cardio->hasHistory());
    QVERIFY(waitForStillPicture(&view).image.save(QStringLiteral("add_cardio_%1.png").arg(suffix)));
    leaveWithTheBackButton(view, page);
  }
};

VORBEL_DISPLAY_TEST_MAIN(WorkoutScreensTest)
#include "tst_workout_screens.moc"
