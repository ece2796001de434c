// The workout records: map forms, readers, copyWith and tonnage.
#include "cardio_model.h"
#include "exercise_model.h"
#include "seance_provider_phase.h"

#include <corvane/date_time.h>

#include <QTest>

#include <functional>

using corvane::LocalDateTime;
using corvane::Micros;
using corvane::TypeError;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

// Checks the workout records without a provider: sets, exercises, cardio entries and phase
// chronometres, their map forms and readers, copyWith, tonnage and durations. Readers fill
// defaults for missing keys but throw TypeError when a key holds a value of the wrong type. A
// phase has a local map form with text times and a cloud form with timestamps, and both readers
// give no time for anything they cannot read. The metatype declarations let sets, maps and
// closures serve as data-table columns.
Q_DECLARE_METATYPE(ExerciseSet)
Q_DECLARE_METATYPE(ValueMap)
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Fields in key order: 5 repetitions, weight 80, body weight, 10 added, no RPE, one side.
ExerciseSet bodyWeightSet() { return {5, 80.0, true, 10.0, std::nullopt, true}; }

// Builds a time of day on one fixed local day, so that the tests can compare instants exactly.
LocalDateTime at(int h, int m, int s, int us = 0) { return *LocalDateTime::fromLocal(2024, 3, 5, h, m, s, us); }

}  // namespace

class RecordsTest : public QObject {
  Q_OBJECT

 private slots:
  // Worked values: body weight 5 × 10 × 2 = 100. Without added load it is 0. A loaded set counts
  // 10 × 20 = 200 and ignores additionalWeight and RPE. Without a weight it is 0 despite the added
  // 5. One side doubles: 3 × 12.5 × 2 = 75.
  void tonnage_data() {
    QTest::addColumn<ExerciseSet>("set");
    QTest::addColumn<double>("tonnage");
    QTest::newRow("body weight counts the additional load, doubled when unilateral") << bodyWeightSet() << 100.0;
    QTest::newRow("body weight without additional load") << ExerciseSet{8, 80.0, true, {}, {}, false} << 0.0;
    QTest::newRow("loaded set") << ExerciseSet{10, 20.0, false, 99.0, 8, false} << 200.0;
    QTest::newRow("loaded set without weight") << ExerciseSet{10, {}, false, 5.0, {}, false} << 0.0;
    QTest::newRow("unilateral loaded set") << ExerciseSet{3, 12.5, false, {}, {}, true} << 75.0;
  }
  void tonnage() {
    QFETCH(ExerciseSet, set);
    QFETCH(double, tonnage);
    // The exercise holds the set twice, so the expected total is doubled.
    QCOMPARE(Exercise({"id", "name", {set, set}}).totalTonnage(), 2 * tonnage);
  }

  void exerciseWithoutSetsHasZeroTonnage() { QCOMPARE(Exercise{}.totalTonnage(), 0.0); }

  // A body-weight set keeps all six keys in a fixed order but writes weight as null. Reading the
  // map back leaves weight empty while keeping additionalWeight and repetitions.
  void bodyWeightSetMapDropsWeight() {
    const ValueMap map = bodyWeightSet().toMap();
    const QStringList keys = {"repetitions", "weight", "isBodyWeight", "additionalWeight", "rpe", "isUnilateral"};
    QStringList actual;
    for (const auto& [k, v] : map) actual << k;
    QCOMPARE(actual, keys);
    QVERIFY(map.value("weight").isNull());
    QVERIFY(map.value("rpe").isNull());
    QCOMPARE(map.value("additionalWeight"), Value(10.0));
    const ExerciseSet back = ExerciseSet::fromMap(map);
    QVERIFY(!back.weight);
    QCOMPARE(back.additionalWeight, 10.0);
    QCOMPARE(back.repetitions, 5);
  }

