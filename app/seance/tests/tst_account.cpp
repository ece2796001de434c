// The workout in progress and its account: judged and replaced only once the engine has loaded it, kept
// apart from another account's on the same computer, forgotten with a deleted account; and the final
// save's removal of the cloud draft sent once.
#include "seance_test_support.h"

using corvane::Clock;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using namespace seance_test;

namespace {

ValueList emptyCloudPhases() {
  return {PhaseChronometre{"warmup", {}, {}}.toFirestoreMap(), PhaseChronometre{"training", {}, {}}.toFirestoreMap(),
          PhaseChronometre{"cardio", {}, {}}.toFirestoreMap()};
}

// The account's workout "kept" in progress, as a previous run left it: its cloud draft and its marker.
void storeWorkoutInProgress(Environment& env, const QString& uid, ValueMap draft) {
  draft.insert("phases", emptyCloudPhases());
  env.setCloudDraft(uid, draft);
  env.preferences().setValues({{"seance_in_progress", true},
                               {"current_seance_id", "kept"},
                               {"seance_timestamp", Clock::now().millisSinceEpoch()},
                               {"seance_owner_uid", uid}});
}

}  // namespace

class SeanceAccountTest : public QObject {
  Q_OBJECT

 private slots:
  // Asked at once after the engine is made, the questions wait for its start-up load.
  void judgedOnlyOnceLoaded() {
    Environment env;
    const QString uid = env.signIn();
    storeWorkoutInProgress(env, uid, {{"notes", "sore knee"}});
    auto provider = SeanceProviderTestAccess::make();
    QVERIFY(!SeanceProviderTestAccess::initialLoadFinished(*provider));
    QVERIFY(await(provider->isSeanceInProgressWithContent()));
    QCOMPARE(provider->notesController()->text(), QString("sore knee"));
    QCOMPARE(provider->seanceId(), std::optional<QString>("kept"));
  }

  // A reset asked for during the start-up load is not undone by the load ending after it.
  void resetDuringTheStartUpLoadStays() {
    Environment env;
    const QString uid = env.signIn();
    storeWorkoutInProgress(env, uid, {{"notes", "sore knee"}});
    auto provider = SeanceProviderTestAccess::make();
    await(provider->resetSeance("en"));
    QCOMPARE(provider->notesController()->text(), QString());
    QVERIFY(*provider->seanceId() != "kept");
    QCOMPARE(env.cloudDraft(uid).data.value("notes"), Value(""));
    QCOMPARE(env.cloudDraft(uid).data.value("seanceId"), Value(*provider->seanceId()));
  }

  // B enters a workout and signs out; C signs in on the same computer, in the same run or after a restart.
  void anotherAccountStartsOnAnEmptyWorkout_data() {
    QTest::addColumn<bool>("restarted");
    QTest::newRow("same run") << false;
    QTest::newRow("after a restart") << true;
  }
  void anotherAccountStartsOnAnEmptyWorkout() {
    QFETCH(bool, restarted);
    Environment env;
    const QString b = env.signIn("b@example.com");
    auto provider = startedProvider();
    await(provider->resetSeance("en"));
    const QString bWorkout = *provider->seanceId();
    provider->updateSelectedPreset(QString("legs"));
    provider->notesController()->setText("B's notes");
    await(provider->addExercise({"1", "Squat", {}}));
    env.signOut();
    if (restarted) provider.reset();

    const QString c = env.signIn("c@example.com");
    if (restarted) provider = startedProvider();
    QVERIFY(!await(provider->isSeanceInProgress()));
    QVERIFY(!provider->holdsEnteredContent());
    QCOMPARE(provider->notesController()->text(), QString());
    QVERIFY(provider->exercises().empty());
    QVERIFY(!provider->selectedPreset());
    QVERIFY(*provider->seanceId() != bWorkout);

    // C's saves carry nothing of B's, and leave B's local draft as it was.
    await(provider->saveDraftToAllStorages());
    const ValueMap cDraft = env.cloudDraft(c).data;
    QCOMPARE(cDraft.value("notes"), Value(""));
    QVERIFY(cDraft.value("selectedPreset").isNull());
    QCOMPARE(cDraft.value("exercises"), Value(ValueList{}));
    QVERIFY(cDraft.value("seanceId") != Value(bWorkout));
    QVERIFY(env.localDraft()->contains("B's notes"));
    QCOMPARE(env.preferences().getString("seance_owner_uid"), std::optional<QString>(b));

    // C's own workout takes the local slot.
    await(provider->resetSeance("en"));
    QCOMPARE(env.preferences().getString("seance_owner_uid"), std::optional<QString>(c));
    QVERIFY(!env.localDraft()->contains("B's notes"));
    QCOMPARE(env.preferences().getString("current_seance_id"), provider->seanceId());
    QVERIFY(await(provider->isSeanceInProgress()));

    // B back on this computer finds its workout in its cloud draft.
    env.signOut();
    await(corvane::AuthClient::instance().signInWithEmailAndPassword("b@example.com", "secret1"));
    await(provider->whenLoaded());
    QCOMPARE(provider->notesController()->text(), QString("B's notes"));
    QCOMPARE(env.cloudDraft(b).data.value("notes"), Value("B's notes"));
  }

  void deletingTheAccountForgetsItsWorkout() {
    Environment env;
    const QString uid = env.signIn();
    auto provider = startedProvider();
    await(provider->resetSeance("en"));
    provider->notesController()->setText("sore knee");
    await(provider->saveDraftToAllStorages());
    await(provider->forgetAccount("someone-else"));
    QVERIFY(env.localDraft());

    await(provider->forgetAccount(uid));
    for (const char* key :
         {"draft_seance", "seance_in_progress", "current_seance_id", "seance_timestamp", "seance_owner_uid"})
      QVERIFY2(!env.preferences().containsKey(key), key);
    QCOMPARE(provider->notesController()->text(), QString());
    QVERIFY(!provider->holdsEnteredContent());
  }

  // The workout screen's final save ends the workout (both drafts removed) and then starts the next one,
  // whose reset removes the drafts again: the cloud draft is removed once, and then holds the new workout.
  void finalSaveRemovesTheCloudDraftOnce() {
    Environment env;
    const QString uid = env.signIn();
    auto provider = startedProvider();
    await(provider->resetSeance("en"));
    provider->toggleMuscleGroup("chest");  // its save is not awaited
    await(provider->addExercise({"1", "Squat", {}}));
    TraceLog::clear();
    await(provider->setSeanceInProgress(false));
    await(provider->resetSeance("en"));
    QCOMPARE(TraceLog::count("Firestore draft cleared."), 1);
    const ValueMap draft = env.cloudDraft(uid).data;
    QCOMPARE(draft.value("seanceId"), Value(*provider->seanceId()));
    QCOMPARE(draft.value("exercises"), Value(ValueList{}));
  }
};

QTEST_GUILESS_MAIN(SeanceAccountTest)
#include "tst_account.moc"
