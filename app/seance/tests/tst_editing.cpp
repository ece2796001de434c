// The engine's editing: phases and their total, the ticker, muscle groups and presets, the catalogue and
// its English fallback, and the list operations' index rules.
#include "built_assets.h"
#include "muscle_groups.h"
#include "seance_test_support.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using corvane::Clock;
using corvane::Micros;
using namespace seance_test;
using namespace std::chrono_literals;

// Drives a started SeanceProvider through its editing operations and checks the results: phase
// times and their total, the ticker, muscle groups and presets, catalogue loading with its English
// fallback, and how list operations treat indexes. Each test first builds an Environment and then
// a provider from startedProvider. Operations are coroutine tasks that await runs to completion.
// EngineSignals records which change notifications fire, and fired() gives them as a sorted list.
// Time moves only through Clock::advance, so every duration the tests compare is exact. The
// metatype declaration lets an optional preset name be a data-table column.
Q_DECLARE_METATYPE(std::optional<QString>)

class SeanceEditingTest : public QObject {
  Q_OBJECT

  static void tick(SeanceProvider& provider) { SeanceProviderTestAccess::tick(provider); }
  static bool timersRunning(const SeanceProvider& provider) {
    return SeanceProviderTestAccess::timersRunning(provider);
  }
  // Keeps the order in which muscleGroupStates iterates, so comparing with an expected list checks
  // the order as well as the members.
  static QStringList groupsOn(const SeanceProvider& provider) {
    QStringList on;
    for (const auto& [group, state] : provider.muscleGroupStates())
      if (state) on << group;
    return on;
  }

 private slots:
  // With false the provider starts with no catalogue, so predefinedExercises stays empty, yet the
  // timers still run and a seance id of 36 characters is assigned.
  void startsTimersAfterAnEmptyLoad() {
    Environment env;
    auto provider = startedProvider(false);
    QVERIFY(timersRunning(*provider));
    QVERIFY(provider->seanceId());
    QCOMPARE(provider->seanceId()->size(), 36);
    QVERIFY(provider->predefinedExercises().empty());
  }

  // Trace: warm-up runs for 10 minutes and training for 5. Restarting warm-up throws away its
  // first 10 minutes, so after one more minute the total is 5 + 1 = 6 minutes, not 16. The phases
  // reference is taken once and read after later operations, which relies on the phase list
  // staying in place.
  void startingAPhaseEndsTheRunningOneAndRestartsFresh() {
    Environment env;
    auto provider = startedProvider();
    await(provider->startPhase(0));
    Clock::advance(10min);
    await(provider->startPhase(1));
    const auto& phases = provider->phases();
    QCOMPARE(phases[0].endTime, Clock::now());
    QVERIFY(phases[1].isRunning());

    Clock::advance(5min);
    await(provider->startPhase(0));  // begins warm-up afresh and ends training
    QCOMPARE(phases[0].startTime, Clock::now());
    QVERIFY(!phases[0].endTime);
    QCOMPARE(*phases[1].duration(), Micros(5min));
    Clock::advance(1min);
    tick(*provider);
    QCOMPARE(provider->totalDuration(), Micros(6min));  // 5 of training, 1 of the new warm-up run
  }

  // Stopping the running phase 0 after 90 s moves currentStep to 1. Stopping it again, or stopping
  // the never-started phase 2, must leave the recorded 90 s unchanged even though a minute has
  // passed.
  void stoppingOnlyActsOnARunningPhase() {
    Environment env;
    auto provider = startedProvider();
    await(provider->startPhase(0));
    Clock::advance(90s);
    await(provider->stopPhase(0));
    QCOMPARE(provider->currentStep(), 1);
    QCOMPARE(provider->totalDuration(), Micros(90s));
    const QString draft = *env.localDraft();

    EngineSignals notified(*provider);
    Clock::advance(1min);
    await(provider->stopPhase(0));
    await(provider->stopPhase(2));
    QCOMPARE(notified.fired(), QStringList());
    QCOMPARE(*env.localDraft(), draft);  // nothing saved either
    QCOMPARE(*provider->phases()[0].duration(), Micros(90s));
  }

