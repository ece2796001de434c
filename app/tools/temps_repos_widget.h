// The rest timer's screen part: the two wheels that pick the duration, the time display, Start and Reset,
// and the notifications switch. The countdown itself lives in RestTimerProvider.
#pragma once

#include "rest_timer_provider.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

class TempsReposWidgetState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(int selectedMinutes READ selectedMinutes NOTIFY selectionChanged)
  Q_PROPERTY(int selectedSeconds READ selectedSeconds NOTIFY selectionChanged)
  Q_PROPERTY(QString formattedTime READ formattedTime NOTIFY displayChanged)

 public:
  // Looks the holder up (creating it on the first display) and starts loading the last duration.
  explicit TempsReposWidgetState(QObject* parent = nullptr);

  int selectedMinutes() const { return _selectedMinutes; }
  int selectedSeconds() const { return _selectedSeconds; }
  QString formattedTime() const { return _formatTime(*_holder); }

  // mm:ss of the picked duration while idle, of the time left while counting down, and "+mm:ss" of the
  // overtime; whole seconds, truncated; the minutes do not wrap at 60.
  QString _formatTime(const RestTimerProvider& holder) const;

  // A wheel's change; ignored while a countdown runs.
  Q_INVOKABLE void minutesPicked(int index);
  Q_INVOKABLE void secondsPicked(int index);
  // The buttons: they start the holder's operation without waiting for it.
  Q_INVOKABLE void _handleStartTimer();
  Q_INVOKABLE void _handleResetTimer();

  QCoro::Task<> _loadInitialValues();

 signals:
  void selectionChanged();
  void displayChanged();
  // The wheels are to show these items.
  void jumpWheels(int minutes, int seconds);

 private:
  RestTimerProvider* _holder;
  int _selectedMinutes = 1;
  int _selectedSeconds = 30;
};
