// Prints what the history look-up costs against the length of the user's history: the newest workout
// holds the exercise with 50 and with 5,000 saved workouts (the cost should not grow with the history), and
// the only match is the oldest of 5,000 (the whole history is read). Beside them, one read of the whole
// history in a single query. Everything goes through the cloud plug-ins to a temporary embedded store.
// Build it with optimisation (Release) for figures worth comparing.
#include "exercise_history.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>
#include <corvane/wait_for.h>

#include <cloud_fixture.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

// The median of `runs` runs, in milliseconds.
double medianMs(int runs, const std::function<void()>& run) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    ms.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

ValueMap workout(int day, const QString& exercise) {
  ValueList sets;
  for (int s = 0; s < 4; ++s) sets.emplace_back(ValueMap{{"repetitions", 10}, {"weight", 60.0 + s}});
  ValueList exercises;
  for (int e = 0; e < 5; ++e)
    exercises.emplace_back(
        ValueMap{{"id", "x"}, {"name", e == 4 ? exercise : QString("Other %1").arg(e)}, {"sets", sets}});
  const auto date = corvane::LocalDateTime::fromMillisSinceEpoch(1'600'000'000'000LL + day * 86'400'000LL);
  return {{"date", date.toTimestamp()}, {"type", "legs"}, {"exercises", std::move(exercises)}};
}

// `count` workouts, day 0 the oldest; the exercise is in the one at `matchDay` only.
void fill(const QString& uid, int count, int matchDay) {
  const auto seances = corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
  for (int first = 0; first < count; first += corvane::WriteBatch::kMaxWrites) {
    corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
    for (int day = first; day < std::min(count, first + corvane::WriteBatch::kMaxWrites); ++day)
      batch.set(seances.doc(QString::number(day)), workout(day, day == matchDay ? "Squat" : "Lunge"));
    corvane::await(batch.commit());
  }
}

double lookUp(const QString& uid, int runs) {
  const auto once = [&] {
    if (!corvane::await(ExerciseHistory::findLast(uid, "exercises", "Squat"))) qFatal("no match found");
  };
  once();  // warms the store's caches
  return medianMs(runs, once);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QTemporaryDir folder(QDir::current().filePath("exercise-history-benchmark-XXXXXX"));
  qputenv("TMPDIR", folder.path().toLocal8Bit());

  cloud_test::CloudFixture cloud;
  cloud.start();
  // Each user reads and writes only their own workouts: each history is filled and read while its owner is
  // signed in.
  const QString small = cloud.signUp("small@example.com").uid;
  fill(small, 50, 49);
  const double recentSmall = lookUp(small, 40);
  const QString large = cloud.signUp("large@example.com").uid;
  fill(large, 5000, 4999);
  const double recentLarge = lookUp(large, 40);
  const double wholeQuery = medianMs(5, [&] {
    corvane::await(corvane::DocumentStore::instance()
                       .collection("users")
                       .doc(large)
                       .collection("seances")
                       .orderBy("date", true)
                       .get());
  });
  const QString oldest = cloud.signUp("oldest@example.com").uid;
  fill(oldest, 5000, 0);
  const double matchOldest = lookUp(oldest, 5);

  std::printf("History look-up, medians\n");
  std::printf("  newest of    50 holds it        %9.3f ms\n", recentSmall);
  std::printf("  newest of 5,000 holds it        %9.3f ms   (%.2f x the 50 case; at most 3 wanted)\n", recentLarge,
              recentLarge / recentSmall);
  std::printf("  only the oldest of 5,000        %9.3f ms\n", matchOldest);
  std::printf("  reference: all 5,000 in one query %7.3f ms\n", wholeQuery);
  return 0;
}