  // Phase 0 lasts 10 minutes and phase 1 lasts 20, so the total is 30 minutes. It stays 30 across
  // ticks while the clock moves, because both phases have ended. Running phase 2 for 2 more
  // minutes brings it to 32.
  void totalCountsEndedPhasesAndRunningOnesUpToNow() {
    Environment env;
    auto provider = startedProvider();
    await(provider->updatePhaseStartTime(0, at(5, 9, 0)));
    await(provider->updatePhaseEndTime(0, at(5, 9, 10)));
    await(provider->updatePhaseStartTime(1, at(5, 9, 10)));
    await(provider->updatePhaseEndTime(1, at(5, 9, 30)));
    for (int i = 0; i < 3; ++i) {
      Clock::advance(1s);
      tick(*provider);
      QCOMPARE(provider->totalDuration(), Micros(30min));
    }
    await(provider->startPhase(2));
    Clock::advance(2min);
    // The tick tells only what shows a time.
    QSignalSpy timed(provider.get(), &SeanceProvider::timesChanged);
    EngineSignals notified(*provider);
    tick(*provider);
    QCOMPARE(timed.count(), 1);
    QCOMPARE(notified.fired(), QStringList{"times"});
    QCOMPARE(provider->totalDuration(), Micros(32min));
  }

  // No phase has started, so a tick has no running time to show and emits nothing.
  void tickerIsSilentWithoutAStartedPhase() {
    Environment env;
    auto provider = startedProvider();
    QSignalSpy timed(provider.get(), &SeanceProvider::timesChanged);
    tick(*provider);
    QCOMPARE(timed.count(), 0);
  }

  // phase is a reference into the phase list, read after each edit. The edits trace the end-time
  // rules: an end before the start is ignored, and an end equal to the start gives a zero
  // duration.
  void editingPhaseTimes() {
    Environment env;
    auto provider = startedProvider();
    const auto& phase = provider->phases()[1];
    await(provider->updatePhaseStartTime(1, at(5, 9, 0)));
    await(provider->updatePhaseEndTime(1, at(5, 8, 59, 59)));  // before the start: ignored
    QVERIFY(!phase.endTime);
    await(provider->updatePhaseEndTime(1, at(5, 9, 0)));  // the start itself: duration zero
    QCOMPARE(*phase.duration(), Micros::zero());
    await(provider->updatePhaseStartTime(1, at(5, 9, 0)));  // an equal end stays
    QVERIFY(phase.endTime);
    // Moving the start past the existing end drops that end, so the phase runs again and the total
    // is the time elapsed since the new start.
    await(provider->updatePhaseStartTime(1, at(5, 9, 30)));  // after the end: running from the new start
    QVERIFY(phase.isRunning());
    QCOMPARE(provider->totalDuration(), Clock::now() - at(5, 9, 30));
    await(provider->updatePhaseEndTime(2, at(5, 9, 45)));  // an end without start is taken
    QCOMPARE(provider->phases()[2].endTime, at(5, 9, 45));
  }

  // An operation on a phase that does not exist changes nothing: no notification, no save, and the whole
  // state as it was (a recomputed total would show, a phase runs meanwhile).
  void operationsOnAMissingPhaseChangeNothing_data() {
    // fails marks the operations that throw std::out_of_range for a missing index. The two time
    // setters return quietly instead. Both cases must leave everything untouched.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("fails");
    QTest::newRow("start time of phase 3") << "updatePhaseStartTime" << 3 << false;
    QTest::newRow("start time of phase -1") << "updatePhaseStartTime" << -1 << false;
    QTest::newRow("end time of phase 7") << "updatePhaseEndTime" << 7 << false;
    QTest::newRow("end time of phase -1") << "updatePhaseEndTime" << -1 << false;
    QTest::newRow("stop of phase 3") << "stopPhase" << 3 << true;
    QTest::newRow("reset of phase -1") << "resetPhase" << -1 << true;
  }
  void operationsOnAMissingPhaseChangeNothing() {
    QFETCH(QString, operation);
    QFETCH(int, index);
    QFETCH(bool, fails);
    Environment env;
    // The setup fills every part of the state, with an ended phase, a running phase, one exercise
    // and a selected preset, so that any stray change would show in the snapshot.
    auto provider = startedProvider();
    await(provider->updatePhaseStartTime(0, at(5, 9, 0)));
    await(provider->updatePhaseEndTime(0, at(5, 9, 10)));
    await(provider->startPhase(1));
    await(provider->addExercise({"1", "Squat", {{5, 100.0, false, {}, {}, false}}}));
    provider->updateSelectedPreset(QString("legs"));
    // Serializes draftMap(false) without its savedAt entry, so the comparison covers only the
    // workout content.
    const auto state = [&] {
      corvane::ValueMap draft = provider->draftMap(false);
      draft.remove("savedAt");
      return QString::fromUtf8(corvane::toJson(draft));
    };
    const QString before = state();
    const QString saved = *env.localDraft();
    Clock::advance(1min);

    EngineSignals notified(*provider);
    // Each branch hands back the operation's task unawaited, so the throwing rows can put await
    // inside QVERIFY_THROWS_EXCEPTION.
    const auto run = [&]() -> QCoro::Task<> {
      if (operation == "updatePhaseStartTime") return provider->updatePhaseStartTime(index, at(5, 9, 20));
      if (operation == "updatePhaseEndTime") return provider->updatePhaseEndTime(index, at(5, 10, 30));
      if (operation == "stopPhase") return provider->stopPhase(index);
      return provider->resetPhase(index);
    };
    if (fails)
      QVERIFY_THROWS_EXCEPTION(std::out_of_range, await(run()));
    else
      await(run());
    QCOMPARE(notified.fired(), QStringList());
    QCOMPARE(state(), before);
    QCOMPARE(*env.localDraft(), saved);
  }

