// The stopwatch: start, pause, resume and reset, with the elapsed time to a tenth of a second. The time is
// worked out from wall-clock instants, never by counting ticks, and the state is written to the preferences
// on every tick, so that the stopwatch goes on while other screens show and across restarts.
#pragma once

#include <corvane/date_time.h>
#include <corvane/preferences.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

#include <qcorotask.h>

class ChronometreWidgetState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QString formattedTime READ _formatChronoTime NOTIFY formattedTimeChanged)
  Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
  Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)

 public:
  // Starts reading the saved state back.
  explicit ChronometreWidgetState(QObject* parent = nullptr);
  // Stops the ticker and saves the state.
  ~ChronometreWidgetState() override;

  bool isRunning() const { return _isRunning; }
  bool isPaused() const { return _isPaused; }
  qint64 elapsedMilliseconds() const { return _elapsedMilliseconds; }

  // hh:mm:ss.t; the hours do not wrap.
  QString _formatChronoTime() const;

  // The buttons. Neither waits for the save it starts.
  Q_INVOKABLE void _toggleChronometre();
  Q_INVOKABLE void _resetChronometre();
  void _startChronometre(bool resume = false);
  void _pauseChronometre();
  void _resumeChronometre() { _startChronometre(true); }

  QCoro::Task<> _loadChronoPreferences();
  QCoro::Task<> _saveChronoPreferences(corvane::Durability durability = corvane::Durability::Synced);
  // One tick of the ticker (tests call it with a moved clock).
  void _tick();
  bool tickerActive() const { return _timer.isActive(); }

 signals:
  void formattedTimeChanged();
  void isRunningChanged();
  void isPausedChanged();

 private:
  // Signals each shown value that differs from what was last shown.
  void publish();
  void _startSave(corvane::Durability durability = corvane::Durability::Synced);

  QTimer _timer;
  qint64 _elapsedMilliseconds = 0;
  bool _isRunning = false;
  bool _isPaused = false;
  std::optional<corvane::LocalDateTime> _startTime;
  qint64 _accumulatedMilliseconds = 0;
  // What the widget shows, as last signalled.
  QString _shownTime = QStringLiteral("00:00:00.0");
  bool _shownRunning = false;
  bool _shownPaused = false;
};
