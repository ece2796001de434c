// The home screen's state over the application's own routes: the last three workouts, the new-workout
// action with its confirmation, and the editor button.
#include "dialog_service.h"
#include "drain_events.h"
#include "home_page.h"
#include "router.h"
#include "seance_test_support.h"

#include <QSignalSpy>

using corvane::Clock;
using corvane::LocalDateTime;
using corvane::Value;
using corvane::ValueMap;
using namespace seance_test;

Q_DECLARE_METATYPE(corvane::ValueMap)

namespace {

// Formats a day of March 2024 like the page's lines, e.g. 5 gives "05/03/2024".
QString dayOf(int day) { return QStringLiteral("%1/03/2024").arg(day, 2, 10, QLatin1Char('0')); }

}  // namespace

class HomePageTest : public QObject {
  Q_OBJECT

  static std::unique_ptr<HomePageState> loadedPage() {
    auto page = std::make_unique<HomePageState>();
    // Waits up to ten seconds for the load to end; on timeout it records a failure and still
    // returns the page.
    if (!QTest::qWaitFor([&] { return !page->loading(); }, 10000))
      QTest::qFail("the list never loaded", __FILE__, __LINE__);
    return page;
  }
  void addSeance(const QString& uid, const QString& id, const ValueMap& data) {
    // Writes the workout under users/<uid>/seances/<id>.
    const auto doc = corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances").doc(id);
    await(doc.set(data));
  }
  // The workout still holds what the test entered.
  static bool _holdsEntry(const SeanceProvider& seance, const QString& entered) {
    // Each label checks the entry that newWorkout made for it. Any other label, such as "group",
    // gives false, so such rows must expect a reset.
    if (entered == "exercise") return seance.exercises().size() == 1;
    if (entered == "cardio") return seance.cardioExercises().size() == 1;
    if (entered == "body weight") return seance.poidsController()->text() == "81.5";
    if (entered == "body fat") return seance.masseGrasseController()->text() == "18";
    if (entered == "notes") return seance.notesController()->text() == "sore knee";
    if (entered == "phase") return seance.phases()[0].startTime.has_value();
    return false;
  }
  // The shell's page: the screen the router shows, with its properties.
  static QUrl shownPage() { return AppRouter::router()->shellNavigator()->top()->page(); }
  static QVariantMap shownProperties() { return AppRouter::router()->shellNavigator()->top()->properties(); }

 private slots:
  void initTestCase() { AppLocalizations::load(nullptr, QLocale("en")); }

  void signedOutShowsNoWorkouts() {
    // No signed-in user, so the page skips the query.
    Environment env;
    HolderScope scope;
    auto page = loadedPage();
    QVERIFY(page->lastSeanceItems().isEmpty());
  }

  void noSavedWorkouts() {
    SignedInWorld world;
    auto page = std::make_unique<HomePageState>();
    // Loading is already true right after construction, before the task has run.
    QVERIFY(page->loading());
    QTRY_VERIFY(!page->loading());
    QVERIFY(page->lastSeanceItems().isEmpty());
  }

  void threeNewestOfFive() {
    SignedInWorld world;
    // Five workouts on days 1 to 5. Only days 5, 4 and 3 show, newest first. "e" has no type and
    // shows "No type specified", "upperBody" gets its label, and the unknown type "my own plan"
    // stays as entered.
    addSeance(world.uid, "a", {{"date", at(1, 18).toTimestamp()}, {"type", "legs"}});
    addSeance(world.uid, "b", {{"date", at(4, 18).toTimestamp()}, {"type", "upperBody"}});
    addSeance(world.uid, "c", {{"date", at(2, 18).toTimestamp()}, {"type", "push"}});
    addSeance(world.uid, "d", {{"date", at(3, 18).toTimestamp()}, {"type", "my own plan"}});
    addSeance(world.uid, "e", {{"date", at(5, 7).toTimestamp()}, {"poids", "80"}});
    auto page = loadedPage();
    QCOMPARE(page->lastSeanceItems(),
             (QStringList{"No type specified (" + dayOf(5) + ")", "Upper Body Half (" + dayOf(4) + ")",
                          "my own plan (" + dayOf(3) + ")"}));
  }