  // The two list kinds follow different index rules. Cardio removal and update ignore a bad index
  // quietly. Exercise removal and update throw std::out_of_range, including index 1 in a list of
  // size 1. Neither kind notifies, and neither list changes.
  void outOfRangeIndexes() {
    Environment env;
    auto provider = startedProvider();
    await(provider->addExercise({"1", "Squat", {}}));
    await(provider->addCardioExercise({"1", "Running", 20, {}}));
    await(provider->addCardioExercise({"2", "Rowing", 10, {}}));
    EngineSignals notified(*provider);
    await(provider->removeCardioExercise(5));
    await(provider->updateCardioExercise(-1, {"x", "x", 1, {}}));
    QCOMPARE(notified.fired(), QStringList());
    QCOMPARE(provider->cardioExercises().size(), size_t(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, await(provider->removeExercise(5)));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, await(provider->updateExercise(1, {"2", "Press", {}})));
    QCOMPARE(notified.fired(), QStringList());
    QCOMPARE(provider->exercises().size(), size_t(1));

    // startPhase ends the running phase before it checks the index, so a failing call still stops
    // phase 0.
    await(provider->startPhase(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, await(provider->startPhase(3)));
    QVERIFY(!provider->phases()[0].isRunning());  // the running phase was ended before the failure
  }

  // Each list operation rewrites the local draft. After adding Squat and Press and removing index
  // 0, the draft holds only Press, and the cardio update to 25 is stored too.
  void listOperationsSaveTheDraft() {
    Environment env;
    auto provider = startedProvider();
    await(provider->addExercise({"1", "Squat", {{5, 100.0, false, {}, {}, false}}}));
    await(provider->addExercise({"2", "Press", {}}));
    await(provider->removeExercise(0));
    await(provider->addCardioExercise({"c", "Running", 20, {}}));
    await(provider->updateCardioExercise(0, {"c", "Running", 25, QString("easy")}));
    const corvane::ValueMap draft = corvane::fromJson(env.localDraft()->toUtf8()).toMap();
    QCOMPARE(draft.value("exercises").toList().size(), size_t(1));
    QCOMPARE(draft.value("exercises").toList()[0]["name"].toString(), QString("Press"));
    QCOMPARE(draft.value("cardioExercises").toList()[0]["duration"].toInt(), 25);
  }

  // Each row gives the preset before a toggle, the group toggled, and the expected preset after
  // it. Toggling chest turns any preset, or none, into custom. Toggling abs leaves the preset as
  // it was. Custom stays custom.
  void muscleSwitchAndPreset_data() {
    QTest::addColumn<std::optional<QString>>("preset");
    QTest::addColumn<QString>("group");
    QTest::addColumn<std::optional<QString>>("presetAfter");
    QTest::newRow("abs keeps push") << std::optional<QString>("push") << "abs" << std::optional<QString>("push");
    QTest::newRow("chest leaves push for custom")
        << std::optional<QString>("push") << "chest" << std::optional<QString>("custom");
    QTest::newRow("abs keeps no preset") << std::optional<QString>() << "abs" << std::optional<QString>();
    QTest::newRow("chest without preset is custom")
        << std::optional<QString>() << "chest" << std::optional<QString>("custom");
    QTest::newRow("custom stays custom") << std::optional<QString>("custom") << "traps"
                                         << std::optional<QString>("custom");
  }
  void muscleSwitchAndPreset() {
    QFETCH(std::optional<QString>, preset);
    QFETCH(QString, group);
    QFETCH(std::optional<QString>, presetAfter);
    Environment env;
    auto provider = startedProvider();
    provider->updateSelectedPreset(preset);
    // Dereferences the find result, so every group named in the rows must already be in the state
    // map.
    const bool wasOn = *provider->muscleGroupStates().find(group);
    provider->toggleMuscleGroup(group);
    QCOMPARE(provider->selectedPreset(), presetAfter);
    QCOMPARE(*provider->muscleGroupStates().find(group), !wasOn);
  }

  // A group not yet in the map is appended at the end and switched on. Every other group stays
  // off.
  void unknownGroupIsAddedSwitchedOn() {
    Environment env;
    auto provider = startedProvider();
    provider->toggleMuscleGroup("neck");
    QCOMPARE(provider->muscleGroupStates().keys().last(), QString("neck"));
    QCOMPARE(groupsOn(*provider), QStringList{"neck"});
  }

  // Choosing a preset replaces all switches: chest was on, yet after legs only the five legs
  // groups are on. Choosing custom keeps the switches as they are, abs included. fullBody switches
  // on every group of the catalogue. No preset switches everything off but keeps all 17 entries.
  void presetChoiceReplacesTheSwitches() {
    Environment env;
    auto provider = startedProvider();
    provider->toggleMuscleGroup("chest");
    provider->updateSelectedPreset(QString("legs"));
    QCOMPARE(groupsOn(*provider), (QStringList{"lowerBack", "glutes", "hamstrings", "quads", "calves"}));
    provider->toggleMuscleGroup("abs");
    provider->updateSelectedPreset(QString("custom"));
    QCOMPARE(groupsOn(*provider), (QStringList{"lowerBack", "glutes", "hamstrings", "quads", "calves", "abs"}));
    provider->updateSelectedPreset(QString("fullBody"));
    QCOMPARE(groupsOn(*provider), provider->predefinedExercises().keys());
    provider->updateSelectedPreset(std::nullopt);
    QVERIFY(groupsOn(*provider).isEmpty());
    QCOMPARE(provider->muscleGroupStates().size(), size_t(17));
  }

  // Without a catalogue the map holds only the toggled groups. Choosing a preset switches those
  // off and then turns on only the ones the preset lists, so push turns on chest and adds no
  // groups. fullBody has no groups here, because its groups come from the catalogue.
  void presetWithoutCatalogueSwitchesOffInPlace() {
    Environment env;
    auto provider = startedProvider(false);
    provider->toggleMuscleGroup("chest");
    provider->toggleMuscleGroup("neck");
    provider->updateSelectedPreset(QString("legs"));
    QCOMPARE(provider->muscleGroupStates().keys(), (QStringList{"chest", "neck"}));
    QVERIFY(groupsOn(*provider).isEmpty());
    provider->updateSelectedPreset(QString("push"));
    QCOMPARE(groupsOn(*provider), QStringList{"chest"});
    QVERIFY(provider->getMuscleGroupsForPreset("fullBody").isEmpty());
  }

  // Each operation tells what it changed and nothing else, so that a screen redraws only what it shows.
  void eachOperationSignalsWhatItChanged_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("fired");
    // Expected list for restoring the draft: it notifies every workout part but not the catalogue.
    const QStringList workout{"cardio", "date", "exercises", "muscleGroups", "phases"};  // sorted, as fired() is
    QTest::newRow("add an exercise") << "addExercise" << QStringList{"exercises"};
    QTest::newRow("change an exercise") << "updateExercise" << QStringList{"exercises"};
    QTest::newRow("remove an exercise") << "removeExercise" << QStringList{"exercises"};
    QTest::newRow("add cardio") << "addCardioExercise" << QStringList{"cardio"};
    QTest::newRow("change cardio") << "updateCardioExercise" << QStringList{"cardio"};
    QTest::newRow("remove cardio") << "removeCardioExercise" << QStringList{"cardio"};
    QTest::newRow("start a phase") << "startPhase" << QStringList{"phases"};
    QTest::newRow("end a phase") << "stopPhase" << QStringList{"phases"};
    QTest::newRow("reset a phase") << "resetPhase" << QStringList{"phases"};
    QTest::newRow("retime a phase") << "updatePhaseStartTime" << QStringList{"phases"};
    QTest::newRow("the date") << "updateSeanceDate" << QStringList{"date"};
    QTest::newRow("a muscle group") << "toggleMuscleGroup" << QStringList{"muscleGroups"};
    QTest::newRow("a preset") << "updateSelectedPreset" << QStringList{"muscleGroups"};
    // Loading another catalogue also notifies muscleGroups, because the group switches are rebuilt
    // from it.
    QTest::newRow("another catalogue") << "loadExercises" << QStringList{"catalogue", "muscleGroups"};
    QTest::newRow("the exercise form opens") << "startAddingExercise" << QStringList();
    QTest::newRow("typing notes") << "notes" << QStringList();
    QTest::newRow("a fresh workout") << "resetSeance" << QStringList{"cardio",    "catalogue",    "date",
                                                                     "exercises", "muscleGroups", "phases"};
    QTest::newRow("the draft restored") << "loadDraftFromAnySource" << workout;
  }
  void eachOperationSignalsWhatItChanged() {
    QFETCH(QString, operation);
    QFETCH(QStringList, fired);
    Environment env;
    // The setup gives every operation something to act on: an exercise, a cardio entry, and phase
    // 1 running for a minute.
    auto provider = startedProvider();
    await(provider->addExercise({"1", "Squat", {}}));
    await(provider->addCardioExercise({"1", "Running", 20, {}}));
    await(provider->startPhase(1));
    Clock::advance(1min);

    EngineSignals notified(*provider);
    const auto run = [&]() -> QCoro::Task<> {
      SeanceProvider& p = *provider;
      if (operation == "addExercise") return p.addExercise({"2", "Press", {}});
      if (operation == "updateExercise") return p.updateExercise(0, {"1", "Front squat", {}});
      if (operation == "removeExercise") return p.removeExercise(0);
      if (operation == "addCardioExercise") return p.addCardioExercise({"2", "Rowing", 10, {}});
      if (operation == "updateCardioExercise") return p.updateCardioExercise(0, {"1", "Running", 25, {}});
      if (operation == "removeCardioExercise") return p.removeCardioExercise(0);
      if (operation == "startPhase") return p.startPhase(2);
      if (operation == "stopPhase") return p.stopPhase(1);
      if (operation == "resetPhase") return p.resetPhase(1);
      if (operation == "updatePhaseStartTime") return p.updatePhaseStartTime(0, at(5, 9, 0));
      if (operation == "updateSeanceDate") return p.updateSeanceDate(at(4, 0));
      if (operation == "loadExercises") return p.loadExercises("fr");
      if (operation == "resetSeance") return p.resetSeance("en");
      // The synchronous operations do not return here. They fall through to the finished task at
      // the end, so every row is awaited the same way.
      if (operation == "toggleMuscleGroup") p.toggleMuscleGroup("chest");
      if (operation == "updateSelectedPreset") p.updateSelectedPreset(QString("legs"));
      if (operation == "startAddingExercise") p.startAddingExercise();
      if (operation == "notes") p.notesController()->setText("Heavy day");
      return []() -> QCoro::Task<> { co_return; }();
    };
    // Restoring the draft yields a result, which must be true, instead of a plain task, so it runs
    // outside run.
    if (operation == "loadDraftFromAnySource")
      QVERIFY(await(provider->loadDraftFromAnySource()));
    else
      await(run());
    QCOMPARE(notified.fired(), fired);
  }

