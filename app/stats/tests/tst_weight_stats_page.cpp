// The weight statistics screen's state: the values read from the saved workouts, the extremes that set
// the axes, the disclaimer asked at each opening, and its period of its own.
#include "dialog_service.h"
#include "drain_events.h"
#include "router.h"
#include "stats_fixture.h"
#include "unit_provider.h"
#include "weight_stats_page.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtCharts/QLineSeries>

using corvane::Value;
using corvane::ValueMap;
using namespace seance_test;
using namespace stats_test;

Q_DECLARE_METATYPE(corvane::Value)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

using Points = QList<QPointF>;

void waitLoaded(const WeightStatsPageState& page) {
  if (!QTest::qWaitFor([&] { return !page.loading(); }, 10000))
    QTest::qFail("the curves never loaded", __FILE__, __LINE__);
}

std::unique_ptr<WeightStatsPageState> openedWith(const QString& period) {
  auto page = std::make_unique<WeightStatsPageState>();
  page->setSelectedPeriod(period);
  page->initState();
  return page;
}

// The points a curve is drawn with, as the chart gets them.
Points curve(const WeightStatsPageState& page, bool fat) {
  QLineSeries series;
  page.fillSeries(&series, fat, {"curve", Qt::red, Qt::white, Qt::black, Qt::gray});
  return series.points();
}

double msAgo(int64_t seconds) { return double(ago(seconds).micros / 1000); }

}  // namespace

class WeightStatsPageTest : public QObject {
  Q_OBJECT

  QList<DialogService::Request> _asked;
  bool _answer = true;

 private slots:
  void initTestCase() { AppLocalizations::load(nullptr, QLocale("en")); }
  void init() {
    _asked.clear();
    _answer = true;
    DialogService::instance().setAnswerer([this](const DialogService::Request& request) {
      _asked << request;
      return _answer;
    });
  }
  void cleanup() { DialogService::instance().setAnswerer(nullptr); }

  // Texts "80,5" (a decimal comma), 81 and "" without a body fat that reads as a number: the weight curve
  // alone, two points, 78.5 to 83.
  void weightsAloneAfterYes() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    save(uid, "a", {{"date", ago(3 * kDay)}, {"poids", "80,5"}});
    save(uid, "b", {{"date", ago(2 * kDay)}, {"poids", ""}});
    save(uid, "c", {{"date", ago(kDay)}, {"poids", "81"}, {"masseGrasse", "8O"}});
    save(uid, "old", {{"date", ago(8 * kDay)}, {"poids", "90"}});

    auto page = openedWith("7days");
    QCOMPARE(page->selectedPeriodLocal(), "7days");
    QVERIFY(page->loading());
    waitLoaded(*page);
    QTRY_VERIFY(page->disclaimerAccepted());
    QCOMPARE(_asked.size(), 1);
    QCOMPARE(_asked[0].title, "Medical Disclaimer");
    QVERIFY(_asked[0].content.startsWith("This application is not a medical device."));
    QCOMPARE(_asked[0].cancelText, "No");
    QCOMPARE(_asked[0].confirmText, "Yes");
    QVERIFY(!_asked[0].dismissible);

