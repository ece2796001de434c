/*
 * Holds the minutes and seconds picked on the wheels and turns the shared RestTimerProvider's
 * state into the display text, recomputed on each read. The provider's timeChanged is relayed as
 * displayChanged, so the display follows the provider's ticker. The buttons start the provider's
 * operations without waiting for them.
 */
#include "temps_repos_widget.h"

#include "app_logging.h"
#include "detached_task.h"

#include <corvane/preferences.h>

namespace {

QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

TempsReposWidgetState::TempsReposWidgetState(QObject* parent)
    : QObject(parent), _holder(HolderScope::instance().lookup<RestTimerProvider>()) {
  connect(_holder, &RestTimerProvider::timeChanged, this, &TempsReposWidgetState::displayChanged);
  startDetached(this, _loadInitialValues(), lcTools, "[TempsReposWidgetState/_loadInitialValues]");
}

QCoro::Task<> TempsReposWidgetState::_loadInitialValues() {
  // Reads the key the provider saves its duration under; the default of 90 puts 1 and 30 on the
  // wheels.
  const int duration = static_cast<int>(
      corvane::Preferences::instance().getInt(QStringLiteral("rest_timer_initial_duration")).value_or(90));
  _selectedMinutes = duration / 60;
  _selectedSeconds = duration % 60;
  emit selectionChanged();
  emit displayChanged();
  // Makes the wheels show the loaded values.
  emit jumpWheels(_selectedMinutes, _selectedSeconds);
  co_return;
}

QString TempsReposWidgetState::_formatTime(const RestTimerProvider& holder) const {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  qint64 shown = 0;
  if (holder.isRunning()) {
    // Truncated to whole seconds: 89999 ms left shows as "01:29".
    const auto duration = holder.isCountdownMode() ? holder.remainingDuration() : holder.elapsedDurationSinceEnd();
    shown = duration_cast<seconds>(duration).count();
  } else {
    shown = qint64(_selectedMinutes) * 60 + _selectedSeconds;
  }
  const QString text = twoDigits(shown / 60) + QLatin1Char(':') + twoDigits(shown % 60);
  // The sign appears only while running past the end, since idle counts as countdown mode.
  return holder.isCountdownMode() ? text : QLatin1Char('+') + text;
}

void TempsReposWidgetState::minutesPicked(int index) {
  // Ignored while counting down, and when the value is unchanged, so nothing is signalled twice.
  if (_holder->isRunning() || index == _selectedMinutes) return;
  _selectedMinutes = index;
  emit selectionChanged();
  emit displayChanged();
}

void TempsReposWidgetState::secondsPicked(int index) {
  if (_holder->isRunning() || index == _selectedSeconds) return;
  _selectedSeconds = index;
  emit selectionChanged();
  emit displayChanged();
}

void TempsReposWidgetState::_handleStartTimer() {
  // A pick of 0:00 gives 0 seconds, which the provider ignores.
  startDetached(this, _holder->startRestTimer(_selectedMinutes * 60 + _selectedSeconds), lcTools,
                "[RestTimerProvider/startRestTimer]");
}

void TempsReposWidgetState::_handleResetTimer() {
  startDetached(this, _holder->stopRestTimer(), lcTools, "[RestTimerProvider/stopRestTimer]");
  // The stop does not touch the initial duration, so the wheels go back to the last started
  // duration.
  _selectedMinutes = _holder->initialDuration() / 60;
  _selectedSeconds = _holder->initialDuration() % 60;
  emit selectionChanged();
  emit displayChanged();
  emit jumpWheels(_selectedMinutes, _selectedSeconds);
}
