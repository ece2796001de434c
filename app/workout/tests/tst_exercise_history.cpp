// The history look-up over saved workouts and the cards both screens build from its record.
#include "exercise_history.h"
#include "unit_provider.h"
#include "workout_test_support.h"

#include <corvane/document_store.h>

using namespace workout_test;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

// Builds the per-user path users/<uid>/seances in the shared document store; every test writes its
// workouts there before running the look-up.
corvane::CollectionReference seances(const QString& uid) {
  return corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
}

// Builds one strength element; the extra tonnage key lets a test check that the returned record
// keeps the element's own fields, and the id tells apart elements that share a name.
ValueMap strength(const QString& name, ValueList sets, const QString& id = "x") {
  return {{"id", id}, {"name", name}, {"sets", std::move(sets)}, {"tonnage", 0.0}};
}

// Builds one set map; rpe defaults to an empty Value, so a card shows an RPE only for sets given
// one, and additionalWeight is always empty.
ValueMap set(Value repetitions, Value weight, bool bodyWeight = false, Value rpe = {}) {
  return {{"repetitions", repetitions}, {"weight", weight},      {"isBodyWeight", bodyWeight},
          {"additionalWeight", {}},     {"rpe", std::move(rpe)}, {"isUnilateral", false}};
}

// Stores a workout dated at(day, 18) of type legs, then merges the caller's keys into it; awaiting
// the write guarantees the document exists before the look-up.
void save(const QString& uid, const QString& id, int day, ValueMap extra) {
  ValueMap document{{"date", at(day, 18).toTimestamp()}, {"type", "legs"}};
  for (const auto& [key, value] : extra) document.insert(key, value);
  await(seances(uid).doc(id).set(document));
}

// Awaited wrapper over the look-up; firstPage defaults to 10, so small fixtures fit in one page
// unless a test passes a smaller size.
std::optional<ValueMap> findLast(const QString& uid, const QString& list, const QString& name, int firstPage = 10) {
  return await(ExerciseHistory::findLast(uid, list, name, firstPage));
}

// Flattens a card into comparable strings: a bare text, a bare label, or both joined, e.g. label
// Duration and text 25 minutes become "Duration: 25 minutes".
QStringList lines(const ExerciseFormState& state) {
  QStringList shown;
  for (const auto& line : state._buildLastExerciseInfo())
    shown << (line.label.isEmpty() ? line.text : line.text.isEmpty() ? line.label : line.label + ": " + line.text);
  return shown;
}

}  // namespace

class ExerciseHistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // The matching rules: the newest workout whose list holds the exact name wins, and inside it the
  // first such element wins.
  void findsTheNewestWorkoutHoldingTheName() {
    Environment env;
    const QString uid = env.signIn();
    save(uid, "old", 1, {{"exercises", ValueList{strength("Squat", {}, "old-squat")}}});
    save(uid, "new", 3,
         {{"exercises",
           ValueList{strength("Bench", {}), strength("Squat", {}, "first"), strength("Squat", {}, "second")}}});
    save(uid, "imported", 4, {});  // no list at all
    // Neither "squat" nor "Squät" equals "Squat", so day 5 is passed over; day 4 has no list and
    // is skipped without error.
    save(uid, "newest", 5, {{"exercises", ValueList{strength("squat", {}), strength(u"Squät"_qs, {})}}});

    // Day 3 is the newest match and its element with id first comes before second, so that element
    // is returned with the workout's date added.
    const std::optional<ValueMap> record = findLast(uid, "exercises", "Squat");
    QVERIFY(record);
    QCOMPARE(record->value("id"), Value("first"));
    QCOMPARE(record->value("date"), Value(at(3, 18).toTimestamp()));
    QCOMPARE(record->value("tonnage"), Value(0.0));  // the element's own keys are kept
    QCOMPARE(findLast(uid, "exercises", "Lunge"), std::nullopt);
    QCOMPARE(findLast(uid, "cardioExercises", "Squat"), std::nullopt);
  }

  // Pages of 2, 4, 8...: a match in any page, the last one short or full, is found once.
  void readsEveryPageUntilAMatch_data() {
    QTest::addColumn<int>("workouts");
    QTest::addColumn<int>("matchDay");
    // With pages of 2 then 4 then 8, seven workouts span 2 + 4 + 1, so the oldest sits alone in a
    // short third page.
    QTest::newRow("oldest of 7") << 7 << 1;
    // Six workouts fill pages of 2 and 4 exactly, so the match is in the last full page.
    QTest::newRow("oldest of 6 (full pages)") << 6 << 1;
    QTest::newRow("newest of 7") << 7 << 7;
    // Day 0 never occurs, so no workout matches and every page must be read before returning
    // nothing.
    QTest::newRow("none of 6") << 6 << 0;
  }
  void readsEveryPageUntilAMatch() {
    QFETCH(int, workouts);
    QFETCH(int, matchDay);
    Environment env;
    const QString uid = env.signIn();
    for (int day = 1; day <= workouts; ++day)
      save(uid, QString::number(day), day,
           {{"cardioExercises", ValueList{ValueMap{{"name", day == matchDay ? "Swim" : "Run"}, {"duration", day}}}}});
    const std::optional<ValueMap> record = findLast(uid, "cardioExercises", "Swim", 2);
    // Each entry's duration equals its day, so the returned duration shows which workout was
    // picked.
    QCOMPARE(record.has_value(), matchDay != 0);
    if (record) QCOMPARE(record->value("duration"), Value(matchDay));
  }

  void malformedWorkoutsAreErrors_data() {
    QTest::addColumn<QString>("shape");
    QTest::newRow("list not a list") << "text";
    QTest::newRow("element not a map") << "number";
  }
  void malformedWorkoutsAreErrors() {
    QFETCH(QString, shape);
    World world;
    const QString uid = world.env.signIn();
    // "text" stores a string where the list belongs; "number" stores a list whose element is a
    // plain integer instead of a map.
    save(uid, "bad", 2, {{"exercises", shape == "text" ? Value("Squat") : Value(ValueList{Value(3)})}});
    // Malformed data surfaces as a TypeError from the look-up; the page below must catch it, log a
    // trace and show exactly one "Error: " message.
    QVERIFY_THROWS_EXCEPTION(corvane::TypeError, findLast(uid, "exercises", "Squat"));

    auto state = world.screen<AddExercisePageState>();
    await(state->_open({}, {}));
    state->selectSuggestion("Bench Press");
    await(state->_fetchLastExerciseData());
    QVERIFY(!state->hasHistory());
    QVERIFY(TraceLog::hasStartingWith("Error fetching last exercise: "));
    QCOMPARE(world.messages.size(), 1);
    QVERIFY(world.messages[0].startsWith("Error: "));
  }

  // The button's three outcomes: signed out, no exact match, and a match that produces a card.
  void theButtonTellsWhatItFound() {
    World world;
    auto state = world.screen<AddExercisePageState>();
    await(state->_open({}, {}));
    state->selectSuggestion("Bench Press");
    await(state->_fetchLastExerciseData());  // signed out
    QCOMPARE(world.messages, QStringList{"You must be logged in"});

    const QString uid = world.env.signIn();
    // Only a lowercase name is stored, so the exact name "Bench Press" finds nothing.
    save(uid, "a", 2, {{"exercises", ValueList{strength("bench press", {})}}});
    await(state->_fetchLastExerciseData());
    QCOMPARE(world.messages.last(), "No data found for Bench Press");
    QVERIFY(!state->hasHistory());

    save(uid, "b", 3, {{"exercises", ValueList{strength("Bench Press", {})}}});
    await(state->_fetchLastExerciseData());
    QVERIFY(state->hasHistory());
    // The title shows the workout's day (day 3 as 03/03/2024), and an element without sets gets a
    // single placeholder line.
    QCOMPARE(lines(*state), QStringList({"Last 03/03/2024 on Bench Press", "No sets recorded"}));
    state->hideHistory();
    QVERIFY(!state->hasHistory());
    // Fetching again restores the record so the next step can show that picking a different
    // suggestion drops it.
    await(state->_fetchLastExerciseData());
    state->selectSuggestion("Push-up");  // another name clears the record
    QVERIFY(!state->hasHistory());
  }

  void strengthCards_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<Value>("sets");
    QTest::addColumn<QStringList>("card");
    const QString title = "Last 02/03/2024 on Dip";
    // The RPE is appended only when set, a body-weight set shows "Body Weight" instead of a load,
    // and 20.0 prints as 20 while 22.5 keeps its decimal.
    QTest::newRow("kg") << "kg" << Value(ValueList{set(10, 20.0, false, 8), set(12, {}, true), set(5, 22.5)})
                        << QStringList{title, "Set 1: 10 repetitions - 20 kg - RPE: 8",
                                       "Set 2: 12 repetitions - Body Weight", "Set 3: 5 repetitions - 22.5 kg"};
    // Only the unit label changes; numbers are shown as stored, and an integer load prints like a
    // real one.
    QTest::newRow("lbs") << "lbs" << Value(ValueList{set(10, 20.0), set(3, 100)})
                         << QStringList{title, "Set 1: 10 repetitions - 20 lbs", "Set 2: 3 repetitions - 100 lbs"};
    QTest::newRow("no sets") << "kg" << Value() << QStringList{title, "No sets recorded"};
    // A wrongly typed set, repetition count or load replaces the whole card with one error line
    // rather than a partial card.
    QTest::newRow("a set not a map") << "kg" << Value(ValueList{Value(1)}) << QStringList{"Error displaying data"};
    QTest::newRow("text repetitions") << "kg" << Value(ValueList{set("10", 20.0)})
                                      << QStringList{"Error displaying data"};
    QTest::newRow("text load") << "kg" << Value(ValueList{set(10, "20")}) << QStringList{"Error displaying data"};
  }
  void strengthCards() {
    QFETCH(QString, unit);
    QFETCH(Value, sets);
    QFETCH(QStringList, card);
    World world;
    // The unit is set before the card is built, since the card reads it at that point.
    HolderScope::instance().lookup<UnitProvider>()->setUnit(unit);
    const QString uid = world.env.signIn();
    ValueMap dip{{"id", "x"}, {"name", "Dip"}};
    // A null row value means the sets key is left out entirely.
    if (!sets.isNull()) dip.insert("sets", sets);
    save(uid, "a", 2, {{"exercises", ValueList{dip}}});
    auto state = world.screen<AddExercisePageState>();
    await(state->_open({}, {}));
    state->selectSuggestion("Dip");
    await(state->_fetchLastExerciseData());
    QCOMPARE(lines(*state), card);
    // The build error is traced exactly when the card collapsed to its single error line.
    QCOMPARE(TraceLog::hasStartingWith("Error building exercise info: "), card.size() == 1);
  }

  void cardioCards_data() {
    QTest::addColumn<ValueMap>("entry");
    QTest::addColumn<QStringList>("card");
    const QString title = "Last 02/03/2024 on Swim";
    QTest::newRow("minutes and notes") << ValueMap{{"name", "Swim"}, {"duration", 25}, {"notes", "slow"}}
                                       << QStringList{title, "Duration: 25 minutes", "Notes: slow"};
    // A missing duration shows as 0 minutes, and an empty note produces no Notes line.
    QTest::newRow("no minutes, empty notes")
        << ValueMap{{"name", "Swim"}, {"notes", ""}} << QStringList{title, "Duration: 0 minutes"};
    QTest::newRow("text minutes") << ValueMap{{"name", "Swim"}, {"duration", "25"}}
                                  << QStringList{"Error displaying data"};
  }
  void cardioCards() {
    QFETCH(ValueMap, entry);
    QFETCH(QStringList, card);
    World world;
    const QString uid = world.env.signIn();
    save(uid, "a", 2, {{"cardioExercises", ValueList{entry}}});
    auto state = world.screen<AddCardioPageState>();
    await(state->_open({}, {}));
    state->searchTextEdited("Swim");
    await(state->_fetchLastExerciseData());
    QCOMPARE(lines(*state), card);
    state->searchTextEdited("Swimming");  // typing keeps the record; the title follows the name
    // Only a real card has a title to check; the error card has a single line.
    if (card.size() > 1) QCOMPARE(lines(*state).first(), "Last 02/03/2024 on Swimming");
  }

  void aStoredDateOfAnotherKindCannotBeShown() {
    World world;
    const QString uid = world.env.signIn();
    // Written directly rather than through save so the element can carry its own text date and the
    // workout has no type key.
    await(seances(uid).doc("a").set({{"date", at(2, 18).toTimestamp()},
                                     {"exercises", ValueList{ValueMap{{"name", "Dip"}, {"date", "yesterday"}}}}}));
    auto state = world.screen<AddExercisePageState>();
    await(state->_open({}, {}));
    state->selectSuggestion("Dip");
    await(state->_fetchLastExerciseData());
    QCOMPARE(lines(*state), QStringList{"Last 02/03/2024 on Dip"} << "No sets recorded");  // the workout's date wins
  }
};

// Runs every private slot, feeding each test the rows of its matching _data slot.
QTEST_MAIN(ExerciseHistoryTest)
#include "tst_exercise_history.moc"
