// The workout draft in both stores, the reader's fallbacks, the date-expiry rule, the in-progress marker,
// the reset and the loading of a saved workout for editing.
#include "seance_test_support.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

using corvane::Clock;
using corvane::LocalDateTime;
using corvane::Micros;
using corvane::Timestamp;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using namespace seance_test;
using namespace std::chrono_literals;

// Registering Micros as a metatype lets QTest use it as a data column type, as dateExpiry_data and
// markerLifetime_data do with addColumn<Micros>.
Q_DECLARE_METATYPE(Micros)

namespace {

// Builds one phase in the engine's local map form through PhaseChronometre::toMap; leaving start
// and end empty gives a phase that has not been timed.
ValueMap localPhase(const char* name, std::optional<LocalDateTime> start = {}, std::optional<LocalDateTime> end = {}) {
  return PhaseChronometre{name, start, end}.toMap();
}

// Three untimed phases, warmup, training and cardio, used as the base draft's phases.
ValueList localPhases() { return {localPhase("warmup"), localPhase("training"), localPhase("cardio")}; }

// A local draft as the engine writes it, with the given changes.
QString localDraft(std::initializer_list<ValueMap::Entry> changes) {
  // The base draft holds the same thirteen keys, in the same order, as kDraftKeys; seanceDate and
  // savedAt are both ISO text for at(5, 9).
  ValueMap draft{{"seanceId", "local-id"},
                 {"seanceDate", at(5, 9).toIso8601()},
                 {"selectedPreset", nullptr},
                 {"muscleGroupStates", ValueMap{}},
                 {"currentStep", 0},
                 {"phases", localPhases()},
                 {"totalDuration", 0},
                 {"poids", ""},
                 {"masseGrasse", ""},
                 {"notes", ""},
                 {"exercises", ValueList{}},
                 {"cardioExercises", ValueList{}},
                 {"savedAt", at(5, 9).toIso8601()}};
  // Each change is inserted over the base map, and the tests rely on a given key taking the
  // change's value, as notes "local" does later.
  for (const auto& [key, value] : changes) draft.insert(key, value);
  // Returns JSON text, the form the tests put under the "draft_seance" preference.
  return QString::fromUtf8(corvane::toJson(draft));
}

// Keys come back in the map's iteration order, and QStringList comparison is order-sensitive, so
// the checks against kDraftKeys also check key order.
QStringList keysOf(const ValueMap& map) {
  QStringList keys;
  for (const auto& [key, value] : map) keys << key;
  return keys;
}

// The expected key list, in order, for a draft in either store.
const QStringList kDraftKeys = {"seanceId",  "seanceDate",      "selectedPreset", "muscleGroupStates", "currentStep",
                                "phases",    "totalDuration",   "poids",          "masseGrasse",       "notes",
                                "exercises", "cardioExercises", "savedAt"};

}  // namespace

// Each test builds its own Environment and provider; the static helpers reach provider internals
// through SeanceProviderTestAccess and look for rejected draft files in the preferences folder.
class SeanceDraftTest : public QObject {
  Q_OBJECT

