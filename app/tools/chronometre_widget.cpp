/*
 * Keeps the stopwatch as a start instant plus the milliseconds accumulated before the last pause,
 * so each 100 ms tick recomputes the elapsed time from Clock::now instead of adding up ticks.
 * Every button and tick changes the fields, calls publish to signal what changed, then starts a
 * save that is not waited for. The saved elapsed value has the span run since the start instant
 * taken out, and the load adds back the time since that instant, including any time the
 * application was closed.
 */
#include "chronometre_widget.h"

#include "app_logging.h"
#include "assign_changed.h"
#include "detached_task.h"
#include "rest_timer_provider.h"

#include <corvane/preferences.h>

using corvane::Clock;
using corvane::Durability;
using corvane::LocalDateTime;
using corvane::Preferences;

namespace {

const QString kIsRunning = QStringLiteral("chrono_is_running");
const QString kIsPaused = QStringLiteral("chrono_is_paused");
const QString kStartTime = QStringLiteral("chrono_start_time");
const QString kElapsedTime = QStringLiteral("chrono_elapsed_time");

// Whole milliseconds from `from` to `to`, truncated towards zero.
qint64 millisBetween(const LocalDateTime& from, const LocalDateTime& to) {
  // Negative if `to` lies before `from`; 1999 µs gives 1.
  return (to.microsSinceEpoch() - from.microsSinceEpoch()) / 1000;
}

// Width 2 is only a minimum: 5 gives "05", and 123 hours give "123".
QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

ChronometreWidgetState::ChronometreWidgetState(QObject* parent) : QObject(parent) {
  _timer.setInterval(100);
  connect(&_timer, &QTimer::timeout, this, &ChronometreWidgetState::_tick);
  startDetached(this, _loadChronoPreferences(), lcTools, "[ChronometreWidgetState/_loadChronoPreferences]");
}

ChronometreWidgetState::~ChronometreWidgetState() {
  _timer.stop();
  _startSave();
}

QCoro::Task<> ChronometreWidgetState::_loadChronoPreferences() {
  Preferences& prefs = Preferences::instance();
  const bool running = prefs.getBool(kIsRunning).value_or(false);
  const bool paused = prefs.getBool(kIsPaused).value_or(false);
  const std::optional<qint64> start = prefs.getInt(kStartTime);
  const qint64 elapsed = prefs.getInt(kElapsedTime).value_or(0);

  if (!running || !start) {
    _elapsedMilliseconds = elapsed;
    publish();
    co_return;
  }
  const LocalDateTime startTime = LocalDateTime::fromMillisSinceEpoch(*start);
  _isRunning = true;
  _startTime = startTime;
  // A paused stopwatch shows its saved time with the ticker stopped; the start instant is kept so
  // that the next save writes it again.
  if (paused) {
    _isPaused = true;
    _elapsedMilliseconds = elapsed;
    publish();
    co_return;
  }
  _isPaused = false;
  // Example: a start saved at T with 30000 stored, read back at T + 100 s, gives 130000.
  _elapsedMilliseconds = millisBetween(startTime, Clock::now()) + elapsed;
  publish();
  // _accumulatedMilliseconds is 0 at this point, so the resume anchors the start at now minus the
  // whole elapsed time.
  _startChronometre(true);
}

void ChronometreWidgetState::_toggleChronometre() {
  if (!_isRunning)
    _startChronometre();
  else if (_isPaused)
    _resumeChronometre();
  else
    _pauseChronometre();
}

void ChronometreWidgetState::_startChronometre(bool resume) {
  _timer.stop();
  const LocalDateTime now = Clock::now();
  if (resume) {
    // Moves the start back by what ran since the last pause. After a pause at 30000, elapsed minus
    // accumulated is 0, so the start is now, and a tick 10 s later gives 40000.
    _startTime = now.addMicros(-(_elapsedMilliseconds - _accumulatedMilliseconds) * 1000);
  } else {
    _startTime = now;
    _elapsedMilliseconds = 0;
    _accumulatedMilliseconds = 0;
  }
  _isRunning = true;
  _isPaused = false;
  publish();
  _timer.start();
  _startSave();
}

void ChronometreWidgetState::_tick() {
  // After a reset there is no anchor, so a stray tick changes nothing.
  if (!_startTime) return;
  _elapsedMilliseconds = millisBetween(*_startTime, Clock::now()) + _accumulatedMilliseconds;
  publish();
  // Ten saves a second: the file is replaced on the store's writer thread, since a replace costs the
  // interface milliseconds even without a flush to the disk.
  _startSave(Durability::Deferred);
}

void ChronometreWidgetState::_pauseChronometre() {
  _timer.stop();
  // Freezes the shown time as the base that the next resume counts from.
  _accumulatedMilliseconds = _elapsedMilliseconds;
  _isPaused = true;
  publish();
  _startSave();
}

void ChronometreWidgetState::_resetChronometre() {
  _timer.stop();
  _isRunning = false;
  _isPaused = false;
  _elapsedMilliseconds = 0;
  _startTime.reset();
  _accumulatedMilliseconds = 0;
  publish();
  _startSave();
}

void ChronometreWidgetState::publish() {
  if (assignChanged(_shownTime, _formatChronoTime())) emit formattedTimeChanged();
  if (assignChanged(_shownRunning, _isRunning)) emit isRunningChanged();
  if (assignChanged(_shownPaused, _isPaused)) emit isPausedChanged();
}

void ChronometreWidgetState::_startSave(Durability durability) {
  startDetached(this, _saveChronoPreferences(durability), lcTools, "[ChronometreWidgetState/_saveChronoPreferences]");
}

QCoro::Task<> ChronometreWidgetState::_saveChronoPreferences(Durability durability) {
  Preferences& prefs = Preferences::instance();
  prefs.setBool(kIsRunning, _isRunning, durability);
  prefs.setBool(kIsPaused, _isPaused, durability);
  qint64 value = _elapsedMilliseconds;
  if (_isRunning) {
    if (_startTime) {
      prefs.setInt(kStartTime, _startTime->millisSinceEpoch(), durability);
      // Takes out the span run since the start, which the load adds back; a paused time is stored
      // as shown.
      if (!_isPaused) value -= millisBetween(*_startTime, Clock::now());
    }
  } else {
    // With no start key, the load takes its not-running branch.
    prefs.remove(kStartTime, durability);
  }
  prefs.setInt(kElapsedTime, value, durability);
  co_return;
}

QString ChronometreWidgetState::_formatChronoTime() const {
  const qint64 e = _elapsedMilliseconds;
  // 3723456 ms gives "01:02:03.4".
  return twoDigits(e / 3600000) + QLatin1Char(':') + twoDigits((e / 60000) % 60) + QLatin1Char(':') +
         twoDigits((e / 1000) % 60) + QLatin1Char('.') + QString::number((e / 100) % 10);
}