    QCOMPARE(page->chartData().size(), size_t(3));
    QVERIFY(page->hasWeight());
    QVERIFY(!page->hasFat());
    QCOMPARE(page->weightAxisMin(), 78.5);
    QCOMPARE(page->weightAxisMax(), 83.0);
    QCOMPARE(curve(*page, false), (Points{{msAgo(3 * kDay), 80.5}, {msAgo(kDay), 81.0}}));
    QCOMPARE(curve(*page, true), Points{});
    QCOMPARE(page->dateFormat(), "MMM d");
  }

  // Body fat alone, and a single value: a one-point curve 2 either side of it.
  void bodyFatAloneOnePoint() {
    Environment env;
    HolderScope scope;
    save(env.signIn(), "a", {{"date", ago(kDay)}, {"masseGrasse", 18.0}});
    auto page = openedWith("7days");
    QTRY_VERIFY(page->disclaimerAccepted());
    QVERIFY(!page->hasWeight());
    QVERIFY(page->hasFat());
    QCOMPARE(page->fatAxisMin(), 16.0);
    QCOMPARE(page->fatAxisMax(), 20.0);
    QCOMPARE(curve(*page, true), (Points{{msAgo(kDay), 18.0}}));
    const QPointF nearest = page->nearestPoint(true, msAgo(kDay) + 3600000);
    QCOMPARE(nearest, QPointF(msAgo(kDay), 18.0));
    QCOMPARE(page->tooltipText(nearest, "Body Fat Evolution (%)"), "Body Fat Evolution (%)\nMar 4 : 18");
    QVERIFY(std::isnan(page->nearestPoint(false, msAgo(kDay)).x()));
  }

  // Nothing to draw: no disclaimer. Signed out: the same, without a query.
  void noValuesAsksNothing_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("workouts without values") << true;
    QTest::newRow("signed out") << false;
  }
  void noValuesAsksNothing() {
    QFETCH(bool, signedIn);
    Environment env;
    HolderScope scope;
    if (signedIn) save(env.signIn(), "a", {{"date", ago(kDay)}, {"poids", ""}, {"masseGrasse", nullptr}});
    auto page = openedWith("30days");
    waitLoaded(*page);
    corvane::testing::drainEvents();
    QCOMPARE(page->chartData().size(), size_t(signedIn ? 1 : 0));
    QVERIFY(!page->hasWeight() && !page->hasFat());
    QVERIFY(_asked.isEmpty());
  }

  // No at the disclaimer closes the screen; a new opening asks again.
  void noClosesTheScreenAndANewOpeningAsksAgain() {
    Environment env;
    HolderScope scope;
    save(env.signIn(), "a", {{"date", ago(kDay)}, {"poids", "80"}});
    Navigator* navigator = AppRouter::router()->shellNavigator();
    navigator->push(QUrl("qrc:/stats.qml"), {});
    navigator->push(QUrl("qrc:/weight.qml"), {});
    _answer = false;
    auto page = openedWith("7days");
    QSignalSpy closed(page.get(), &WeightStatsPageState::closed);
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(navigator->depth(), 1);
    QVERIFY(!page->disclaimerAccepted());

    _answer = true;
    auto again = openedWith("7days");
    QTRY_VERIFY(again->disclaimerAccepted());
    QCOMPARE(_asked.size(), 2);
    navigator->clear();
  }

  // After Yes, another period reloads without asking; the period on show chosen again does nothing.
  void periodsOfItsOwn() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    save(uid, "recent", {{"date", ago(kDay)}, {"poids", "80"}});
    save(uid, "older", {{"date", ago(200 * kDay)}, {"poids", "84"}});
    auto page = openedWith("30days");
    QCOMPARE(page->selectedPeriodLocal(), "30days");
    QTRY_VERIFY(page->disclaimerAccepted());
    QCOMPARE(page->chartData().size(), size_t(1));

    QSignalSpy changes(page.get(), &WeightStatsPageState::loadingChanged);
    page->selectPeriod("30days");
    QCOMPARE(changes.size(), 0);
    page->selectPeriod("12months");
    QVERIFY(page->loading());
    waitLoaded(*page);
    QCOMPARE(page->chartData().size(), size_t(2));
    QCOMPARE(page->weightAxisMax(), 86.0);
    QCOMPARE(page->dateFormat(), "MMM");
    corvane::testing::drainEvents();
    QCOMPARE(_asked.size(), 1);
    QCOMPARE(page->selectedPeriod(), "30days");  // the handed-over period stays as it was
  }

  // A failed query ends loading, keeps what was shown and says why on the debug console.
  void aFailedQueryKeepsTheCurves() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    save(uid, "recent", {{"date", ago(kDay)}, {"poids", "80"}});
    save(uid, "bad", {{"date", ago(20 * kDay)}});
    env.cloud().sql("UPDATE documents SET data = ? WHERE id = 'bad'", {QByteArray::fromHex("01")});
    auto page = openedWith("7days");
    QTRY_VERIFY(page->disclaimerAccepted());
    TraceLog::clear();
    page->selectPeriod("30days");
    waitLoaded(*page);
    QCOMPARE(page->chartData().size(), size_t(1));
    QVERIFY(page->hasWeight());
    QVERIFY2(TraceLog::hasStartingWith("Error loading chart data for WeightStatsPage: "),
             qPrintable(TraceLog::lines().join('\n')));
  }
};

int main(int argc, char** argv) {
  // The chart's series come from Qt Charts, which wants the widgets' application.
  QApplication app(argc, argv);
  WeightStatsPageTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_weight_stats_page.moc"