  void cardOfADocumentWithoutDateOrData() {
    Environment env;
    HolderScope scope;
    auto page = loadedPage();
    Clock::setFixed(at(9, 12));
    // A document without a date takes the fixed clock's day 9; empty data gives an empty string.
    QCOMPARE(page->_buildLastSeanceItem({"x", "p", true, ValueMap{{"type", "arms"}}}), "Arms (" + dayOf(9) + ")");
    QCOMPARE(page->_buildLastSeanceItem({"x", "p", false, ValueMap{}}), QString());
    // Switches to French to check a translated label, then restores English for the following
    // tests.
    AppLocalizations::load(nullptr, QLocale("fr"));
    QCOMPARE(page->_getLocalizedWorkoutType("custom"), QString("Personnalisé"));
    AppLocalizations::load(nullptr, QLocale("en"));
  }

  // What the workout in progress holds when "New Workout" is pressed: any entry of the user asks first.
  void newWorkout_data() {
    // inProgress sets the engine's in-progress flag, entered picks what the user typed, answer is
    // the dialog reply, asked whether a question is expected, and reset whether a new workout is
    // expected.
    QTest::addColumn<bool>("inProgress");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("reset");
    QTest::newRow("nothing in progress") << false << "exercise" << false << false << true;
    // Without any entry, or with notes made only of spaces, there is nothing worth keeping, so no
    // question is asked.
    QTest::newRow("in progress, empty") << true << "" << false << false << true;
    QTest::newRow("in progress, blank notes") << true << "blank notes" << false << false << true;
    QTest::newRow("exercise, cancelled") << true << "exercise" << false << true << false;
    QTest::newRow("cardio, cancelled") << true << "cardio" << false << true << false;
    QTest::newRow("body weight, cancelled") << true << "body weight" << false << true << false;
    QTest::newRow("body fat, cancelled") << true << "body fat" << false << true << false;
    QTest::newRow("notes, cancelled") << true << "notes" << false << true << false;
    QTest::newRow("started phase, cancelled") << true << "phase" << false << true << false;
    // A chosen muscle group counts as content, so it is asked, and continuing resets.
    QTest::newRow("chosen group, continued") << true << "group" << true << true << true;
    QTest::newRow("exercise, continued") << true << "exercise" << true << true << true;
  }
  void newWorkout() {
    QFETCH(bool, inProgress);
    QFETCH(QString, entered);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, reset);
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    await(seance->loadExercises("en"));
    if (entered == "exercise") await(seance->addExercise({"1", "Squat", {}}));
    if (entered == "cardio") await(seance->addCardioExercise(CardioExercise{"2", "Rowing", 20, {}}));
    if (entered == "body weight") seance->poidsController()->setText("81.5");
    if (entered == "body fat") seance->masseGrasseController()->setText("18");
    if (entered == "notes") seance->notesController()->setText("sore knee");
    if (entered == "blank notes") seance->notesController()->setText("  ");
    if (entered == "phase") await(seance->startPhase(0));
    if (entered == "group") seance->toggleMuscleGroup("chest");
    await(seance->setSeanceInProgress(inProgress));
    // The id before the press; a different id afterwards means the workout was reset.
    const QString before = *seance->seanceId();

    QList<DialogService::Request> requests;
    // Stands in for the dialog: it records each request and gives the row's answer.
    DialogService::instance().setAnswerer([&](const DialogService::Request& r) {
      requests << r;
      return answer;
    });
    auto page = loadedPage();
    // Awaits the operation directly, without the button's _starting guard.
    await(page->_startNewSeance());
    DialogService::instance().setAnswerer(nullptr);