  // Absent keys take defaults, and an explicit null weight reads the same as a missing one.
  void setFromMapDefaults() {
    const ExerciseSet set = ExerciseSet::fromMap(ValueMap{{"repetitions", 3}, {"weight", nullptr}});
    QCOMPARE(set, (ExerciseSet{3, {}, false, {}, {}, false}));
  }

  // Number types are strict: 2.0 repetitions and an integer weight of 80 both throw. Sets that are
  // null read as empty, but text in place of the sets list throws.
  void fromMapTypeErrors_data() {
    QTest::addColumn<std::function<void()>>("read");
    QTest::newRow("set without repetitions") << std::function<void()>([] { ExerciseSet::fromMap({}); });
    QTest::newRow("set with double repetitions") << std::function<void()>([] {
      ExerciseSet::fromMap({{"repetitions", 2.0}});
    });
    QTest::newRow("set with integer weight") << std::function<void()>([] {
      ExerciseSet::fromMap({{"repetitions", 2}, {"weight", 80}});
    });
    QTest::newRow("set with text isUnilateral") << std::function<void()>([] {
      ExerciseSet::fromMap({{"repetitions", 2}, {"isUnilateral", "yes"}});
    });
    QTest::newRow("exercise without id") << std::function<void()>([] { Exercise::fromMap({{"name", "Squat"}}); });
    QTest::newRow("exercise with a set that is no map") << std::function<void()>([] {
      Exercise::fromMap({{"id", "1"}, {"name", "n"}, {"sets", ValueList{1}}});
    });
    QTest::newRow("exercise with sets that are no list") << std::function<void()>([] {
      Exercise::fromMap({{"id", "1"}, {"name", "n"}, {"sets", "x"}});
    });
    QTest::newRow("cardio with text duration") << std::function<void()>([] {
      CardioExercise::fromMap({{"duration", "30"}});
    });
    QTest::newRow("phase with numeric name") << std::function<void()>([] { PhaseChronometre::fromMap({{"name", 3}}); });
    QTest::newRow("phase with numeric startTime") << std::function<void()>([] {
      PhaseChronometre::fromMap({{"startTime", 3}});
    });
  }
  void fromMapTypeErrors() {
    QFETCH(std::function<void()>, read);
    QVERIFY_THROWS_EXCEPTION(TypeError, read());
  }

  // An empty field in copyWith means "keep", so nothing can be cleared through it. Switching off
  // isBodyWeight leaves weight and additionalWeight as they were.
  void copyWithNeverClears() {
    const ExerciseSet set{8, 60.0, false, 5.0, 7, false};
    QCOMPARE(set.copyWith({.weight = std::nullopt}), set);
    QCOMPARE(set.copyWith({.weight = 62.5}).weight, 62.5);
    const ExerciseSet notBodyWeight = bodyWeightSet().copyWith({.isBodyWeight = false});
    QVERIFY(!notBodyWeight.isBodyWeight);
    QCOMPARE(notBodyWeight.additionalWeight, 10.0);
    QCOMPARE(notBodyWeight.weight, 80.0);
  }

  // id comes first in the map. An extra tonnage key is ignored on reading, so the round trip gives
  // back an equal exercise.
  void exerciseMapRoundTripIgnoresTonnage() {
    const Exercise exercise{
        "2024-03-05 18:04:09.012", "Squat", {{5, 100.0, false, {}, 8, false}, {12, {}, true, 10.0, {}, true}}};
    ValueMap map = exercise.toMap();
    QCOMPARE(map.entries().front().first, QString("id"));
    map.insert("tonnage", 600.0);
    QCOMPARE(Exercise::fromMap(map), exercise);
    QVERIFY(Exercise::fromMap({{"id", "1"}, {"name", "n"}, {"sets", nullptr}}).sets.empty());
  }

