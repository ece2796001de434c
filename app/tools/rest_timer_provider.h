// The rest timer's state: the countdown picked on the wheels, counted by the wall clock and kept in the
// preferences, so that it goes on across screens and restarts; past its end it counts the overtime.
#pragma once

#include "holder_scope.h"

#include <corvane/date_time.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

#include <qcorotask.h>

namespace corvane {
class Preferences;
}

class RestTimerProvider : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  HOLDER_SINGLETON_FACTORY(RestTimerProvider)

  Q_PROPERTY(int initialDuration READ initialDuration NOTIFY initialDurationChanged)
  Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
  Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY notificationsEnabledChanged)
  // Read from the wall clock on every read; the ticker tells once a second when it turns.
  Q_PROPERTY(bool isCountdownMode READ isCountdownMode NOTIFY isCountdownModeChanged)

 public:
  using Millis = std::chrono::milliseconds;

  ~RestTimerProvider() override;

  int initialDuration() const { return _initialDuration; }  // seconds
  bool isRunning() const { return _isRunning; }
  bool notificationsEnabled() const { return _notificationsEnabled; }

  bool isCountdownMode() const;
  Millis remainingDuration() const;
  Millis elapsedDurationSinceEnd() const;

  // A start of 0 seconds or less does nothing. Each operation saves, then notifies; a failed save ends it
  // there with the error.
  QCoro::Task<> startRestTimer(int seconds);
  QCoro::Task<> stopRestTimer();
  QCoro::Task<> setNotificationsEnabled(bool value);
  // The switch's call, which does not wait (a failed save is logged).
  Q_INVOKABLE void changeNotificationsEnabled(bool value);

  // Cancels the ticker. The scope calls it through the destructor.
  void dispose();

  // Whether the first load of the saved state has finished (tests).
  bool loaded() const { return _loaded; }

 signals:
  void initialDurationChanged();
  void isRunningChanged();
  void notificationsEnabledChanged();
  void isCountdownModeChanged();
  // The time to show moved: at each operation, and once a second while there is a time to show.
  void timeChanged();

 private:
  RestTimerProvider();  // created by the holder scope only

  QCoro::Task<> _loadTimerState();
  QCoro::Task<> _saveTimerState();
  QCoro::Task<> _clearSavedState(corvane::Preferences* prefs = nullptr);
  void _startUiUpdateTimer();
  void _onTick();
  // Signals each value that differs from what was last signalled, then the time.
  void publish();

  std::optional<corvane::LocalDateTime> _startTime;
  std::optional<corvane::LocalDateTime> _endTime;
  int _initialDuration = 90;
  bool _isRunning = false;
  bool _notificationsEnabled = true;
  QTimer* _uiUpdateTimer = nullptr;
  bool _loaded = false;
  // The values as last signalled.
  int _shownInitialDuration = 90;
  bool _shownRunning = false;
  bool _shownNotifications = true;
  bool _shownCountdown = true;
};
