// The statistics screen's state: which saved workouts a period takes, what its cards read, and how
// loading, failures and the way to the weight curves behave.
#include "dialog_service.h"
#include "drain_events.h"
#include "router.h"
#include "stats_fixture.h"
#include "stats_page.h"
#include "unit_provider.h"

#include <QSignalSpy>

using corvane::Value;
using corvane::ValueMap;
using namespace seance_test;
using namespace stats_test;

Q_DECLARE_METATYPE(corvane::Value)
Q_DECLARE_METATYPE(std::vector<StatsRow>)

namespace {

using Cards = QList<QStringList>;  // each card as title, value, subtitle

Cards shown(const StatsPageState& page) {
  Cards cards;
  for (const StatsCard& card : page.cards()->rows()) cards << QStringList{card.title, card.value, card.subtitle};
  return cards;
}

Cards cardsOf(const std::vector<StatsRow>& rows, const QString& period, const QString& unit = "kg") {
  Cards cards;
  for (const StatsCard& card : StatsPageState::buildCards(rows, period, unit))
    cards << QStringList{card.title, card.value, card.subtitle};
  return cards;
}

void waitLoaded(const StatsPageState& page) {
  if (!QTest::qWaitFor([&] { return !page.loading(); }, 10000))
    QTest::qFail("the statistics never loaded", __FILE__, __LINE__);
}

// The workouts of the boundary fixture, newest last. d8 lies one second beyond 12 months and counts
// nowhere; its large figures would show in every card if it did.
void saveBoundaryFixture(const QString& uid) {
  // Imported: no "exercises" key, numbers in "poids".
  save(uid, "d3",
       {{"date", ago(7 * kDay)},
        {"type", "legs"},
        {"poids", 79.0},
        {"muscleGroups", ValueMap{{"quads", true}, {"glutes", true}, {"calves", true}}},
        {"totalDuration", 1800},
        {"totalTonnage", 2500},
        {"cardioExercises", entries(2)},
        {"importedFrom", "json_import_tool_v1"}});
  // Without phases, one second inside the 7 days.
  save(uid, "d2",
       {{"date", ago(7 * kDay - 1)},
        {"type", "custom"},
        {"poids", "81"},
        {"muscleGroups", ValueMap{}},
        {"totalDuration", 0},
        {"exercises", entries(0)},
        {"totalTonnage", 0.0},
        {"cardioExercises", entries(0)}});
  save(uid, "d1",
       {{"date", ago(3600)},
        {"type", "chestTriceps"},
        {"poids", "80.5"},
        {"masseGrasse", "18"},
        {"muscleGroups", ValueMap{{"chest", true}, {"triceps", true}, {"back", false}}},
        {"phases", phases()},
        {"totalDuration", 3600},
        {"exercises", entries(4)},
        {"totalTonnage", 1000.0},
        {"cardioExercises", entries(1)}});
  // One second outside the 7 days; a floating-point duration counts 0.
  save(uid, "d4",
       {{"date", ago(7 * kDay + 1)},
        {"poids", ""},
        {"muscleGroups", ValueMap{{"abs", true}}},
        {"phases", phases()},
        {"totalDuration", 3600.0},
        {"exercises", entries(5)},
        {"totalTonnage", 1.5},
        {"cardioExercises", entries(2)}});
  // Exactly 30 days; null muscle groups.
  save(uid, "d5",
       {{"date", ago(30 * kDay)},
        {"muscleGroups", nullptr},
        {"totalDuration", 100},
        {"exercises", entries(3)},
        {"totalTonnage", 0}});
  save(uid, "d6",
       {{"date", ago(30 * kDay + 1)},
        {"muscleGroups", ValueMap{{"biceps", true}, {"forearms", true}}},
        {"totalDuration", 101},
        {"exercises", entries(2)},
        {"totalTonnage", 300.25},
        {"cardioExercises", entries(1)}});
  // Exactly 365 days.
  save(uid, "d7",
       {{"date", ago(365 * kDay)},
        {"muscleGroups", ValueMap{{"chest", true}}},
        {"totalDuration", 7200},
        {"exercises", entries(1)}});
  save(uid, "d8",
       {{"date", ago(365 * kDay + 1)},
        {"muscleGroups", ValueMap{{"chest", true}, {"back", true}}},
        {"totalDuration", 99999},
        {"exercises", entries(10)},
        {"totalTonnage", 9999.0},
        {"cardioExercises", entries(10)}});
}

}  // namespace

class StatsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { AppLocalizations::load(nullptr, QLocale("en")); }
  void cleanup() { DialogService::instance().setAnswerer(nullptr); }

  // Every card of every period over the boundary fixture, worked out by hand.
  void cardsOfEachPeriodAtItsBoundaries_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<Cards>("expected");
    // d3 (exactly 7 days), d2 (7 days less a second), d1: 3 workouts; exercises 0+0+4 over 1 workout with
    // any; groups 3+0+2 over 2; cardio 2+0+1; durations 1800+0+3600 over 2; tonnage 2500+0+1000 over 2.
    QTest::newRow("7 days") << "7days"
                            << "kg"
                            << Cards{{"Workouts", "3", "0.4/day"},
                                     {"Exercises", "4", "4.0/Workout"},
                                     {"Muscle Groups", "5", "2.5/Workout"},
                                     {"Cardio", "3", "0.4/day"},
                                     {"Average Duration", "0h45", "Total duration: 1h30"},
                                     {"Total Tonnage", "1750 kg/Workout", "Total Tonnage: 3500 kg"}};
    // The same stored figures under the other label.
    QTest::newRow("7 days in pounds") << "7days"
                                      << "lbs"
                                      << Cards{{"Workouts", "3", "0.4/day"},
                                               {"Exercises", "4", "4.0/Workout"},
                                               {"Muscle Groups", "5", "2.5/Workout"},
                                               {"Cardio", "3", "0.4/day"},
                                               {"Average Duration", "0h45", "Total duration: 1h30"},
                                               {"Total Tonnage", "1750 lbs/Workout", "Total Tonnage: 3500 lbs"}};
    // + d4 (7 days and a second) and d5 (exactly 30 days): 5 workouts, 5/30 = 0.17; exercises 12 over 3;
    // groups 6 over 3; cardio 5, 5/30; durations 5500 (d4's 3600.0 counts 0) over 3 = 1833 s; tonnage
    // 3501.5 over 3 = 1167.2, and 3501.5 shown whole rounds its half up.
    QTest::newRow("30 days") << "30days"
                             << "kg"
                             << Cards{{"Workouts", "5", "0.2/day"},
                                      {"Exercises", "12", "4.0/Workout"},
                                      {"Muscle Groups", "6", "2.0/Workout"},
                                      {"Cardio", "5", "0.2/day"},
                                      {"Average Duration", "0h30", "Total duration: 1h31"},
                                      {"Total Tonnage", "1167 kg/Workout", "Total Tonnage: 3502 kg"}};
    // + d6 and d7 (exactly 365 days), not d8: 7 workouts; exercises 15 over 5; groups 9 over 5; cardio 6;
    // durations 12801 over 5 = 2560 s; tonnage 3801.75 over 4 = 950.4.
    QTest::newRow("12 months") << "12months"
                               << "kg"
                               << Cards{{"Workouts", "7", "0.0/day"},
                                        {"Exercises", "15", "3.0/Workout"},
                                        {"Muscle Groups", "9", "1.8/Workout"},
                                        {"Cardio", "6", "0.0/day"},
                                        {"Average Duration", "0h42", "Total duration: 3h33"},
                                        {"Total Tonnage", "950 kg/Workout", "Total Tonnage: 3802 kg"}};
  }
  void cardsOfEachPeriodAtItsBoundaries() {
    QFETCH(QString, period);
    QFETCH(QString, unit);
    QFETCH(Cards, expected);
    Environment env;
    HolderScope scope;
    scope.lookup<UnitProvider>()->setUnit(unit);
    saveBoundaryFixture(env.signIn());

    StatsPageState page;
    QCOMPARE(page.selectedPeriod(), "7days");
    waitLoaded(page);
    if (period != page.selectedPeriod()) {
      page.selectPeriod(period);
      QVERIFY(page.loading());
      waitLoaded(page);
    }
    QCOMPARE(shown(page), expected);
  }

  // Edge cases of the aggregates, on rows made directly.
  void aggregates_data() {
    QTest::addColumn<QString>("period");
    QTest::addColumn<std::vector<StatsRow>>("rows");
    QTest::addColumn<Cards>("expected");
    const auto workouts = [](int n) { return std::vector<StatsRow>(static_cast<size_t>(n)); };
    QTest::newRow("no workouts") << "7days" << workouts(0)
                                 << Cards{{"Workouts", "0", "0.0/day"},
                                          {"Exercises", "0", "0.0/Workout"},
                                          {"Muscle Groups", "0", "0.0/Workout"},
                                          {"Cardio", "0", "0.0/day"},
                                          {"Average Duration", "0h00", "Total duration: 0h00"}};
    QTest::newRow("73 in 12 months") << "12months" << workouts(73)
                                     << Cards{{"Workouts", "73", "0.2/day"},
                                              {"Exercises", "0", "0.0/Workout"},
                                              {"Muscle Groups", "0", "0.0/Workout"},
                                              {"Cardio", "0", "0.0/day"},
                                              {"Average Duration", "0h00", "Total duration: 0h00"}};
    // Exercises 4, 0, 5: the workout without any is left out of the average; durations 100 and 101
    // average 100 seconds, shown as a minute; a tonnage of 1.5 alone gives a card of 2.
    QTest::newRow("averages over the workouts that have some")
        << "unknown" << std::vector<StatsRow>{{4, 0, 100, 0.0, 1}, {0, 0, 101, 0.0, 0}, {5, 0, 0, 1.5, 2}}
        << Cards{{"Workouts", "3", "0.0/day"},
                 {"Exercises", "9", "4.5/Workout"},
                 {"Muscle Groups", "3", "1.5/Workout"},
                 {"Cardio", "0", "0.0/day"},
                 {"Average Duration", "0h01", "Total duration: 0h03"},
                 {"Total Tonnage", "2 kg/Workout", "Total Tonnage: 2 kg"}};
  }
  void aggregates() {
    QFETCH(QString, period);
    QFETCH(std::vector<StatsRow>, rows);
    QFETCH(Cards, expected);
    QCOMPARE(cardsOf(rows, period), expected);
  }

  void whatARowCounts_data() {
    QTest::addColumn<Value>("document");
    QTest::addColumn<QList<qint64>>("counted");  // exercises, cardio, duration, muscle groups
    QTest::addColumn<double>("tonnage");
    QTest::newRow("empty document") << Value(ValueMap{}) << QList<qint64>{0, 0, 0, 0} << 0.0;
    QTest::newRow("floating-point duration")
        << Value(ValueMap{{"totalDuration", 3600.0}, {"totalTonnage", 12}}) << QList<qint64>{0, 0, 0, 0} << 12.0;
    QTest::newRow("texts where numbers belong")
        << Value(ValueMap{{"totalDuration", "3600"}, {"totalTonnage", "12"}, {"exercises", "4"}})
        << QList<qint64>{0, 0, 0, 0} << 0.0;
    QTest::newRow("true, false, true and a text")
        << Value(ValueMap{{"muscleGroups", ValueMap{{"chest", true}, {"back", false}, {"abs", true}, {"x", "true"}}},
                          {"exercises", entries(2)},
                          {"cardioExercises", entries(3)},
                          {"totalDuration", 42}})
        << QList<qint64>{2, 3, 42, 2} << 0.0;
  }
  void whatARowCounts() {
    QFETCH(Value, document);
    QFETCH(QList<qint64>, counted);
    QFETCH(double, tonnage);
    const StatsRow row = StatsRow::fromDocument(document.toMap());
    QCOMPARE((QList<qint64>{row.exercises, row.cardio, row.duration, row.muscleGroups}), counted);
    QCOMPARE(row.tonnage, tonnage);
  }

  void formatDuration_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0h00";
    QTest::newRow("59") << qint64(59) << "0h00";
    QTest::newRow("3725") << qint64(3725) << "1h02";
    QTest::newRow("5400") << qint64(5400) << "1h30";
    QTest::newRow("90000") << qint64(90000) << "25h00";
  }
  void formatDuration() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(StatsPageState::_formatDuration(seconds), text);
  }

  // Rounding to the nearest of the double's exact value, halves up.
  void fixedDigits_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("2.25 to one digit") << 2.25 << 1 << "2.3";
    QTest::newRow("2.5 to none") << 2.5 << 0 << "3";
    QTest::newRow("0.35 lies below its half") << 0.35 << 1 << "0.3";
    QTest::newRow("0.45 lies above its half") << 0.45 << 1 << "0.5";
    QTest::newRow("9.96 carries") << 9.96 << 1 << "10.0";
    QTest::newRow("99.5 carries into a new digit") << 99.5 << 0 << "100";
    QTest::newRow("zero") << 0.0 << 1 << "0.0";
    QTest::newRow("large") << 123456789.75 << 1 << "123456789.8";
  }
  void fixedDigits() {
    QFETCH(double, x);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(StatsPageState::fixed(x, digits), text);
  }

  // A failed load ends loading, keeps the rows it had and says why on the debug console.
  void failuresKeepTheRowsShown_data() {
    QTest::addColumn<bool>("unreadableStore");
    QTest::newRow("muscle groups not a map") << false;
    QTest::newRow("stored document unreadable") << true;
  }
  void failuresKeepTheRowsShown() {
    QFETCH(bool, unreadableStore);
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    save(uid, "recent", {{"date", ago(3600)}, {"exercises", entries(2)}, {"totalDuration", 600}});
    save(uid, "bad",
         {{"date", ago(20 * kDay)}, {"muscleGroups", unreadableStore ? Value(ValueMap{}) : Value("chest")}});
    if (unreadableStore)  // a stored value that is not a document map
      env.cloud().sql("UPDATE documents SET data = ? WHERE id = 'bad'", {QByteArray::fromHex("01")});

    StatsPageState page;
    waitLoaded(page);
    const Cards sevenDays = shown(page);
    QCOMPARE(sevenDays.value(0), (QStringList{"Workouts", "1", "0.1/day"}));
    TraceLog::clear();
    page.selectPeriod("30days");
    waitLoaded(page);
    QCOMPARE(page.selectedPeriod(), "30days");
    QCOMPARE(page.rows().size(), size_t(1));  // the 7 days' row, kept
    QVERIFY2(TraceLog::hasStartingWith("Error loading stats: "), qPrintable(TraceLog::lines().join('\n')));
  }

  // Choosing a period while another loads: the last one chosen stands, whichever answer comes last.
  void theLastChosenPeriodStands() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    save(uid, "recent", {{"date", ago(3600)}});
    save(uid, "older", {{"date", ago(20 * kDay)}});
    StatsPageState page;
    page.selectPeriod("30days");
    page.selectPeriod("7days");
    page.selectPeriod("30days");
    waitLoaded(page);
    corvane::testing::drainEvents();  // the store answers in order: every answer is in
    QCOMPARE(page.selectedPeriod(), "30days");
    QCOMPARE(page.rows().size(), size_t(2));
    // The current period chosen again loads again.
    QSignalSpy loadingChanges(&page, &StatsPageState::loadingChanged);
    QSignalSpy periodChanges(&page, &StatsPageState::selectedPeriodChanged);
    QSignalSpy cardChanges(page.cards(), &QAbstractItemModel::dataChanged);
    page.selectPeriod("30days");
    QVERIFY(page.loading());
    waitLoaded(page);
    QCOMPARE(loadingChanges.size(), 2);
    QCOMPARE(periodChanges.size(), 0);
    QCOMPARE(cardChanges.size(), 0);  // the same workouts: the cards on show stay as they are
  }

  // More workouts than one answer carries, three to each instant: every one counted once.
  void workoutsOverManyAnswers() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
    for (int i = 0; i < 450; ++i)
      batch.set(seances(uid).doc(QStringLiteral("w%1").arg(i)),
                {{"date", ago(kDay + (i / 3) * 60)}, {"exercises", entries(1 + i % 2)}, {"totalDuration", 60}});
    await(batch.commit());
    StatsPageState page;
    waitLoaded(page);
    const Cards cards = shown(page);
    QCOMPARE(cards.value(0), (QStringList{"Workouts", "450", "64.3/day"}));
    QCOMPARE(cards.value(1), (QStringList{"Exercises", "675", "1.5/Workout"}));
    QCOMPARE(cards.value(4), (QStringList{"Average Duration", "0h01", "Total duration: 7h30"}));
  }

  // A screen closed before its answer arrives drops it.
  void aClosedScreenDropsItsAnswer() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    save(uid, "recent", {{"date", ago(3600)}});
    auto page = std::make_unique<StatsPageState>();
    page.reset();
    // The store answers in order: a write asked after the screen's read ends once that read's answer is in.
    save(uid, "later", {{"date", ago(7200)}});
    corvane::testing::drainEvents();
  }

  void signedOutTheIndicatorStays() {
    Environment env;
    HolderScope scope;
    StatsPageState page;
    corvane::testing::drainEvents();
    QVERIFY(page.loading());
  }

  // The scale button: a short message while loading or with no workout in the period; otherwise the
  // weight statistics pushed above the screen with the period.
  void scaleButton() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    save(uid, "older", {{"date", ago(20 * kDay)}});
    Navigator* navigator = AppRouter::router()->shellNavigator();
    QSignalSpy pushed(navigator, &Navigator::pushed);
    QSignalSpy messages(&DialogService::instance(), &DialogService::messageRequested);

    StatsPageState page;
    page.openWeightStats();  // still loading
    waitLoaded(page);
    page.openWeightStats();  // nothing in the last 7 days
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1).at(0).toString(), "Chargement des données...");
    QCOMPARE(pushed.size(), 0);

    page.selectPeriod("30days");
    waitLoaded(page);
    page.openWeightStats();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(pushed.size(), 1);
    auto* route = pushed.at(0).at(0).value<PageRoute*>();
    QCOMPARE(route->page(), QUrl("qrc:/qt/qml/Vorbel/stats/WeightStatsPage.qml"));
    QCOMPARE(route->properties(), (QVariantMap{{"selectedPeriod", "30days"}}));
    navigator->clear();
  }
};

QTEST_MAIN(StatsPageTest)
#include "tst_stats_page.moc"