  // The French catalogue covers every group key in muscle_groups order, and the fullBody preset
  // then yields all of them.
  void catalogueOfTheLanguage() {
    Environment env;
    auto provider = startedProvider(false);
    EngineSignals notified(*provider);
    await(provider->loadExercises("fr"));
    QCOMPARE(notified.fired(), (QStringList{"catalogue", "muscleGroups"}));
    QCOMPARE(provider->predefinedExercises().keys(), muscle_groups::groupKeys());
    QCOMPARE(provider->getMuscleGroupsForPreset("fullBody"), muscle_groups::groupKeys());
    QVERIFY(provider->predefinedExercises().find("chest")->contains("Développé couché"));
    QVERIFY(provider->predefinedCardioExercises().contains("Course à pied"));
  }

  void catalogueFallsBackToEnglish() {
    Environment env;
    // The temporary asset root lacks only the French exercise file. Loading French falls back to
    // English. The cardio list also comes out English, even though cardio_fr.json is present.
    QTemporaryDir assets;
    QDir(assets.path()).mkpath("assets/lang");
    for (const char* name : {"exo_en.json", "cardio_en.json", "cardio_fr.json"})
      QFile::copy(builtAssetsDir() + "/assets/lang/" + name, assets.filePath(QString("assets/lang/") + name));
    AppAssets::setRoot(assets.path());
    auto provider = startedProvider(false);
    await(provider->loadExercises("fr"));
    QVERIFY(provider->predefinedExercises().find("chest")->contains("Bench Press"));
    QVERIFY(provider->predefinedCardioExercises().contains("Running"));
    QVERIFY(TraceLog::hasStartingWith("Error loading exercises: "));

    // Neither language readable: empty catalogues, no notification, the call still completes.
    QFile::remove(assets.filePath("assets/lang/exo_en.json"));
    // With no exercise file in either language, the group switches are emptied too, and a separate
    // error message is logged.
    EngineSignals notified(*provider);
    await(provider->loadExercises("fr"));
    QVERIFY(provider->predefinedExercises().empty());
    QVERIFY(provider->predefinedCardioExercises().isEmpty());
    QVERIFY(provider->muscleGroupStates().empty());
    QCOMPARE(notified.fired(), QStringList());
    QVERIFY(TraceLog::hasStartingWith("Error loading default exercises: "));
  }

