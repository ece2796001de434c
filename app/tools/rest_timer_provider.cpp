/*
 * Keeps a rest countdown as a start and an end wall-clock instant; the remaining time and the
 * overtime are read from them against Clock::now on every call. Start, stop and the notifications
 * switch change the fields, await the save, then publish, and a one-second ticker republishes
 * while a time moves. The load started by the constructor restores a running countdown, or comes
 * back idle when the countdown already ended while the application was closed.
 */
#include "rest_timer_provider.h"

#include "app_logging.h"
#include "assign_changed.h"
#include "detached_task.h"

#include <corvane/preferences.h>

#include <QDebug>

using corvane::Clock;
using corvane::LocalDateTime;
using corvane::Preferences;

namespace {

const QString kStartTime = QStringLiteral("rest_timer_start_time");
const QString kEndTime = QStringLiteral("rest_timer_end_time");
// The rest timer widget also reads this key, by its literal text, to set the wheels.
const QString kInitialDuration = QStringLiteral("rest_timer_initial_duration");
const QString kIsRunning = QStringLiteral("rest_timer_is_running");
const QString kNotificationsEnabled = QStringLiteral("rest_timer_notifications_enabled");

// Used when no duration was ever saved; 90 s shows as 01:30.
constexpr int kDefaultDuration = 90;

RestTimerProvider::Millis between(const LocalDateTime& from, const LocalDateTime& to) {
  // duration_cast truncates towards zero; the result is negative when `to` precedes `from`.
  return std::chrono::duration_cast<RestTimerProvider::Millis>(to - from);
}

}  // namespace

RestTimerProvider::RestTimerProvider() {
  startDetached(this, _loadTimerState(), lcTools, "[RestTimerProvider/_loadTimerState]");
  _startUiUpdateTimer();
}

RestTimerProvider::~RestTimerProvider() { dispose(); }

void RestTimerProvider::dispose() {
  if (_uiUpdateTimer) _uiUpdateTimer->stop();
}

bool RestTimerProvider::isCountdownMode() const {
  // Idle counts as countdown mode, so the display shows the picked duration without the overtime
  // sign.
  if (!_isRunning || !_endTime) return true;
  return Clock::now() < *_endTime;
}

RestTimerProvider::Millis RestTimerProvider::remainingDuration() const {
  // Clamped at 0 past the end. When idle, it returns the picked duration, for example 90 s as
  // 90000 ms.
  if (_isRunning && _endTime) return std::max(Millis(0), between(Clock::now(), *_endTime));
  return std::chrono::seconds(_initialDuration);
}

RestTimerProvider::Millis RestTimerProvider::elapsedDurationSinceEnd() const {
  if (!_isRunning || !_endTime) return Millis(0);
  const LocalDateTime now = Clock::now();
  return now < *_endTime ? Millis(0) : between(*_endTime, now);
}

QCoro::Task<> RestTimerProvider::_loadTimerState() {
  Preferences& prefs = Preferences::instance();
  const std::optional<qint64> start = prefs.getInt(kStartTime);
  const std::optional<qint64> end = prefs.getInt(kEndTime);
  const std::optional<qint64> duration = prefs.getInt(kInitialDuration);
  const std::optional<bool> running = prefs.getBool(kIsRunning);
  const std::optional<bool> notifications = prefs.getBool(kNotificationsEnabled);

  _initialDuration = duration ? static_cast<int>(*duration) : kDefaultDuration;
  _isRunning = running.value_or(false);
  _notificationsEnabled = notifications.value_or(true);

  // All three values are needed; anything less is taken as idle, and the leftover keys are
  // removed.
  if (_isRunning && start && end) {
    _startTime = LocalDateTime::fromMillisSinceEpoch(*start);
    _endTime = LocalDateTime::fromMillisSinceEpoch(*end);
    // A countdown that ended while the application was closed comes back idle; its instants stay in
    // memory until the next start or reset.
    if (Clock::now() > *_endTime) {
      _isRunning = false;
      co_await _clearSavedState();
    }
  } else {
    _isRunning = false;
    _startTime.reset();
    _endTime.reset();
    co_await _clearSavedState();
  }
  _loaded = true;
  publish();
}

QCoro::Task<> RestTimerProvider::_saveTimerState() {
  Preferences& prefs = Preferences::instance();
  // The switch is saved in every state, so a stop keeps it.
  prefs.setBool(kNotificationsEnabled, _notificationsEnabled);
  if (_isRunning && _startTime && _endTime) {
    prefs.setInt(kStartTime, _startTime->millisSinceEpoch());
    prefs.setInt(kEndTime, _endTime->millisSinceEpoch());
    // The duration is written only while running. A stop clears the instants but leaves the
    // duration, so the wheels reset to the last started duration.
    prefs.setInt(kInitialDuration, _initialDuration);
    prefs.setBool(kIsRunning, true);
  } else {
    co_await _clearSavedState(&prefs);
  }
}

QCoro::Task<> RestTimerProvider::_clearSavedState(Preferences* prefs) {
  Preferences& store = prefs ? *prefs : Preferences::instance();
  store.remove(kStartTime);
  store.remove(kEndTime);
  store.setBool(kIsRunning, false);
  co_return;
}

QCoro::Task<> RestTimerProvider::startRestTimer(int seconds) {
  // A duration of zero or less changes nothing and saves nothing.
  if (seconds <= 0) co_return;
  _startTime = Clock::now();
  _initialDuration = seconds;
  _endTime = _startTime->addMicros(static_cast<int64_t>(seconds) * 1'000'000);
  _isRunning = true;
  // The save comes before publish, so a failing save leaves the change unsignalled.
  co_await _saveTimerState();
  publish();
}

QCoro::Task<> RestTimerProvider::stopRestTimer() {
  _isRunning = false;
  _startTime.reset();
  _endTime.reset();
  co_await _saveTimerState();
  publish();
}

QCoro::Task<> RestTimerProvider::setNotificationsEnabled(bool value) {
  if (value == _notificationsEnabled) co_return;
  _notificationsEnabled = value;
  co_await _saveTimerState();
  publish();
}

void RestTimerProvider::changeNotificationsEnabled(bool value) {
  startDetached(this, setNotificationsEnabled(value), lcTools, "[RestTimerProvider/setNotificationsEnabled]");
}

void RestTimerProvider::_startUiUpdateTimer() {
  // Deleting the previous ticker first keeps a repeated call from running two tickers.
  delete _uiUpdateTimer;
  _uiUpdateTimer = new QTimer(this);
  _uiUpdateTimer->setInterval(1000);
  connect(_uiUpdateTimer, &QTimer::timeout, this, &RestTimerProvider::_onTick);
  _uiUpdateTimer->start();
}

void RestTimerProvider::publish() {
  if (assignChanged(_shownInitialDuration, _initialDuration)) emit initialDurationChanged();
  if (assignChanged(_shownRunning, _isRunning)) emit isRunningChanged();
  if (assignChanged(_shownNotifications, _notificationsEnabled)) emit notificationsEnabledChanged();
  // isCountdownMode is read from the clock, so the turn into overtime is signalled at the first
  // tick after the end.
  if (assignChanged(_shownCountdown, isCountdownMode())) emit isCountdownModeChanged();
  emit timeChanged();
}

void RestTimerProvider::_onTick() {
  if (_isRunning) {
    publish();
  } else if (_startTime && _endTime && Clock::now() > *_endTime) {
    publish();
  }
}