  // An empty map gives empty texts, duration 0 and no notes, and missing notes are written as
  // null.
  void cardioDefaultsAndNotes() {
    QCOMPARE(CardioExercise::fromMap({}), (CardioExercise{"", "", 0, std::nullopt}));
    const CardioExercise run{"id", "Running", 30, std::nullopt};
    QCOMPARE(run.toMap(), (ValueMap{{"id", "id"}, {"name", "Running"}, {"duration", 30}, {"notes", nullptr}}));
    const CardioExercise noted{"id", "Rowing", 12, QString("easy")};
    QCOMPARE(CardioExercise::fromMap(noted.toMap()), noted);
  }

  // Each row gives a local-form map and a cloud-form map, neither holding a time the reader
  // accepts. The cloud form rejects ISO text and plain numbers, and the local form rejects
  // unparsable text and null.
  void phaseReadersGiveNoneForWhatIsNoTime_data() {
    QTest::addColumn<ValueMap>("local");
    QTest::addColumn<ValueMap>("cloud");
    QTest::newRow("unparsable text / ISO text in the cloud form")
        << ValueMap{{"startTime", "yesterday"}} << ValueMap{{"start", "2024-03-05T10:00:00.000"}};
    QTest::newRow("null / number") << ValueMap{{"startTime", nullptr}} << ValueMap{{"start", 1709632800}};
  }
  void phaseReadersGiveNoneForWhatIsNoTime() {
    QFETCH(ValueMap, local);
    QFETCH(ValueMap, cloud);
    for (const PhaseChronometre& phase :
         {PhaseChronometre::fromMap(local), PhaseChronometre::fromFirestoreMap(cloud)}) {
      QVERIFY(!phase.startTime);
      // A missing name reads as "unknown", and with no start the current duration is zero.
      QCOMPARE(phase.name, QString("unknown"));
      QCOMPARE(phase.currentDuration(), Micros::zero());
    }
  }

  // The local form writes times as text down to milliseconds, and the instants survive the round
  // trip, including a start one microsecond past the second.
  void phaseLocalFormKeepsTheInstant() {
    const PhaseChronometre phase{"warmup", at(10, 0, 0), at(10, 1, 0, 300000)};
    const ValueMap map = phase.toMap();
    QCOMPARE(map.value("startTime").toString(), QString("2024-03-05T10:00:00.000"));
    QCOMPARE(map.value("endTime").toString(), QString("2024-03-05T10:01:00.300"));
    const PhaseChronometre back = PhaseChronometre::fromMap(map);
    QCOMPARE(back.startTime, phase.startTime);
    QCOMPARE(back.endTime, phase.endTime);
    QCOMPARE(PhaseChronometre::fromMap(PhaseChronometre{"x", at(9, 0, 0, 1)}.toMap()).startTime, at(9, 0, 0, 1));
  }

  // The cloud form stores start as a timestamp and a missing end as null.
  void phaseCloudForm() {
    const PhaseChronometre phase{"cardio", at(10, 0, 0, 5), std::nullopt};
    const ValueMap map = phase.toFirestoreMap();
    QCOMPARE(map, (ValueMap{{"name", "cardio"}, {"start", at(10, 0, 0, 5).toTimestamp()}, {"end", nullptr}}));
    const PhaseChronometre back = PhaseChronometre::fromFirestoreMap(map);
    QCOMPARE(back.startTime, phase.startTime);
    QVERIFY(!back.endTime);
  }

  // The clock is fixed at 10:05. A running phase has no duration, but its current duration is 5
  // minutes = 300,000,000 µs. An end before the start gives a negative value, which is not
  // clamped. Resetting the clock keeps the fixed time out of later tests.
  void phaseDurations() {
    corvane::Clock::setFixed(at(10, 5, 0));
    const PhaseChronometre running{"training", at(10, 0, 0), std::nullopt};
    QVERIFY(!running.duration());
    QCOMPARE(running.currentDuration(), Micros(300'000'000));
    const PhaseChronometre backwards{"training", at(10, 0, 0), at(9, 59, 0)};
    QCOMPARE(*backwards.duration(), Micros(-60'000'000));
    QCOMPARE(backwards.currentDuration(), Micros(-60'000'000));
    corvane::Clock::reset();
  }
};

QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
