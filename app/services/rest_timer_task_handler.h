// The task of a foreground service that would keep a notification of the time left in a rest countdown
// and, at its end, show a final notification and stop the service. Nothing in this system starts that
// service or stores its data.
#pragma once

#include "foreground_task_runner.h"

#include <corvane/date_time.h>

#include <QString>

#include <optional>

#include <qcorotask.h>

class RestTimerTaskHandler : public TaskHandler {
 public:
  // The entry point that a starter of the service names: registers a handler with the default texts.
  static void startCallback();

  QCoro::Task<> onStart() override;
  QCoro::Task<> onRepeatEvent() override;
  QCoro::Task<> onDestroy() override;

  // The service notification's text: the template with its first "{time}" replaced by mm:ss of the whole
  // seconds left (0 when there is no end or less than a second is left).
  static QString remainingText(const QString& templateText, const std::optional<corvane::LocalDateTime>& end,
                               const corvane::LocalDateTime& now);

 private:
  QCoro::Task<> _updateNotification();
  QCoro::Task<> _showFinalNotification();

  std::optional<corvane::LocalDateTime> _endTime;
  QString _title = QStringLiteral("VorBel: Rest Timer");
  QString _remainingText = QStringLiteral("Remaining: {time}");
  QString _finishedText = QStringLiteral("Rest time finished!");
};