    QCOMPARE(requests.size(), asked ? 1 : 0);
    if (asked) {
      QCOMPARE(requests[0].title, QString("Workout in Progress"));
      QCOMPARE(requests[0].cancelText, QString("Cancel"));
      QCOMPARE(requests[0].confirmText, QString("Continue"));
    }
    QCOMPARE(*seance->seanceId() != before, reset);
    if (!reset) QVERIFY(_holdsEntry(*seance, entered));
    QCOMPARE(AppRouter::router()->location(), reset ? QString("/seance") : QString("/home"));
    // The workout screen of the route table, in its normal mode; or still the home screen.
    QCOMPARE(shownPage(),
             QUrl(reset ? "qrc:/qt/qml/Vorbel/workout/SeancePage.qml" : "qrc:/qt/qml/Vorbel/home/HomePage.qml"));
    // A reset opens the workout screen in its normal mode, not in edit mode.
    if (reset) QCOMPARE(shownProperties(), (QVariantMap{{"isEditing", false}}));
  }

  // A press right after a start, before the engine has loaded the workout in progress: the question is
  // asked of the restored workout, not of the engine's empty first state.
  void newWorkoutRightAfterTheStart_data() {
    QTest::addColumn<ValueMap>("draft");
    QTest::addColumn<bool>("asked");
    QTest::newRow("preset with its groups")
        << ValueMap{{"selectedPreset", "legs"}, {"muscleGroupStates", ValueMap{{"quads", true}}}} << true;
    QTest::newRow("preset alone") << ValueMap{{"selectedPreset", "legs"}} << true;
    // The custom preset with no group counts as nothing entered.
    QTest::newRow("custom preset, no group") << ValueMap{{"selectedPreset", "custom"}} << false;
    QTest::newRow("exercise alone") << ValueMap{{"exercises", corvane::ValueList{Exercise{"1", "Squat", {}}.toMap()}}}
                                    << true;
    QTest::newRow("nothing entered") << ValueMap{} << false;
  }
  void newWorkoutRightAfterTheStart() {
    QFETCH(ValueMap, draft);
    QFETCH(bool, asked);
    // The engine does not exist yet. Preferences say a workout "previous-run" of this user is in
    // progress, and its content comes from the cloud draft.
    SignedInWorld world(SignedInWorld::Engine::NotYet);
    // Every draft gets the same three empty phases, so only the row's fields decide whether it is
    // worth keeping.
    draft.insert("phases", corvane::ValueList{PhaseChronometre{"warmup", {}, {}}.toFirestoreMap(),
                                              PhaseChronometre{"training", {}, {}}.toFirestoreMap(),
                                              PhaseChronometre{"cardio", {}, {}}.toFirestoreMap()});
    world.env.setCloudDraft(world.uid, draft);
    world.env.preferences().setValues({{"seance_in_progress", true},
                                       {"current_seance_id", "previous-run"},
                                       {"seance_timestamp", Clock::now().millisSinceEpoch()},
                                       {"seance_owner_uid", world.uid}});

    int questions = 0;
    DialogService::instance().setAnswerer([&](const DialogService::Request&) {
      ++questions;
      return false;
    });
    auto page = loadedPage();
    await(page->_startNewSeance());  // the engine is made by this press
    DialogService::instance().setAnswerer(nullptr);

    QCOMPARE(questions, asked ? 1 : 0);
    const SeanceProvider* seance = world.scope.lookup<SeanceProvider>();
    // Declining keeps the restored id; with no question the reset gives a new one.
    QCOMPARE(*seance->seanceId() == "previous-run", asked);
    QCOMPARE(AppRouter::router()->location(), asked ? QString("/home") : QString("/seance"));
    if (asked) QVERIFY(seance->holdsEnteredContent());
  }

  void leavingWhileTheDialogIsOpenDoesNothing() {
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    await(seance->startPhase(1));
    await(seance->setSeanceInProgress(true));
    const QString before = *seance->seanceId();

    QSignalSpy asked(&DialogService::instance(), &DialogService::confirmRequested);
    auto page = loadedPage();
    // Goes through the button, so the operation runs detached while the test continues.
    page->startNewSeance();
    QTRY_COMPARE(asked.count(), 1);
    // The page is destroyed while the confirmation is still waiting.
    page.reset();  // the screen goes while the dialog is shown
    // Confirms with the request id carried as the signal's first argument.
    DialogService::instance().answer(asked[0][0].toInt(), true);
    // Lets the coroutine resume; with its QPointer now null, it returns before resetting or
    // navigating.
    corvane::testing::drainEvents();
    QCOMPARE(*seance->seanceId(), before);
    QCOMPARE(AppRouter::router()->location(), QString("/home"));
  }

  void editButtonGoesToTheEditor() {
    SignedInWorld world;
    auto page = loadedPage();
    page->editSeances();
    QCOMPARE(AppRouter::router()->location(), QString("/edit-seance"));
    QCOMPARE(shownPage(), QUrl("qrc:/qt/qml/Vorbel/editor/EditSeancePage.qml"));
    // The editor replaces the home screen instead of being stacked on it.
    QCOMPARE(AppRouter::router()->shellNavigator()->depth(), 1);  // in place of the home screen
  }
};

// The tests need no GUI application.
QTEST_GUILESS_MAIN(HomePageTest)
#include "tst_home_page.moc"
