// The workout screen's state over the real engine, the cloud plug-ins and a temporary embedded store:
// opening in both modes, the resume offer, leaving, the draft saves, the final save and its failures, the
// phase controls and the texts the sections show.
#include "dialog_service.h"
#include "drain_events.h"
#include "router.h"
#include "seance_page.h"
#include "seance_test_support.h"
#include "tonnage_stats.h"
#include "unit_provider.h"

#include <QQuickItem>
#include <QSignalSpy>

using corvane::Clock;
using corvane::LocalDateTime;
using corvane::Value;
using corvane::ValueMap;
using namespace seance_test;
using namespace std::chrono_literals;

namespace {

// Builds a strength exercise of `sets` sets of 10 reps at `load`. The defaults give 2 × 10 × 20 =
// 400, the total tonnage the save and tonnage tests expect.
Exercise bench(int sets = 2, double load = 20) {
  Exercise e{"2024-03-05 10:00:00.000000", "Bench Press", {}};
  for (int i = 0; i < sets; ++i) e.sets.push_back(ExerciseSet{10, load, false, std::nullopt, std::nullopt, false});
  return e;
}

// Which phase cards are expanded, in their order.
QList<bool> expansions(const SeancePageState& state) {
  // Reads the phase cards in row order, so index 0 is the warm-up, 1 the training and 2 the cardio
  // card.
  QList<bool> list;
  for (const PhaseCard& card : state.phases()->rows()) list << card.expanded;
  return list;
}

// The dialogs the state asks for, answered by the test when it chooses; the short messages it shows.
struct Dialogs {
  // Records every confirmation and short message the service emits while this object lives.
  // Because each connection has `context` as its receiver, Qt drops it when `context` is destroyed
  // with this object.
  Dialogs() {
    // Clears any answerer left set, so confirmations reach `confirmRequested` and wait until the
    // test answers them by id.
    DialogService::instance().setAnswerer(nullptr);
    QObject::connect(
        &DialogService::instance(), &DialogService::confirmRequested, &context,
        [this](int id, const QString& title, const QString&, const QString&, const QString&, bool, bool canDismiss) {
          // Keeps the request id, which `answer` needs later, with the title the tests compare.
          // `dismissible` gets a matching entry at the same index.
          asked.push_back({id, title});
          dismissible.push_back(canDismiss);
        });
    QObject::connect(&DialogService::instance(), &DialogService::messageRequested, &context,
                     [this](const QString& text) { messages << text; });
  }
  // Answers the i-th recorded request through its id. `at` throws if nothing was recorded at that
  // index.
  void answer(int i, bool yes) { DialogService::instance().answer(asked.at(i).first, yes); }
  // On an empty record the index is -1, and `at` throws rather than answering anything.
  void answerLast(bool yes) { answer(static_cast<int>(asked.size()) - 1, yes); }
  // Every confirmation answered with `yes` as soon as it is asked.
  void answerAll(bool yes) {
    // Answers each later request at once through the answerer and records it with id 0, since no
    // later answer by id is needed. These requests get no `dismissible` entry, so the two vectors
    // line up only for requests recorded before this call.
    DialogService::instance().setAnswerer([this, yes](const DialogService::Request& r) {
      asked.push_back({0, r.title});
      return yes;
    });
  }
  // The answerer captures `this`, so it is cleared here before the object goes away.
  ~Dialogs() { DialogService::instance().setAnswerer(nullptr); }

  // Receiver object for the two connections; its lifetime bounds theirs.
  QObject context;
  std::vector<std::pair<int, QString>> asked;
  std::vector<bool> dismissible;  // of the ones the root would show
  QStringList messages;
};

}  // namespace

// Each slot builds its own signed-in world and opens the screen through `open`. Waits go through
// `await` or `QTRY_*` because saves and phase changes finish asynchronously.
class SeancePageTest : public QObject {
  Q_OBJECT

