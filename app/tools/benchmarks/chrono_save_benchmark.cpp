// Prints what the running stopwatch costs the interface: one tick's save of its four keys and one deferred
// preference write on the interface's thread, the file replace that the store's writer thread does for
// them, a synced write for reference with the disk's sync latency beside it, and the main-thread time spent per
// second of wall time while it runs, over a preferences folder that also holds a workout draft of realistic size.
// Everything lives in a temporary folder under the current one, so that it is written to the same disk. Build it
// with optimisation (Release) for figures worth comparing; the synced figures vary with the machine's load.
#include "bench_timing.h"
#include "chronometre_widget.h"
#include "holder_scope.h"

#include <corvane/preferences.h>
#include <corvane/wait_for.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

#include <qcorotask.h>

namespace {

constexpr int kRuns = 200;

using bench::medianMs;

// The application that adds up the wall time the main thread spends handling events (timer ticks and the
// saves they start included), which is the time the interface could not answer.
class TimedApplication : public QCoreApplication {
 public:
  using QCoreApplication::QCoreApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (_depth++ > 0) {
      const bool handled = QCoreApplication::notify(receiver, event);
      --_depth;
      return handled;
    }
    QElapsedTimer timer;
    timer.start();
    const bool handled = QCoreApplication::notify(receiver, event);
    busyNs += timer.nsecsElapsed();
    --_depth;
    return handled;
  }
  qint64 busyNs = 0;

 private:
  int _depth = 0;
};

// The main thread's busy time per second of wall time over `seconds`.
double busyMsPerSecond(TimedApplication& app, int seconds) {
  const qint64 before = app.busyNs;
  QElapsedTimer wall;
  wall.start();
  QTest::qWait(seconds * 1000);
  return (app.busyNs - before) / 1e6 / (wall.elapsed() / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  TimedApplication app(argc, argv);
  QTemporaryDir folder(QDir::current().filePath("chrono-save-benchmark-XXXXXX"));
  corvane::Preferences::setDirectory(folder.path());
  corvane::Preferences& prefs = corvane::Preferences::instance();
  // Beside the stopwatch's keys, what a user's file holds: the settings and a draft of 30 exercises.
  prefs.setString("unit", "kg");
  prefs.setString("draft_seance", QString(24'000, QLatin1Char('x')), corvane::Durability::Synced,
                  corvane::Placement::OwnFile);

  HolderScope scope;
  ChronometreWidgetState chrono;
  chrono._startChronometre();

  using corvane::Durability;
  // On the interface's thread: a tick's save and one deferred write hand the contents to the writer.
  const double save = medianMs(kRuns, [&] { corvane::await(chrono._saveChronoPreferences(Durability::Deferred)); });
  const double write = medianMs(kRuns, [&] { prefs.setInt("chrono_elapsed_time", 1, Durability::Deferred); });
  // The file replace itself, as the writer thread does it, and a synced write as the other saves do it.
  const double replace = medianMs(kRuns, [&] {
    prefs.setInt("chrono_elapsed_time", 2, Durability::Deferred);
    prefs.flush();
  });
  bench::SyncProbe sync(folder.path());
  const std::vector<double> synced =
      bench::interleavedMediansMs(kRuns / 4, {[&] { prefs.setInt("chrono_elapsed_time", 3); }, std::ref(sync)});

  // The stopwatch running on its own ticker, then paused: the main thread's busy time per second.
  constexpr int kSeconds = 5;
  const double busy = busyMsPerSecond(app, kSeconds);
  chrono._pauseChronometre();
  const double idle = busyMsPerSecond(app, kSeconds);

  std::printf("preferences file: %lld bytes\n", static_cast<long long>(QFileInfo(prefs.filePath()).size()));
  std::printf("one tick's save (4 deferred writes), interface thread: %.3f ms median\n", save);
  std::printf("one deferred write, interface thread:               %.3f ms median\n", write);
  std::printf("one file replace without a flush, writer thread:    %.3f ms median\n", replace);
  std::printf("one synced write, interface thread:                 %.3f ms median\n", synced[0]);
  std::printf("the disk's sync latency (fsync), in turn with it:   %.3f ms median\n", synced[1]);
  std::printf("main-thread busy time per second while running: %.2f ms (paused, for reference: %.2f ms)\n", busy, idle);
  std::printf("elapsed shown after the run: %s\n", qPrintable(chrono._formatChronoTime()));
  return 0;
}
