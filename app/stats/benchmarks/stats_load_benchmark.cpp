// Prints what the statistics screens cost over 1,000 and 10,000 saved workouts spread over the last 12
// months, read from the embedded cloud store through its plug-in: the statistics screen's load (query and
// rows), its cards, the weight screen's load and its two curves, each the median of several runs, with the
// ratio of the two sizes; and the worst gap of a 1 ms heartbeat timer while the loads ran (the longest the
// event loop went without coming back to draw or read input), against the 16.7 ms of one frame at 60 Hz.
// Build with optimisation (Release) for figures worth comparing.
#include "bench_timing.h"
#include "holder_scope.h"
#include "seance_test_support.h"
#include "stats_page.h"
#include "weight_stats_page.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>

#include <cloud_fixture.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCharts/QLineSeries>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr double kFrameMs = 1000.0 / 60;

// Runs the event loop (as the program does, waiting for events when there are none) until the screen
// state has loaded.
template <class State>
void runUntilLoaded(State& state) {
  QEventLoop loop;
  QObject::connect(&state, &State::loadingChanged, &loop, [&] {
    if (!state.loading()) loop.quit();
  });
  QTimer::singleShot(120000, &loop, [] { qFatal("the load never ended"); });
  if (state.loading()) loop.exec();
}

// A saved workout as the workout screen writes it: 5 exercises of 4 sets, 3 phases, weight and body fat.
corvane::ValueMap workout(corvane::Timestamp date, int i) {
  corvane::ValueList exercises;
  for (int e = 0; e < 5; ++e) {
    corvane::ValueList sets;
    for (int s = 0; s < 4; ++s)
      sets.push_back(corvane::ValueMap{{"repetitions", 10},
                                       {"weight", 40.0 + s * 2.5},
                                       {"isBodyWeight", false},
                                       {"additionalWeight", nullptr},
                                       {"rpe", 8},
                                       {"isUnilateral", false}});
    exercises.push_back(
        corvane::ValueMap{{"id", QString::number(e)}, {"name", "Bench Press"}, {"sets", sets}, {"tonnage", 1850.0}});
  }
  corvane::ValueList phases;
  for (const char* name : {"warmup", "training", "cardio"})
    phases.push_back(corvane::ValueMap{{"name", name}, {"start", date}, {"end", date}, {"duration", 600}});
  return {{"date", date},
          {"type", "push"},
          {"poids", QString::number(80 + (i % 50) / 10.0)},
          {"masseGrasse", QString::number(18 + (i % 30) / 10.0)},
          {"notes", ""},
          {"utilisateur", "bench@example.com"},
          {"muscleGroups", corvane::ValueMap{{"chest", true}, {"triceps", true}, {"back", false}}},
          {"phases", phases},
          {"totalDuration", 3600},
          {"exercises", exercises},
          {"totalTonnage", 9250.0},
          {"cardioExercises", corvane::ValueList{corvane::ValueMap{{"id", "c"}, {"name", "Bike"}, {"duration", 10}}}}};
}

void seed(const QString& uid, int count) {
  const auto seances = corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
  const corvane::LocalDateTime now = corvane::Clock::now();
  const int64_t span = 364LL * 86400 * 1000000;  // within the 12 months
  for (int first = 0; first < count; first += corvane::WriteBatch::kMaxWrites) {
    corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
    for (int i = first; i < std::min(count, first + corvane::WriteBatch::kMaxWrites); ++i)
      batch.set(seances.doc(QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0'))),
                workout(now.addMicros(-span * i / count).toTimestamp(), i));
    seance_test::await(batch.commit());
  }
}

struct Figures {
  double statsLoad, cards, weightLoad, curves, stall;
};

Figures measure(int count) {
  cloud_test::CloudFixture cloud;
  cloud.start();
  seed(cloud.signUp(QStringLiteral("bench%1@example.com").arg(count)).uid, count);
  HolderScope scope;
  // Beating over the loads only: the benchmark's own direct calls below (the cards, the curves) are not the
  // event loop's work.
  bench::Heartbeat heartbeat;
  std::vector<double> statsLoad, cards, weightLoad, curves, stalls;
  for (int run = 0; run < kRuns; ++run) {
    StatsPageState stats;  // starts with the last 7 days
    runUntilLoaded(stats);
    QElapsedTimer timer;
    heartbeat.start();
    timer.start();
    stats.selectPeriod(QStringLiteral("12months"));
    runUntilLoaded(stats);
    statsLoad.push_back(timer.nsecsElapsed() / 1e6);
    stalls.push_back(heartbeat.stop());
    if (stats.rows().size() != size_t(count)) qFatal("%zu rows for %d workouts", stats.rows().size(), count);

    timer.restart();
    const std::vector<StatsCard> shown = StatsPageState::buildCards(stats.rows(), QStringLiteral("12months"), "kg");
    cards.push_back(timer.nsecsElapsed() / 1e6);
    if (shown.size() != 6 || stats.cards()->size() != 6) qFatal("%d cards", int(shown.size()));

    heartbeat.start();
    timer.restart();
    WeightStatsPageState weight;
    weight.setSelectedPeriod(QStringLiteral("12months"));
    weight.initState();
    runUntilLoaded(weight);
    weightLoad.push_back(timer.nsecsElapsed() / 1e6);
    stalls.push_back(heartbeat.stop());

    timer.restart();
    QLineSeries weights, fats;
    weight.fillSeries(&weights, false, {"Weight (kg)", Qt::blue, Qt::white, Qt::black, Qt::gray});
    weight.fillSeries(&fats, true, {"Body Fat Evolution (%)", Qt::blue, Qt::white, Qt::black, Qt::gray});
    curves.push_back(timer.nsecsElapsed() / 1e6);
    if (weights.count() != count || fats.count() != count) qFatal("curves of %d points", int(weights.count()));
  }
  return {bench::median(statsLoad), bench::median(cards), bench::median(weightLoad), bench::median(curves),
          *std::max_element(stalls.begin(), stalls.end())};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the curves' series come from Qt Charts
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& line) {
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(line));
  });
  QTemporaryDir folder(QDir::current().filePath("stats-benchmark-XXXXXX"));
  qputenv("TMPDIR", folder.path().toLocal8Bit());
  corvane::Clock::setFixed(*corvane::LocalDateTime::fromLocal(2024, 3, 5, 10));

  std::printf("workouts  stats load ms  cards ms  weight load ms  curves ms  worst heartbeat gap ms (frame %.1f)\n",
              kFrameMs);
  const Figures small = measure(1000);
  const Figures large = measure(10000);
  for (const auto& [count, f] : {std::pair{1000, small}, std::pair{10000, large}})
    std::printf("%8d  %13.2f  %8.3f  %14.2f  %9.2f  %22.2f\n", count, f.statsLoad, f.cards, f.weightLoad, f.curves,
                f.stall);
  std::printf(
      "10x the workouts: stats load x%.1f, cards x%.1f, weight load x%.1f, curves x%.1f (linear: at most x12)\n",
      large.statsLoad / small.statsLoad, large.cards / small.cards, large.weightLoad / small.weightLoad,
      large.curves / small.curves);
  std::printf("worst gap of the 1 ms heartbeat during the loads: %.2f ms (%s one frame)\n",
              std::max(small.stall, large.stall),
              std::max(small.stall, large.stall) <= kFrameMs ? "within" : "MORE than");
  return 0;
}