  // The screen as the router shows it at "/seance", opened and done loading.
  std::unique_ptr<SeancePageState> open(bool editing = false) {
    // Routing first makes the shell's top page the "/seance" route with the same editing flag the
    // state is given.
    AppRouter::router()->go("/seance", QVariantMap{{"isEditing", editing}});
    auto state = std::make_unique<SeancePageState>();
    // The mode is set before `attach`, so loading already knows whether to restore a new workout
    // or keep an edited one.
    state->setIsEditing(editing);
    // Replacing `_item` destroys the item of any earlier `open`. The new item stays alive after
    // this returns, so the state stays attached to a page.
    _item = std::make_unique<QQuickItem>();
    AppRouter::router()->shellNavigator()->top()->attach(_item.get());
    state->attach(_item.get());
    // Waits up to 10 s for loading to end. `qFail` records the failure, but the state is still
    // returned and the test goes on.
    if (!QTest::qWaitFor([&] { return !state->isLoading(); }, 10000))
      QTest::qFail("the screen never opened", __FILE__, __LINE__);
    corvane::testing::drainEvents();  // the step after the first frame
    return state;
  }
  // Reads the workout document `users/<uid>/seances/<id>` from the embedded store and waits for
  // the snapshot.
  static corvane::DocumentSnapshot saved(const QString& uid, const QString& id) {
    return await(corvane::DocumentStore::instance().doc("users/" + uid + "/seances/" + id).get());
  }

  // The page item of the latest opened state. It lives on in the test object after the state
  // itself is gone.
  std::unique_ptr<QQuickItem> _item;

 private slots:
  // Loads the English catalogue, so the titles and messages compared below are the English texts.
  void initTestCase() { AppLocalizations::load(nullptr, QLocale("en")); }

  // ---- opening ----

  void openingStartsOrRestores_data() {
    QTest::addColumn<int>("markerAgeHours");  // -1: no marker
    QTest::addColumn<bool>("resets");
    // With no marker, or with a marker 25 hours old, opening starts a new workout. A 2-hour-old
    // marker restores the one in progress.
    QTest::newRow("no workout in progress") << -1 << true;
    QTest::newRow("marker of 25 hours") << 25 << true;
    QTest::newRow("workout in progress") << 2 << false;
  }
  void openingStartsOrRestores() {
    QFETCH(int, markerAgeHours);
    QFETCH(bool, resets);
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    // A workout with a running training phase and an exercise form left open.
    await(seance->resetSeance("en"));
    // The identifier before opening, compared afterwards to tell a reset from a restore.
    const QString oldId = seance->seanceId().value_or("");
    await(seance->startPhase(1));
    await(seance->addExercise(bench()));
    seance->startAddingExercise();
    // Clearing the flag alone is not enough: the draft is saved again so the stored copy also has
    // no marker.
    if (markerAgeHours < 0) await(seance->setSeanceInProgress(false));
    if (markerAgeHours < 0) await(seance->saveDraftToAllStorages());
    // The clock moves on by the marker's age. `max` keeps the -1 row from moving it back.
    Clock::advance(std::chrono::hours(std::max(markerAgeHours, 0)));

    auto state = open();
    QCOMPARE(seance->seanceId().value_or("") != oldId, resets);
    // In every row a workout is in progress after opening, whether new or restored.
    QVERIFY(await(seance->isSeanceInProgress()));
    QCOMPARE(seance->exercises().size(), resets ? 0u : 1u);
    // A restored workout opens with the training card expanded, the phase that was running.
    QCOMPARE(expansions(*state), resets ? QList<bool>({false, false, false}) : QList<bool>({false, true, false}));
    // A reset clears the open-form flag, so only the restored workout offers to resume the form.
    QCOMPARE(dialogs.asked.size(), resets ? 0u : 1u);
    if (!resets) QCOMPARE(dialogs.asked[0].second, QString("Resume Adding Exercise?"));
  }