  void catalogueOfTheWrongShapeFallsBack() {
    Environment env;
    // The Spanish exercise file maps a group to text instead of a list. That shape counts as
    // unreadable, so all 17 English groups load. The Spanish cardio file is an English copy, so
    // only the exercise file is at fault.
    QTemporaryDir assets;
    QDir(assets.path()).mkpath("assets/lang");
    for (const char* name : {"exo_en.json", "cardio_en.json"})
      QFile::copy(builtAssetsDir() + "/assets/lang/" + name, assets.filePath(QString("assets/lang/") + name));
    QFile bad(assets.filePath("assets/lang/exo_es.json"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"chest": "Press de banca"})");
    bad.close();
    QFile::copy(assets.filePath("assets/lang/cardio_en.json"), assets.filePath("assets/lang/cardio_es.json"));
    AppAssets::setRoot(assets.path());
    auto provider = startedProvider(false);
    await(provider->loadExercises("es"));
    QCOMPARE(provider->predefinedExercises().size(), size_t(17));
    QVERIFY(provider->predefinedExercises().find("chest")->contains("Bench Press"));
  }

  // Trace: the curl gives 2 × 10 × 20 = 400. The body-weight dip counts only its added 10, doubled
  // for one side: 5 × 10 × 2 = 100. The total is 500. tonnageValueUnit rounds to one decimal, so
  // 1250.46 becomes "1250.5 kg".
  void tonnage() {
    Environment env;
    auto provider = startedProvider();
    QCOMPARE(provider->totalTonnage(), 0.0);
    await(provider->addExercise({"1", "Curl", {{10, 20.0, false, {}, {}, false}, {10, 20.0, false, {}, {}, false}}}));
    await(provider->addExercise({"2", "Dip", {{5, 80.0, true, 10.0, {}, true}}}));
    QCOMPARE(provider->totalTonnage(), 500.0);
    QCOMPARE(SeanceProvider::tonnageValueUnit(1250.46, "kg"), QString("1250.5 kg"));
  }

  // Presets come back keyed in presetKeys order with names in the requested language, even when no
  // catalogue is loaded.
  void availablePresetsInOrder() {
    Environment env;
    auto provider = startedProvider(false);
    const auto presets = provider->getAvailablePresets("es");
    QCOMPARE(presets.keys(), muscle_groups::presetKeys());
    QCOMPARE(*presets.find("fullBody"), QString("Cuerpo Completo"));
  }
};

QTEST_GUILESS_MAIN(SeanceEditingTest)
#include "tst_editing.moc"
