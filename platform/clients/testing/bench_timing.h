// What the benchmarks share: the median time of a number of runs of a piece of work, the disk's sync
// latency, printed beside each ratio so that a figure can be compared across machines, and a heartbeat
// that measures how long the event loop went without running its timers. On a shared machine
// the disk's latency drifts from second to second, so the pieces of work a ratio compares are run in turn
// (interleaved), each median then covering the same stretch of time.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace bench {

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median of `runs` runs of each piece of work, in milliseconds; the pieces run in turn.
inline std::vector<double> interleavedMediansMs(int runs, const std::vector<std::function<void()>>& work) {
  std::vector<std::vector<double>> ms(work.size());
  for (int i = 0; i < runs; ++i) {
    for (size_t k = 0; k < work.size(); ++k) {
      QElapsedTimer timer;
      timer.start();
      work[k]();
      ms[k].push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& values : ms) medians.push_back(median(std::move(values)));
  return medians;
}

// The median of `runs` runs, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& run) { return interleavedMediansMs(runs, {run})[0]; }

// Rewrites a small file in a folder and syncs it to the disk (fsync): what one durable write costs at
// least on that disk. Run it among the work a ratio compares, to time it over the same stretch.
class SyncProbe {
 public:
  explicit SyncProbe(const QString& folder) : _file(QDir(folder).filePath(QStringLiteral("sync-latency-probe"))) {
    if (!_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
      qFatal("cannot write %s", qPrintable(_file.fileName()));
  }
  ~SyncProbe() { _file.remove(); }
  void operator()() {
    const QByteArray bytes(64, 'x');
    if (!_file.seek(0) || _file.write(bytes) != bytes.size() || !_file.flush() || ::fsync(_file.handle()) != 0)
      qFatal("cannot sync %s", qPrintable(_file.fileName()));
  }

 private:
  QFile _file;
};

// A 1 ms timer on the event loop. The worst gap between two of its beats is the longest the loop ran
// without coming back to its due timers: what a frame, a key press or a tick waits at worst meanwhile,
// wherever the work ran (an event, a reply, a coroutine resumed, the dispatcher's own sources).
class Heartbeat {
 public:
  Heartbeat() {
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(1);
    QObject::connect(&_timer, &QTimer::timeout, [this] { beat(); });
  }
  void start() {
    _gaps.clear();
    _last.start();
    _timer.start();
  }
  // Stops it and gives the worst gap in ms, the stretch since the last beat included.
  double stop() {
    beat();
    _timer.stop();
    return *std::max_element(_gaps.begin(), _gaps.end());
  }
  // Every gap of the last run, in ms.
  const std::vector<double>& gaps() const { return _gaps; }

 private:
  void beat() {
    _gaps.push_back(_last.nsecsElapsed() / 1e6);
    _last.restart();
  }

  QTimer _timer;
  QElapsedTimer _last;
  std::vector<double> _gaps;
};

// One row of the figures that a goal concerns: Vorbel's figure, the reference's, their ratio and the
// disk's sync latency beside them (a Markdown table row under tableHeader()).
inline void printTableHeader() {
  std::printf("\n| measure | Vorbel | reference | ratio | goal | sync latency |\n|---|---|---|---|---|---|\n");
}
inline void printRatio(const char* measure, double vorbelMs, double referenceMs, double syncMs, const char* goal) {
  std::printf("| %s | %.2f ms | %.2f ms | %.2f | %s | %.3f ms |\n", measure, vorbelMs, referenceMs,
              vorbelMs / referenceMs, goal, syncMs);
}

}  // namespace bench