  void editModeNeverResetsSavesOrOffers() {
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    await(corvane::DocumentStore::instance()
              .doc("users/" + world.uid + "/seances/old")
              .set({{"date", at(1, 18).toTimestamp()}, {"type", "legs"}, {"poids", "80"}, {"notes", "kept"}}));
    // Loads the stored document as the workout being edited, before the screen opens in edit mode.
    QVERIFY(await(seance->loadSeanceFromFirestore("old")));
    // The form flag is set, yet in edit mode nothing is offered.
    seance->startAddingExercise();
    // Removes the local draft, so the final check shows whether leaving wrote a new one.
    world.env.preferences().remove("draft_seance");

    auto state = open(true);
    QCOMPARE(seance->seanceId().value_or(""), QString("old"));
    QCOMPARE(seance->notesController()->text(), QString("kept"));
    QVERIFY(dialogs.asked.empty());
    seance->notesController()->setText("changed");
    // These two calls write a draft in a new workout (see the leaving tests), but here they must
    // write nothing.
    state->inputChanged();
    state->didPop();
    corvane::testing::drainEvents();
    QVERIFY(!world.env.localDraft());
  }

  // ---- the resume offer ----

  void resumeOfferShowsOnceAndNoClearsTheFlag() {
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    await(seance->resetSeance("en"));
    auto state = open();
    // Opening just after a reset offers nothing, because the reset cleared the form flag.
    QVERIFY(dialogs.asked.empty());

    // Back from a page above while the form is open: one offer, however often it is asked.
    seance->startAddingExercise();
    // The tonnage page goes on top, so the shell holds two pages.
    state->showTonnage();
    QCOMPARE(AppRouter::router()->shellNavigator()->depth(), 2);
    // Coming back to the screen with the form flag set triggers the offer.
    QVERIFY(AppRouter::router()->pop());
    QTRY_COMPARE(dialogs.asked.size(), 1u);
    QVERIFY(!dialogs.dismissible[0]);  // answered by its buttons only
    // Neither a second return nor a direct check adds another offer while the first is still
    // unanswered.
    state->didPopNext();
    await(state->_checkAndShowResumeExerciseDialog(seance));
    corvane::testing::drainEvents();
    QCOMPARE(dialogs.asked.size(), 1u);

    // "No" clears the form flag, so a later return offers nothing.
    dialogs.answer(0, false);
    QTRY_VERIFY(!seance->isAddingExercise());
    state->didPopNext();
    corvane::testing::drainEvents();
    QCOMPARE(dialogs.asked.size(), 1u);
  }

  void resumeOfferWaitsWhileAPageIsAbove() {
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    await(seance->resetSeance("en"));
    auto state = open();
    // With the tonnage page above, a check asks nothing even though the form flag is set.
    state->showTonnage();
    seance->startAddingExercise();
    await(state->_checkAndShowResumeExerciseDialog(seance));
    QVERIFY(dialogs.asked.empty());
    // Adding an exercise pushes its screen above the tonnage page.
    state->addExercise();
    // Three pages: the screen, the tonnage page and the add-exercise screen.
    QCOMPARE(AppRouter::router()->shellNavigator()->depth(), 3);
  }

  // ---- leaving and the draft saves ----

  void leavingByAPopSavesTheDraft() {
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    // The screen pushed above the home screen, as a page of its own.
    seance->notesController()->setText("typed, not yet saved");
    // Typing alone writes no draft. The pop does, asynchronously, hence the `QTRY_VERIFY`.
    QVERIFY(!world.env.localDraft().value_or("").contains("typed, not yet saved"));
    state->didPop();
    QTRY_VERIFY(world.env.localDraft().value_or("").contains("typed, not yet saved"));
  }

  void everyKeystrokeSavesTheDraft() {
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    // Each keystroke is followed by `inputChanged`. Only the last value, "80,5 kg", must end up in
    // both the local JSON draft and the cloud draft.
    for (const char* text : {"8", "80", "80,5 kg"}) {
      seance->poidsController()->setText(QString::fromUtf8(text));
      state->inputChanged();
    }
    QTRY_VERIFY(world.env.localDraft().value_or("").contains("\"poids\":\"80,5 kg\""));
    QTRY_COMPARE(world.env.cloudDraft(world.uid).data.value("poids").toString(), QString("80,5 kg"));
  }

