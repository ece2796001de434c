/*
 * Drives the rest countdown's service notification from the runner's events. onStart reads the end
 * time and texts from the runner's stored data. If the end is still ahead it starts updating the
 * notification; if it has passed it shows the final notification; in every other case it stops the
 * service. Each repeat event refreshes the time left until the end passes, then shows the final
 * notification and stops the service; onDestroy clears the stored data.
 */
#include "rest_timer_task_handler.h"

#include "app_logging.h"
#include "detached_task.h"
#include "notification_service.h"

using corvane::Clock;
using corvane::LocalDateTime;

namespace {

// Pads to at least two digits: 5 gives "05" and 125 stays "125".
QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

void RestTimerTaskHandler::startCallback() {
  // Replaces any earlier handler, which starts with the header's texts until onStart reads stored
  // translations.
  ForegroundTaskRunner::setTaskHandler(std::make_unique<RestTimerTaskHandler>());
}

QString RestTimerTaskHandler::remainingText(const QString& templateText, const std::optional<LocalDateTime>& end,
                                            const LocalDateTime& now) {
  // Division truncates: 90.7 seconds left gives 90, shown as "01:30"; an end in the past gives
  // zero or less, which the next line makes 0.
  qint64 s = end ? (end->microsSinceEpoch() - now.microsSinceEpoch()) / 1'000'000 : 0;
  if (s < 1) s = 0;
  const QString left = twoDigits(s / 60) + QLatin1Char(':') + twoDigits(s % 60);
  const QString mark = QStringLiteral("{time}");
  const qsizetype at = templateText.indexOf(mark);
  // A template without the mark is shown unchanged.
  if (at < 0) return templateText;
  return QString(templateText).replace(at, mark.size(), left);
}

QCoro::Task<> RestTimerTaskHandler::onStart() {
  ForegroundTaskRunner& runner = ForegroundTaskRunner::current();
  // Without a stored end time no text is read and the service is stopped at once.
  if (const std::optional<qint64> end = co_await runner.getIntData(QStringLiteral("endTimeMillis"))) {
    _endTime = LocalDateTime::fromMillisSinceEpoch(*end);
    if (auto title = co_await runner.getStringData(QStringLiteral("translated_notification_title"))) _title = *title;
    if (auto remaining = co_await runner.getStringData(QStringLiteral("translated_notification_remaining")))
      _remainingText = *remaining;
    if (auto finished = co_await runner.getStringData(QStringLiteral("translated_notification_finished")))
      _finishedText = *finished;
    // Because the test is !(now > end), the very moment of the end still counts as running.
    if (!(Clock::now() > *_endTime)) {
      // Not awaited: the runner goes on delivering its events meanwhile.
      startDetached(_updateNotification(), lcServices, "[RestTimerTaskHandler] The notification's update");
      co_return;
    }
    co_await _showFinalNotification();
  }
  co_await runner.stopService();
}

QCoro::Task<> RestTimerTaskHandler::onRepeatEvent() {
  // With no end time set, this goes straight to the final notification and the stop.
  if (_endTime && !(Clock::now() > *_endTime)) {
    co_await _updateNotification();
    co_return;
  }
  co_await _showFinalNotification();
  co_await ForegroundTaskRunner::current().stopService();
}

QCoro::Task<> RestTimerTaskHandler::onDestroy() { co_await ForegroundTaskRunner::current().clearAllData(); }

QCoro::Task<> RestTimerTaskHandler::_updateNotification() {
  ForegroundTaskRunner& runner = ForegroundTaskRunner::current();
  // Once the service has stopped, the update is skipped.
  if (!co_await runner.isRunningService()) co_return;
  co_await runner.updateService(_title, remainingText(_remainingText, _endTime, Clock::now()));
}

QCoro::Task<> RestTimerTaskHandler::_showFinalNotification() {
  co_await NotificationService::initialize();
  co_await NotificationService::showNotification(_title, _finishedText);
}