  static std::unique_ptr<SeanceProvider> startedProvider() { return seance_test::startedProvider(false); }
  // True when the provider's timers were started, which the tests expect after a usable draft or
  // no draft, and not after a reader failure.
  static bool timersRunning(const SeanceProvider& p) { return SeanceProviderTestAccess::timersRunning(p); }
  static bool presetFromSource(const SeanceProvider& p) { return SeanceProviderTestAccess::presetFromSource(p); }
  static const std::optional<OrderedMap<bool>>& storedStates(const SeanceProvider& p) {
    return SeanceProviderTestAccess::storedStates(p);
  }
  // A draft the reader refuses is kept as a file named draft_seance.rejected-* in the preferences
  // folder; this lists those files.
  static QStringList rejectedDrafts(const Environment& env) {
    return QDir(env.preferencesPath()).entryList({"draft_seance.rejected-*"}, QDir::Files);
  }
  static QString readRejected(const Environment& env) {
    // Reads the first rejected file and returns an empty string when it cannot be opened.
    QFile file(QDir(env.preferencesPath()).filePath(rejectedDrafts(env).value(0)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

 private slots:
  // In each row both stores are written, then one copy is removed, so the restart must rebuild
  // every field from the other store alone.
  void draftKeepsEveryFieldThroughBothStores_data() {
    QTest::addColumn<bool>("throughCloud");
    QTest::newRow("local") << false;
    QTest::newRow("cloud") << true;
  }
  // Sets every kind of draft field, checks the layout and date forms in both stores, then restarts
  // and checks that each value comes back.
  void draftKeepsEveryFieldThroughBothStores() {
    QFETCH(bool, throughCloud);
    Environment env;
    const QString uid = env.signIn();
    const Exercise squat{
        "2024-03-05 09:10:00.000", "Squat", {{5, 100.0, false, {}, 8, false}, {8, {}, true, 12.5, {}, true}}};
    const CardioExercise run{"2024-03-05 09:40:00.000", "Running", 20, QString("easy")};
    {
      auto provider = startedProvider();
      await(provider->loadExercises("en"));
      provider->updateSelectedPreset(QString("legs"));
      provider->toggleMuscleGroup("abs");
      provider->poidsController()->setText("80,5");
      provider->notesController()->setText("line 1\nline 2");
      await(provider->addExercise(squat));
      await(provider->addCardioExercise(run));
      await(provider->updatePhaseStartTime(0, at(5, 9, 0, 0, 123456)));
      await(provider->updatePhaseEndTime(0, at(5, 9, 10)));
      await(provider->startPhase(1));
      // The date is changed last, so both stores must show the final save rather than an earlier
      // one.
      await(provider->updateSeanceDate(at(5, 8, 30)));

      const ValueMap local = corvane::fromJson(env.localDraft()->toUtf8()).toMap();
      QCOMPARE(keysOf(local), kDraftKeys);
      QCOMPARE(local.value("seanceDate").toString(), at(5, 8, 30).toIso8601());
      const ValueMap cloud = env.cloudDraft(uid).data;
      QCOMPARE(keysOf(cloud), kDraftKeys);
      QCOMPARE(cloud.value("seanceDate"), Value(at(5, 8, 30).toTimestamp()));
      // Cloud phases use the keys name, start and end; the local form uses startTime and endTime,
      // as the auto-save test reads.
      QCOMPARE(keysOf(cloud.value("phases").toList()[0].toMap()), (QStringList{"name", "start", "end"}));
      QCOMPARE(cloud.value("totalDuration").toInt(), 599);  // 599.876544 s, truncated
    }
    // The local row deletes the cloud document, so the reload comes from preferences; the cloud
    // row removes the preference, so it comes from the cloud.
    if (!throughCloud) {
      await(corvane::DocumentStore::instance().doc("users/" + uid + "/drafts/current_draft").remove());
    } else {
      env.preferences().remove("draft_seance");
    }
    // One hour is well inside the date-expiry window, so the restored seance date is kept, and
    // phase 1 is still running after the restart.
    Clock::advance(1h);
    auto provider = startedProvider();
    await(provider->loadExercises("en"));
    QCOMPARE(provider->selectedPreset(), QString("legs"));
    QCOMPARE(provider->poidsController()->text(), QString("80,5"));
    QCOMPARE(provider->notesController()->text(), QString("line 1\nline 2"));
    QCOMPARE(provider->exercises(), std::vector<Exercise>{squat});
    QCOMPARE(provider->cardioExercises(), std::vector<CardioExercise>{run});
    QCOMPARE(provider->phases()[0].startTime, at(5, 9, 0, 0, 123456));
    QCOMPARE(provider->phases()[1].startTime, at(5, 10));
    QVERIFY(provider->phases()[1].isRunning());
    QCOMPARE(provider->seanceDate(), at(5, 8, 30));
    QCOMPARE(*provider->muscleGroupStates().find("abs"), true);
    QCOMPARE(*provider->muscleGroupStates().find("quads"), true);
    QCOMPARE(*provider->muscleGroupStates().find("chest"), false);
  }

  // Both stores hold a draft; the cloud one must be the one loaded, and it is then written over
  // the local copy.
  void cloudDraftWinsAndReplacesTheLocalOne() {
    Environment env;
    const QString uid = env.signIn();
    env.preferences().setString("draft_seance", localDraft({{"selectedPreset", "push"}, {"notes", "local"}}));
    env.setCloudDraft(uid, ValueMap{{"seanceDate", at(5, 9).toTimestamp()},
                                    {"selectedPreset", "legs"},
                                    {"notes", "cloud"},
                                    {"totalDuration", 3725}});
    auto provider = startedProvider();
    QVERIFY(TraceLog::has("Draft loaded from Firestore."));
    QCOMPARE(provider->selectedPreset(), QString("legs"));  // through the fallback from "type"
    QVERIFY(presetFromSource(*provider));
    QCOMPARE(provider->notesController()->text(), QString("cloud"));
    // The cloud's totalDuration is read as seconds: 3725 = 3600 + 120 + 5, that is 1 h 2 min 5 s.
    QCOMPARE(provider->totalDuration(), Micros(1h + 2min + 5s));
    const ValueMap local = corvane::fromJson(env.localDraft()->toUtf8()).toMap();
    QCOMPARE(local.value("notes").toString(), QString("cloud"));
    // A cloud draft that reads cleanly starts the timers.
    QVERIFY(timersRunning(*provider));
  }

  // The engine's lines are the area vorbel.seance's: on the console by default, off by a logging rule,
  // with the draft loaded all the same.
  void traceLinesFollowTheLoggingRules_data() {
    // Each row gives the logging filter rules and whether the engine's trace line should be
    // recorded under them.
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("shown");
    QTest::newRow("default") << QString() << true;
    QTest::newRow("area off") << "vorbel.seance.debug=false" << false;
    QTest::newRow("other area off") << "vorbel.workout.debug=false" << true;
  }
  void traceLinesFollowTheLoggingRules() {
    QFETCH(QString, rules);
    QFETCH(bool, shown);
    // Filter rules are process-wide, so they are set only around the provider's start and cleared
    // right after, keeping them out of later tests.
    QLoggingCategory::setFilterRules(rules);
    Environment env;
    env.signIn();
    env.preferences().setString("draft_seance", localDraft({{"notes", "local"}}));
    auto provider = startedProvider();
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(TraceLog::has("Draft loaded from SharedPreferences."), shown);
    QCOMPARE(provider->notesController()->text(), QString("local"));
  }

  // With no cloud draft, a local draft is loaded and then copied to the cloud.
  void localDraftIsCopiedToTheCloud() {
    Environment env;
    const QString uid = env.signIn();
    env.preferences().setString("draft_seance", localDraft({{"selectedPreset", "legs"}, {"notes", "local"}}));
    auto provider = startedProvider();
    QVERIFY(TraceLog::has("Draft loaded from SharedPreferences."));
    QCOMPARE(provider->selectedPreset(), QString("legs"));
    QVERIFY(presetFromSource(*provider));
    QCOMPARE(env.cloudDraft(uid).data.value("notes").toString(), QString("local"));
  }

  // The two stores are written at once. One that fails keeps its earlier copy and leaves the other's new
  // one written; its failure is told as when it is alone: the local store's reaches the caller once the
  // cloud copy is written, the cloud store's is traced.
  void failingStoreLeavesTheOthersCopy_data() {
    QTest::addColumn<bool>("localFails");
    QTest::newRow("local store fails") << true;
    QTest::newRow("cloud store fails") << false;
  }
  // The first save puts "earlier" in both stores; the second, with "typed", is made to fail in one
  // store only.
  void failingStoreLeavesTheOthersCopy() {
    QFETCH(bool, localFails);
    Environment env;
    const QString uid = env.signIn();
    auto provider = startedProvider();
    provider->notesController()->setText("earlier");
    await(provider->saveDraftToAllStorages());
    provider->notesController()->setText("typed");
    if (localFails) {
      // A directory placed at the path of draft_seance.txt.new makes the local save throw
      // PreferencesError to the caller.
      QVERIFY(QDir(env.preferencesPath()).mkpath("preferences.d/draft_seance.txt.new"));  // no new file there
      QVERIFY_THROWS_EXCEPTION(corvane::PreferencesError, await(provider->saveDraftToAllStorages()));
    } else {
      // The trigger aborts inserts into the cloud database's field_index table, so the cloud write
      // fails; the failure is only traced, so the await returns normally.
      env.cloud().sql("CREATE TRIGGER refuse BEFORE INSERT ON field_index BEGIN SELECT RAISE(ABORT, 'refused'); END");
      await(provider->saveDraftToAllStorages());
      QVERIFY(TraceLog::hasStartingWith("Error saving draft to Firestore: "));
    }
    QFile local(QDir(env.preferencesPath()).filePath("preferences.d/draft_seance.txt"));
    QVERIFY(local.open(QIODevice::ReadOnly));
    const QString onDisk = corvane::fromJson(local.readAll()).toMap().value("notes").toString();
    // The two stores end up crossed: the failing store keeps "earlier" and the other holds
    // "typed".
    QCOMPARE(onDisk, QString(localFails ? "earlier" : "typed"));
    QCOMPARE(env.cloudDraft(uid).data.value("notes").toString(), QString(localFails ? "typed" : "earlier"));
  }

  // A cloud draft that cannot be read, damaged in the store or of the wrong kinds (the reader stops half
  // way), leaves nothing behind: the whole state is the local draft's, which then replaces the cloud one.
  void unreadableCloudDraftFallsBackToTheLocalOne_data() {
    QTest::addColumn<bool>("damagedInTheStore");
    QTest::newRow("damaged in the store") << true;
    QTest::newRow("of the wrong kinds") << false;
  }
  void unreadableCloudDraftFallsBackToTheLocalOne() {
    QFETCH(bool, damagedInTheStore);
    Environment env;
    const QString uid = env.signIn();
    const Exercise squat{"2024-03-05 09:10:00.000", "Squat", {{5, 100.0, false, {}, 8, false}}};
    const QString local = localDraft({{"selectedPreset", "legs"},
                                      {"notes", "local"},
                                      {"phases", ValueList{localPhase("warmup", at(5, 9), at(5, 9, 10)),
                                                           localPhase("training"), localPhase("cardio")}},
                                      {"totalDuration", 600},
                                      {"exercises", ValueList{squat.toMap()}}});
    env.preferences().setString("draft_seance", local);
    // The in-progress id matches the draft's seanceId "local-id".
    env.preferences().setString("current_seance_id", "local-id");  // the draft's workout, in progress
    env.setCloudDraft(
        uid,
        ValueMap{{"type", "push"}, {"notes", "cloud"}, {"poids", "90"}, {"exercises", ValueList{ValueMap{{"id", 1}}}}});
    // In this row the stored document bytes are overwritten with data that cannot be read as a
    // document.
    if (damagedInTheStore) env.cloud().sql("UPDATE documents SET data = X'ff00' WHERE id = 'current_draft'");

    auto provider = startedProvider();
    QVERIFY(TraceLog::hasStartingWith("Error loading draft from Firestore: "));
    QVERIFY(TraceLog::has("Draft loaded from SharedPreferences."));
    QVERIFY(timersRunning(*provider));
    // savedAt is dropped before comparing because loading writes the draft again, which sets a new
    // save time.
    const auto withoutSaveTime = [](ValueMap draft) {
      draft.remove("savedAt");
      return QString::fromUtf8(corvane::toJson(draft));
    };
    // Both sides are compared as JSON text, so key order counts as well as values.
    QCOMPARE(withoutSaveTime(provider->draftMap(false)), withoutSaveTime(corvane::fromJson(local.toUtf8()).toMap()));
    QCOMPARE(env.cloudDraft(uid).data.value("notes").toString(), QString("local"));
  }

  // The auto-save writes what changed without an operation (typed texts, the running phase) to
  // both stores every five minutes, and not before.
  void autoSaveEveryFiveMinutes() {
    Environment env;
    // FakeTimers drives the engine's timers, so time passes only through timers.advance.
    FakeTimers timers;
    const QString uid = env.signIn();
    auto provider = startedProvider();
    await(provider->startPhase(0));
    provider->notesController()->setText("typed");
    const auto saved = [&](const char* key) {
      return corvane::fromJson(env.localDraft()->toUtf8()).toMap().value(key);
    };

    // At 299 s no auto-save has run yet: the stored draft is still the one written when phase 0
    // started, with empty notes and savedAt at(5, 10).
    timers.advance(299s);
    QCOMPARE(saved("notes"), Value(""));
    QCOMPARE(saved("savedAt"), Value(at(5, 10).toIso8601()));
    QCOMPARE(env.cloudDraft(uid).data.value("notes"), Value(""));
    // The 300th second fires the auto-save; savedAt moves to at(5, 10, 5), which is five minutes
    // later.
    timers.advance(1s);
    QCOMPARE(saved("notes"), Value("typed"));
    QCOMPARE(saved("savedAt"), Value(at(5, 10, 5).toIso8601()));
    QCOMPARE(saved("phases").toList()[0].toMap().value("startTime"), Value(at(5, 10).toIso8601()));
    // The phase is still running, so its end time is saved as null.
    QVERIFY(saved("phases").toList()[0].toMap().value("endTime").isNull());
    // The cloud write finishes after the timer fires, so the check retries until it shows up.
    QTRY_COMPARE(env.cloudDraft(uid).data.value("notes"), Value("typed"));
    QCOMPARE(env.cloudDraft(uid).data.value("savedAt"), Value(at(5, 10, 5).toTimestamp()));

    // And again five minutes later.
    provider->poidsController()->setText("81");
    // The next period counts from the previous auto-save, so again 299 s does nothing and the
    // 300th second saves.
    timers.advance(299s);
    QCOMPARE(saved("poids"), Value(""));
    timers.advance(1s);
    QCOMPARE(saved("poids"), Value("81"));
    QCOMPARE(saved("savedAt"), Value(at(5, 10, 10).toIso8601()));
    QTRY_COMPARE(env.cloudDraft(uid).data.value("poids"), Value("81"));
  }

  void readerFallbacks() {
    Environment env;
    const QString uid = env.signIn();
    // Every field here is of an unexpected kind, so each one tests a reader fallback: an empty
    // type, a numeric preset, a non-boolean state, only two phases, a numeric poids, a text date
    // and a fractional duration.
    env.setCloudDraft(uid, ValueMap{{"type", ""},
                                    {"selectedPreset", 7},
                                    {"muscleGroups", ValueMap{}},
                                    {"muscleGroupStates", ValueMap{{"chest", true}, {"back", "yes"}, {"neck", false}}},
                                    {"phases", ValueList{PhaseChronometre{"a", at(5, 9), {}}.toFirestoreMap(),
                                                         PhaseChronometre{"b", at(5, 9), {}}.toFirestoreMap()}},
                                    {"poids", 81.5},
                                    {"seanceDate", "2024-03-01T10:00:00.000"},
                                    {"totalDuration", 12.5}});
    auto provider = startedProvider();
    QCOMPARE(provider->selectedPreset(), QString("7"));  // a number is taken in its text form
    // Only the boolean entries are kept; "back" with value "yes" is skipped and traced exactly
    // once.
    QVERIFY(storedStates(*provider));
    QCOMPARE(storedStates(*provider)->keys(), (QStringList{"chest", "neck"}));
    QCOMPARE(TraceLog::count("[DESERIALIZE_V15] Invalid entry in 'muscleGroupStates' map. Key: 'back' (Type: string), "
                             "Value: 'yes' (Type: string). This entry will be skipped."),
             1);
    QCOMPARE(provider->phases()[0].name, QString("warmup"));  // two entries: the engine's phases, no times
    QVERIFY(!provider->phases()[0].startTime);
    QCOMPARE(provider->poidsController()->text(), QString("81.5"));
    // A text value is not accepted as a cloud date, so the date falls back to the current time.
    QCOMPARE(provider->seanceDate(), at(5, 10));  // a text is no cloud date: now
    // The fractional duration 12.5 is not accepted and gives zero.
    QCOMPARE(provider->totalDuration(), Micros::zero());

    // Stored states apply on every catalogue load; unknown keys are skipped.
    await(provider->loadExercises("en"));
    // A stored state applies once the catalogue loads; neck is not in the catalogue and is
    // dropped.
    QCOMPARE(*provider->muscleGroupStates().find("chest"), true);
    QVERIFY(!provider->muscleGroupStates().contains("neck"));
  }

  void localDraftThatIsNotJsonCountsAsNoDraftAndIsKeptAside() {
    Environment env;
    // The JSON text is cut off in the middle of an array, so it cannot be parsed.
    const QString broken = "{\"selectedPreset\": \"legs\", \"exercises\": [";
    env.preferences().setString("draft_seance", broken);
    auto provider = startedProvider();
    // Unparseable local text counts as no draft at all, so the timers still start and the preset
    // stays empty.
    QVERIFY(TraceLog::has("No draft found in any source."));
    QVERIFY(TraceLog::hasStartingWith(
        "[SeanceProvider/_deserializeSeanceData] Error decoding JSON from SharedPreferences: "));
    QVERIFY(!provider->selectedPreset());
    QVERIFY(timersRunning(*provider));
    QCOMPARE(readRejected(env), broken);
    // The rejected copy must have no group or other read permission.
    QCOMPARE(QFile::permissions(QDir(env.preferencesPath()).filePath(rejectedDrafts(env).value(0))) &
                 (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());

    // Starting a phase saves the draft, which overwrites draft_seance while the rejected file
    // stays unchanged.
    await(provider->startPhase(0));  // the next save replaces the draft; the rejected text stays aside
    QVERIFY(env.localDraft() != broken);
    QCOMPARE(readRejected(env), broken);
  }

  void localDraftWithWrongKindsStopsTheTimers() {
    Environment env;
    // An exercise holding only a name has the wrong kinds, so the reader fails after notes have
    // already been set.
    const QString draft = localDraft({{"notes", "kept"}, {"exercises", ValueList{ValueMap{{"name", "Squat"}}}}});
    env.preferences().setString("draft_seance", draft);
    auto provider = startedProvider();
    // Unlike unparseable text, a draft that fails part way leaves the timers stopped and its
    // partly read fields in place.
    QVERIFY(!timersRunning(*provider));
    QCOMPARE(provider->notesController()->text(), QString("kept"));  // set before the failing step
    QCOMPARE(readRejected(env), draft);
  }

  // While signed out only the local store is used: loading, saving and clearing leave the cloud
  // draft untouched.
  void signedOut() {
    Environment env;
    const QString uid = env.signIn();
    env.setCloudDraft(uid, ValueMap{{"notes", "cloud"}});
    env.signOut();
    env.preferences().setString("draft_seance", localDraft({{"notes", "local"}}));

    auto provider = startedProvider();
    QCOMPARE(provider->notesController()->text(), QString("local"));
    QVERIFY(TraceLog::has("User not logged in. Cannot save draft to Firestore."));
    provider->notesController()->setText("changed");
    await(provider->saveDraftToAllStorages());
    QVERIFY(env.localDraft()->contains("changed"));
    await(provider->clearDraftFromAllStorages());
    // Clearing removes the local draft entirely instead of writing an empty one.
    QVERIFY(!env.localDraft());

    // The test signs back in only to read the cloud copy, which still holds "cloud".
    cloud_test::await(corvane::AuthClient::instance().signInWithEmailAndPassword("ana@example.com", "secret1"));
    QCOMPARE(env.cloudDraft(uid).data.value("notes").toString(), QString("cloud"));  // left alone
  }

  void dateExpiry_data() {
    QTest::addColumn<Micros>("age");
    QTest::addColumn<bool>("expired");
    // The threshold lies between 24 h 59 min and 25 h; a date in the future is never treated as
    // expired.
    QTest::newRow("24 h 59 min") << Micros(24h + 59min) << false;
    QTest::newRow("25 h") << Micros(25h) << true;
    QTest::newRow("in the future") << Micros(-48h) << false;
  }
  void dateExpiry() {
    QFETCH(Micros, age);
    QFETCH(bool, expired);
    Environment env;
    const QString uid = env.signIn();
    // The draft's date is set to age before the test clock's current time.
    const LocalDateTime date = Clock::now().addMicros(-age.count());
    env.preferences().setString("draft_seance", localDraft({{"seanceDate", date.toIso8601()}}));
    auto provider = startedProvider();
    // An expired date is replaced by at(5, 0), and both stores and the trace line must agree with
    // the value chosen.
    const LocalDateTime expected = expired ? at(5, 0) : date;
    QCOMPARE(provider->seanceDate(), expected);
    QTRY_COMPARE(env.cloudDraft(uid).data.value("seanceDate"), Value(expected.toTimestamp()));
    QCOMPARE(corvane::fromJson(env.localDraft()->toUtf8())["seanceDate"].toString(), expected.toIso8601());
    QCOMPARE(TraceLog::hasStartingWith("[SeanceProvider] Date trop ancienne ("), expired);
  }

  void markerLifetime_data() {
    QTest::addColumn<Micros>("age");
    QTest::addColumn<bool>("inProgress");
    // The marker's limit is inclusive: exactly 24 h is still in progress, and 1 ms more ends it,
    // as does nothing in the future.
    QTest::newRow("23 h 59 min") << Micros(23h + 59min) << true;
    QTest::newRow("exactly 24 h") << Micros(24h) << true;
    QTest::newRow("24 h and 1 ms") << Micros(24h + 1ms) << false;
    QTest::newRow("in the future") << Micros(-1h) << true;
  }
  void markerLifetime() {
    QFETCH(Micros, age);
    QFETCH(bool, inProgress);
    Environment env;
    const QString uid = env.signIn();
    auto provider = startedProvider();
    // The marker and its timestamp are set first, then a draft is saved, so expiry has something
    // to clear in every place.
    await(provider->setSeanceInProgress(true));
    await(provider->saveDraftToAllStorages());
    Clock::advance(age);
    QCOMPARE(await(provider->isSeanceInProgress()), inProgress);
    // Expiry sets the flag to false rather than removing it, and it removes both drafts and the
    // timestamp key.
    QCOMPARE(env.preferences().getBool("seance_in_progress"), std::optional<bool>(inProgress));
    QCOMPARE(env.localDraft().has_value(), inProgress);
    QCOMPARE(env.cloudDraft(uid).exists, inProgress);
    QCOMPARE(env.preferences().containsKey("seance_timestamp"), inProgress);
  }

  // A marker without seance_timestamp is reported as not in progress, but the flag itself is not
  // touched.
  void markerWithoutTimestampStaysInPlace() {
    Environment env;
    auto provider = startedProvider();
    env.preferences().setBool("seance_in_progress", true);
    QVERIFY(!await(provider->isSeanceInProgress()));
    QCOMPARE(env.preferences().getBool("seance_in_progress"), std::optional<bool>(true));
  }

  void resetLeavesEmptyDraftsInBothStores() {
    Environment env;
    const QString uid = env.signIn();
    auto provider = startedProvider();
    await(provider->loadExercises("en"));
    const QString oldId = *provider->seanceId();
    await(provider->addExercise({"1", "Squat", {{5, 100.0, false, {}, {}, false}}}));
    provider->updateSelectedPreset(QString("legs"));
    await(provider->startPhase(0));
    provider->notesController()->setText("old");
    // Adding mode is switched on so the test can check that the reset switches it off.
    provider->startAddingExercise();

    // The trace is cleared so that only lines written by the reset are checked.
    TraceLog::clear();
    await(provider->resetSeance("en"));
    QVERIFY(TraceLog::hasStartingWith("[SeanceProvider/resetSeance] Seance reset. New ID: "));
    // The reset builds its phases itself, so the reader's fallback line must not appear.
    QVERIFY(!TraceLog::has("[SeanceProvider] Phases reinitialized."));  // that line is the reader's fallback
    QVERIFY(!provider->isAddingExercise());
    QVERIFY(*provider->seanceId() != oldId);
    QCOMPARE(env.preferences().getString("current_seance_id"), provider->seanceId());
    QCOMPARE(env.preferences().getBool("seance_in_progress"), std::optional<bool>(true));
    // The reset restarts the marker: a fresh id, the flag set to true, and the timestamp at the
    // current time in milliseconds.
    QCOMPARE(env.preferences().getInt("seance_timestamp"), std::optional<qint64>(Clock::now().millisSinceEpoch()));
    for (const ValueMap& draft : {corvane::fromJson(env.localDraft()->toUtf8()).toMap(), env.cloudDraft(uid).data}) {
      QCOMPARE(draft.value("exercises"), Value(ValueList{}));
      QCOMPARE(draft.value("cardioExercises"), Value(ValueList{}));
      QCOMPARE(draft.value("totalDuration"), Value(0));
      QVERIFY(draft.value("selectedPreset").isNull());
      QCOMPARE(draft.value("notes"), Value(""));
      QCOMPARE(draft.value("seanceId"), Value(*provider->seanceId()));
      // The fresh draft holds a state for each of the 17 muscle groups.
      QCOMPARE(draft.value("muscleGroupStates").toMap().size(), size_t(17));
      for (const Value& phase : draft.value("phases").toList()) {
        QCOMPARE(phase.toMap().size(), size_t(3));
        // Each phase keeps its first entry and has both time entries set to null.
        QVERIFY(phase.toMap().entries()[1].second.isNull());
        QVERIFY(phase.toMap().entries()[2].second.isNull());
      }
    }
  }

  void savedWorkoutLoadedForEditing() {
    Environment env;
    const QString uid = env.signIn();
    // Saved workouts live under users/<uid>/seances, apart from the draft document.
    auto seances = corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
    const LocalDateTime lastMonth = *LocalDateTime::fromLocal(2024, 2, 10, 18, 30);
    cloud_test::await(seances.doc("saved-1").set(ValueMap{
        {"date", lastMonth.toTimestamp()},
        {"type", "upperBody"},
        {"poids", "80"},
        {"masseGrasse", "15"},
        {"notes", "n"},
        {"utilisateur", "ana@example.com"},
        {"muscleGroups", ValueMap{{"chest", true}}},
        {"phases",
         ValueList{
             ValueMap{{"name", "warmup"}, {"start", lastMonth.toTimestamp()}, {"end", nullptr}, {"duration", nullptr}},
             PhaseChronometre{"training"}.toFirestoreMap(), PhaseChronometre{"cardio"}.toFirestoreMap()}},
        {"totalDuration", 3725},
        {"exercises", ValueList{ValueMap{{"id", "e"}, {"name", "Bench"}, {"sets", ValueList{}}, {"tonnage", 0.0}}}},
        {"totalTonnage", 0.0},
        {"cardioExercises", ValueList{}}}));
    // An exercise whose id is a number makes this document unreadable.
    cloud_test::await(seances.doc("broken").set(ValueMap{{"exercises", ValueList{ValueMap{{"id", 1}}}}}));

    auto provider = startedProvider();
    // Loading takes the document id as seanceId, reads the preset from "type" and totalDuration as
    // seconds, and records the id as the workout in progress.
    QVERIFY(await(provider->loadSeanceFromFirestore("saved-1")));
    QCOMPARE(*provider->seanceId(), QString("saved-1"));
    QCOMPARE(provider->seanceDate(), lastMonth);
    QCOMPARE(provider->selectedPreset(), QString("upperBody"));
    QCOMPARE(provider->exercises().size(), size_t(1));
    QCOMPARE(provider->totalDuration(), Micros(3725s));
    QCOMPARE(env.preferences().getString("current_seance_id"), QString("saved-1"));

    QVERIFY(!await(provider->loadSeanceFromFirestore("missing")));
    // A missing or unreadable document returns false and leaves the workout loaded before in
    // place.
    QVERIFY(!await(provider->loadSeanceFromFirestore("broken")));
    QVERIFY(TraceLog::hasStartingWith("Erreur lors du chargement de la séance depuis Firestore: "));
    QCOMPARE(*provider->seanceId(), QString("saved-1"));
    env.signOut();
    // After sign-out, even an existing workout cannot be loaded.
    QVERIFY(!await(provider->loadSeanceFromFirestore("saved-1")));
  }
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(SeanceDraftTest)
#include "tst_draft.moc"