  // Each field is marked as its text changes; the text itself stays as typed.
  void bodyWeightAndFatMarkWhatDoesNotRead() {
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    seance->masseGrasseController()->setText("abc");
    QVERIFY(state->masseGrasseUnreadable());
    QVERIFY(!state->poidsUnreadable());
    QSignalSpy poidsMarks(state.get(), &SeancePageState::poidsUnreadableChanged);
    // A decimal comma or a dot reads; a unit suffix or a thousands grouping is marked; empty text
    // is not marked.
    for (const auto& [typed, marked] : std::vector<std::pair<QString, bool>>{
             {"81,5", false}, {"81,5 kg", true}, {"1.234,5", true}, {"81.5", false}, {"", false}}) {
      seance->poidsController()->setText(typed);
      QVERIFY2(state->poidsUnreadable() == marked, qPrintable(typed));
      QCOMPARE(seance->poidsController()->text(), typed);
    }
    // The mark goes on at "81,5 kg", stays on for "1.234,5", goes off at "81.5" and stays off for
    // "".
    QCOMPARE(poidsMarks.size(), 2);  // on and off once: a change of text alone signals nothing
    seance->masseGrasseController()->setText("15,2");
    QVERIFY(!state->masseGrasseUnreadable());
  }

  void hasDataToSave_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("expected");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("preset") << "preset" << true;
    QTest::newRow("exercise") << "exercise" << true;
    QTest::newRow("cardio") << "cardio" << true;
    QTest::newRow("phase") << "phase" << true;
    QTest::newRow("body weight") << "poids" << true;
    QTest::newRow("body fat") << "masseGrasse" << true;
    QTest::newRow("notes") << "notes" << true;
    // Selecting a muscle group alone does not count as data to save.
    QTest::newRow("muscle group alone") << "muscle" << false;
  }
  void hasDataToSave() {
    QFETCH(QString, what);
    QFETCH(bool, expected);
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    if (what == "preset") seance->updateSelectedPreset(QString("legs"));
    if (what == "exercise") await(seance->addExercise(bench()));
    if (what == "cardio") await(seance->addCardioExercise(CardioExercise{"c", "Rowing", 10, std::nullopt}));
    if (what == "phase") await(seance->startPhase(2));
    if (what == "poids") seance->poidsController()->setText("x");
    if (what == "masseGrasse") seance->masseGrasseController()->setText("x");
    if (what == "notes") seance->notesController()->setText("x");
    if (what == "muscle") seance->toggleMuscleGroup("abs");
    // The check itself sees the change at once, whatever the kind.
    QCOMPARE(state->_hasDataToSave(*seance), expected);
    // Text alone shows the button at the next rebuild, not at the keystroke.
    state->bodyScrolled();
    QCOMPARE(state->hasDataToSaveShown(), expected);
  }

  // ---- the final save ----

  void saveWritesTheDocumentAndStartsTheNextWorkout() {
    // Saves a legs workout with a finished warm-up and a running training phase, then checks the
    // stored document and the fresh workout that follows.
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    auto state = open();
    state->choosePreset(4);  // legs
    // Warm-up from 10:00 to 10:10; training starts at 10:10 and is still running 30 minutes later
    // at the save.
    await(seance->startPhase(0));
    Clock::advance(10min);
    await(seance->startPhase(1));  // the warm-up completes
    Clock::advance(30min);
    await(seance->addExercise(bench()));
    seance->poidsController()->setText("quatre-vingts");  // kept as typed
    seance->masseGrasseController()->setText("15.5");
    // Kept because the save moves the provider to a new identifier.
    const QString id = seance->seanceId().value_or("");

    // Answers the confirmation at once, so awaiting the save completes without a manual answer.
    dialogs.answerAll(true);
    await(state->_confirmSaveAndClose(seance));
    QCOMPARE(dialogs.asked.back().second, QString("Confirmation"));

    const corvane::DocumentSnapshot doc = saved(world.uid, id);
    QVERIFY(doc.exists);
    QCOMPARE(doc.data.value("type").toString(), QString("legs"));
    QCOMPARE(doc.data.value("poids").toString(), QString("quatre-vingts"));
    QCOMPARE(doc.data.value("masseGrasse").toString(), QString("15.5"));
    QCOMPARE(doc.data.value("utilisateur").toString(), QString("ana@example.com"));
    // 2 sets × 10 reps × 20 from `bench()` = 400.
    QCOMPARE(doc.data.value("totalTonnage").toDouble(), 400.0);
    // The running training phase ended at the save.
    const Value& training = doc.data.value("phases").toList().at(1);
    // 30 × 60 = 1800 seconds, from the training start at 10:10 to the save at 10:40.
    QCOMPARE(training.toMap().value("duration").toInt(), 30 * 60);
    // The warning comes first because the training phase had no end time. The success message
    // follows.
    QCOMPARE(dialogs.messages, QStringList({"Warning: Some phases had no end time and were automatically completed.",
                                            "Workout saved successfully"}));
    QCOMPARE(AppRouter::router()->location(), QString("/home"));
    // The next workout is in progress, empty, under a new identifier.
    QVERIFY(seance->seanceId().value_or("") != id);
    QVERIFY(await(seance->isSeanceInProgress()));
    QVERIFY(seance->exercises().empty());
    QVERIFY(seance->poidsController()->text().isEmpty());
    // The fresh workout's draft is already saved locally under its new identifier.
    QVERIFY(world.env.localDraft().value_or("").contains(seance->seanceId().value_or("")));
  }

  void cancelledConfirmationSavesNothing() {
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    auto state = open();
    await(seance->startPhase(0));
    // Refusing the confirmation must leave the document unwritten and the warm-up still running.
    dialogs.answerAll(false);
    await(state->_confirmSaveAndClose(seance));
    QVERIFY(!saved(world.uid, seance->seanceId().value_or("")).exists);
    QVERIFY(seance->phases()[0].isRunning());
  }

  void editSaveMergesIntoTheDocument() {
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    await(corvane::DocumentStore::instance()
              .doc("users/" + world.uid + "/seances/old")
              .set({{"date", at(1, 18).toTimestamp()}, {"type", "legs"}, {"importedFrom", "json_import_tool_v1"}}));
    QVERIFY(await(seance->loadSeanceFromFirestore("old")));
    auto state = open(true);
    seance->notesController()->setText("edited");
    // Edit mode saves without asking; the navigation home is asynchronous.
    state->saveButtonClicked();  // at once, without a confirmation
    QTRY_COMPARE(AppRouter::router()->location(), QString("/home"));
    QVERIFY(dialogs.asked.empty());
    const corvane::DocumentSnapshot doc = saved(world.uid, "old");
    QCOMPARE(doc.data.value("notes").toString(), QString("edited"));
    QCOMPARE(doc.data.value("importedFrom").toString(), QString("json_import_tool_v1"));
  }

  void failedSaveLosesNothing_data() {
    QTest::addColumn<bool>("signedOut");
    QTest::newRow("signed out") << true;
    QTest::newRow("store unavailable") << false;
  }
  void failedSaveLosesNothing() {
    QFETCH(bool, signedOut);
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    auto state = open();
    await(seance->addExercise(bench()));
    await(seance->startPhase(0));
    seance->notesController()->setText("keep me");
    const QString id = seance->seanceId().value_or("");
    // Either no user is signed in, or the cloud is stopped so the write fails.
    if (signedOut)
      world.env.signOut();
    else
      world.env.cloud().stop();

    // Calls the save directly, past the confirmation.
    await(state->_saveSeance(seance));
    QCOMPARE(dialogs.messages.last().startsWith(signedOut ? "Login to save" : "Error: "), true);
    // Nothing is reset on failure: same identifier, exercise, notes and route.
    QCOMPARE(seance->seanceId().value_or(""), id);
    QCOMPARE(seance->exercises().size(), 1u);
    QCOMPARE(seance->notesController()->text(), QString("keep me"));
    QCOMPARE(AppRouter::router()->location(), QString("/seance"));
    // Signed out, the running phase keeps running; a failed write leaves it ended.
    QCOMPARE(seance->phases()[0].isRunning(), signedOut);
    if (!signedOut) {
      // The cloud restarts only so the store can be read, to show nothing was written.
      world.env.cloud().start();
      QVERIFY(!saved(world.uid, id).exists);
    }
    QVERIFY(await(seance->isSeanceInProgress()));
  }

  // ---- phase controls ----

  // Each tick while a phase runs moves the times on show: the total and the running phase's card alone.
  void eachTickMovesTheRunningTimes() {
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    await(seance->startPhase(1));
    // Spies on the total-time text and the phase model's row changes, counted after a single tick.
    QSignalSpy total(state.get(), &SeancePageState::totalDurationTextChanged);
    QSignalSpy cards(state->phases(), &QAbstractItemModel::dataChanged);
    // The clock moves 5 s and one tick is forced, so exactly one change of each kind is expected.
    Clock::advance(5s);
    SeanceProviderTestAccess::tick(*seance);
    QCOMPARE(total.count(), 1);
    QCOMPARE(state->totalDurationText(), QString("00:00:05"));
    QCOMPARE(cards.count(), 1);
    // The first argument of `dataChanged` is the top-left index; row 1 is the running training
    // card.
    QCOMPARE(cards[0][0].value<QModelIndex>().row(), 1);
    QVERIFY2(state->phases()->at(1).elapsedText.contains("00:00:05"), qPrintable(state->phases()->at(1).elapsedText));
  }

  void finishingExpandsTheNextCardOnlyAfterTheWarmUp_data() {
    QTest::addColumn<int>("phase");
    QTest::addColumn<QList<bool>>("expanded");
    // Finishing the warm-up collapses it and expands training. Finishing training or cardio only
    // collapses its own card.
    QTest::newRow("warm-up") << 0 << QList<bool>{false, true, false};
    QTest::newRow("training") << 1 << QList<bool>{false, false, false};
    QTest::newRow("cardio") << 2 << QList<bool>{false, false, false};
  }
  void finishingExpandsTheNextCardOnlyAfterTheWarmUp() {
    QFETCH(int, phase);
    QFETCH(QList<bool>, expanded);
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    // The card is expanded before starting, so each row shows whether finishing collapses it.
    state->setPhaseExpanded(phase, true);
    state->startPhase(phase);
    QTRY_VERIFY(seance->phases()[phase].isRunning());
    PhaseCard shown = state->phases()->at(phase);
    QVERIFY(shown.started && shown.running && !shown.completed);
    // 65 seconds is shown as "00:01:05". The start shows as 10:00, the clock's time of day.
    Clock::advance(65s);
    state->finishPhase(phase);
    QTRY_VERIFY(!seance->phases()[phase].isRunning());
    QCOMPARE(expansions(*state), expanded);
    shown = state->phases()->at(phase);
    QVERIFY(shown.started && !shown.running && shown.completed);
    QCOMPARE(shown.durationText, QString("Duration: 00:01:05"));
    QCOMPARE(shown.startText, QString("10:00"));
  }

  void resetAsksFirst() {
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    auto state = open();
    await(seance->startPhase(0));
    await(seance->stopPhase(0));
    // A refused confirmation leaves the phase started; an accepted one clears it.
    dialogs.answerAll(false);
    await(state->_resetPhase(0));
    QVERIFY(seance->phases()[0].isStarted());
    dialogs.answerAll(true);
    await(state->_resetPhase(0));
    QVERIFY(!seance->phases()[0].isStarted());
    QCOMPARE(dialogs.asked.back().second, QString("Confirm Reset"));
  }

  void editedTimesFallOnTheWorkoutDay() {
    SignedInWorld world;
    Dialogs dialogs;
    SeanceProvider* seance = world.seance;
    await(corvane::DocumentStore::instance()
              .doc("users/" + world.uid + "/seances/old")
              .set({{"date", at(1, 18).toTimestamp()}, {"type", "legs"}}));
    QVERIFY(await(seance->loadSeanceFromFirestore("old")));
    auto state = open(true);
    // The workout day is day 1 at 18:00, but an unset start time proposes the current time of day.
    QCOMPARE(state->initialTime(1, true), QTime(10, 0));  // unset: the time of day now

    // 18:05 falls on the workout's day 1, not on today.
    await(state->_selectTime(1, true, 18, 5));
    QCOMPARE(*seance->phases()[1].startTime, at(1, 18, 5));
    // An end at 18:00 is before the 18:05 start, so it is refused with a message and the end stays
    // unset.
    await(state->_selectTime(1, false, 18, 0));  // before the start: refused
    QCOMPARE(dialogs.messages.last(), QString("End Time: cannot be before Start Time:"));
    QVERIFY(!seance->phases()[1].endTime);
    await(state->_selectTime(1, false, 19, 30));
    QCOMPARE(*seance->phases()[1].endTime, at(1, 19, 30));
    // Moving the start to 20:00, after the 19:30 end, clears the end.
    await(state->_selectTime(1, true, 20, 0));  // a start after the end clears the end
    QVERIFY(!seance->phases()[1].endTime);
  }

  void pickingADaySetsItsMidnight() {
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    // A new workout is dated now: day 5 at 10:00.
    QCOMPARE(seance->seanceDate(), at(5, 10));
    state->selectDate(QDate(2024, 3, 5));
    // Picking the same day moves the date to its midnight, dropping the 10:00.
    QTRY_COMPARE(seance->seanceDate(), at(5, 0));
    // The 2024 leap day, shown in the English order month/day/year.
    state->selectDate(QDate(2024, 2, 29));
    QTRY_COMPARE(seance->seanceDate(), *LocalDateTime::fromLocal(2024, 2, 29));
    QCOMPARE(state->dateText(), QString("2/29/2024"));
  }

  void muscleSwitchSavesTwice() {
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    // Preset row 4 is legs, and the state reports the same index.
    state->choosePreset(4);
    QCOMPARE(seance->selectedPreset().value_or(""), QString("legs"));
    QCOMPARE(state->selectedPresetIndex(), 4);
    // Awaiting one more save lets the saves started earlier end, so clearing the log here leaves
    // only the toggle's saves to count.
    await(seance->saveDraftToAllStorages());  // the saves started before have ended: they are not counted
    TraceLog::clear();
    // Toggling a group switches the preset to "custom" and leads to two local draft saves.
    state->toggleMuscleGroup("chest");
    QTRY_COMPARE(TraceLog::count("Draft saved to SharedPreferences."), 2);
    QCOMPARE(seance->selectedPreset().value_or(""), QString("custom"));
    const std::vector<GroupRow>& groups = state->muscleGroups()->rows();
    const auto chest = std::find_if(groups.begin(), groups.end(), [](const GroupRow& g) { return g.key == "chest"; });
    QVERIFY(chest != groups.end() && chest->selected);
  }

  // ---- texts ----

  void formatting_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("duration");
    // Hours are not wrapped at 24 and grow past two digits at 100. Zero shows as all zeros.
    QTest::newRow("45 minutes") << qint64(45 * 60) << "00:45:00";
    QTest::newRow("25:03:07") << qint64(25 * 3600 + 3 * 60 + 7) << "25:03:07";
    QTest::newRow("100 hours") << qint64(100 * 3600) << "100:00:00";
    QTest::newRow("zero") << qint64(0) << "00:00:00";
  }
  void formatting() {
    QFETCH(qint64, seconds);
    QFETCH(QString, duration);
    // Adding 999 ms shows that the fraction of a second is dropped, not rounded up.
    QCOMPARE(SeancePageState::_formatDuration(std::chrono::seconds(seconds) + 999ms), duration);
  }

  void timesAndDatesByLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    // English and French pad the hour to two digits, Spanish does not. The dates follow each
    // language's day and month order.
    QTest::newRow("en") << "en"
                        << "08:05"
                        << "3/5/2024";
    QTest::newRow("fr") << "fr"
                        << "08:05"
                        << "05/03/2024";
    QTest::newRow("es") << "es"
                        << "8:05"
                        << "5/3/2024";
  }
  void timesAndDatesByLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, time);
    QFETCH(QString, date);
    // 08:05:59 shows as 08:05: the seconds are dropped, not rounded.
    QCOMPARE(SeancePageState::_formatTime(at(5, 8, 5, 59), language), time);
    QCOMPARE(SeancePageState::_formatTime(std::nullopt, language), QString("--:--"));
    // 23:59 still shows day 5, so the date is the local calendar day.
    QCOMPARE(SeancePageState::_formatDate(at(5, 23, 59), language), date);
  }

  void tonnageIsShownAsStoredOnTheScreenAndTheTonnagePage_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("page");
    QTest::newRow("kg") << "kg"
                        << "Tonnage: 400.0 kg"
                        << "400.0 kg";
    QTest::newRow("lbs") << "lbs"
                         << "Tonnage: 400.0 lbs"
                         << "400.0 lbs";
  }
  void tonnageIsShownAsStoredOnTheScreenAndTheTonnagePage() {
    QFETCH(QString, unit);
    QFETCH(QString, card);
    QFETCH(QString, page);
    SignedInWorld world;
    SeanceProvider* seance = world.seance;
    auto state = open();
    TonnageStats stats;
    // Before any exercise, the page shows a zero total in kg and no lines.
    QCOMPARE(stats.totalText(), QString("0.0 kg"));
    QCOMPARE(stats.lines()->size(), 0);
    world.scope.lookup<UnitProvider>()->setUnit(unit);
    await(seance->addExercise(bench()));
    // A cardio entry of 45 shows as 45 minutes, "00:45:00". It goes to the cardio cards, not the
    // exercise cards.
    await(seance->addCardioExercise(CardioExercise{"c", "Rowing", 45, std::nullopt}));
    QCOMPARE(state->exerciseCards()->size(), 1);
    const ExerciseCard shown = state->exerciseCards()->at(0);
    QCOMPARE(shown.setCountText, QString("2 set(s)"));
    // 400.0 in both rows: only the unit label changes, the stored number is not converted.
    QCOMPARE(shown.tonnageText, card);
    QCOMPARE(state->cardioCards()->at(0).durationText, QString("Duration: 00:45:00"));
    QCOMPARE(stats.totalText(), page);
    QCOMPARE(stats.lines()->at(0).setsText, QString("2 sets"));

    // A unit chosen in the settings while the workout is open renames its tonnages at once.
    const QString other = unit == "kg" ? "lbs" : "kg";
    // Switching the unit renames the card and the page at once, still with 400.0.
    world.scope.lookup<UnitProvider>()->setUnit(other);
    QCOMPARE(state->unitLabel(), other);
    QCOMPARE(state->exerciseCards()->at(0).tonnageText, "Tonnage: 400.0 " + other);
    QCOMPARE(stats.totalText(), "400.0 " + other);

    // Deleting the last entries empties the sections.
    Dialogs dialogs;
    // The dialog recorder is created this late, so only the two delete confirmations are recorded.
    // It answers both with "yes".
    dialogs.answerAll(true);
    await(state->_confirmDeleteExercise(0));
    await(state->_confirmDeleteCardio(0));
    QTRY_VERIFY(state->exerciseCards()->size() == 0 && state->cardioCards()->size() == 0);
  }
};

// Runs every slot of `SeancePageTest` in its own test application.
QTEST_MAIN(SeancePageTest)
#include "tst_seance_page.moc"
