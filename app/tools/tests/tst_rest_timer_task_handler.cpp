// The rest countdown's foreground task over a runner of the test's own, and the notification service that
// it ends with, which refuses to show anything while its client is uninitialised (always, here).
#include "notification_service.h"
#include "rest_timer_task_handler.h"

#include <corvane/date_time.h>
#include <corvane/wait_for.h>

#include <QMap>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <limits>

using corvane::await;
using corvane::Clock;
using corvane::LocalDateTime;

namespace {

// The fixed instant each test's clock starts at; every end time below is kNow's milliseconds since
// the epoch plus an offset.
const LocalDateTime kNow = *LocalDateTime::fromLocal(2024, 3, 5, 10, 0, 0);
// Marks the data row with no end at all: remainingTextTemplates turns it into an empty end and
// never multiplies it, which would overflow.
constexpr qint64 kNoEnd = std::numeric_limits<qint64>::min();

// What the runner was asked, in order: "update <title>|<text>", "stop", "clear".
class FakeRunner : public ForegroundTaskRunner {
 public:
  // Values are returned only when their stored type is exactly the requested one, so the tests
  // wrap end times in qint64(...); a plain int would read as missing.
  QMap<QString, QVariant> data;
  QStringList calls;
  // Read by isRunningService and cleared by stopService.
  bool running = true;

  QCoro::Task<std::optional<qint64>> getIntData(const QString& key) override {
    const QVariant value = data.value(key);
    if (value.metaType() != QMetaType::fromType<qint64>()) co_return std::nullopt;
    co_return value.toLongLong();
  }
  QCoro::Task<std::optional<QString>> getStringData(const QString& key) override {
    const QVariant value = data.value(key);
    if (value.metaType() != QMetaType::fromType<QString>()) co_return std::nullopt;
    co_return value.toString();
  }
  QCoro::Task<bool> isRunningService() override { co_return running; }
  // Title and text are joined by "|", so a single string comparison checks both.
  QCoro::Task<> updateService(const QString& title, const QString& text) override {
    calls << "update " + title + "|" + text;
    co_return;
  }
  QCoro::Task<> stopService() override {
    calls << "stop";
    running = false;
    co_return;
  }
  QCoro::Task<> clearAllData() override {
    calls << "clear";
    // Emptying the data as well means a later read finds no end time.
    data.clear();
    co_return;
  }
};

// Waits for a task that must fail with the notification client's error.
bool failsWithTheClientsError(QCoro::Task<> task) {
  try {
    // Awaiting rethrows the task's exception; exceptions of any other type propagate out of this
    // helper.
    await(std::move(task));
  } catch (const NotificationClientError& error) {
    return QString::fromUtf8(error.what()).contains("not initialised");
  }
  // Reached only when the task completes without throwing.
  return false;
}

}  // namespace

class RestTimerTaskHandlerTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Clock::setFixed(kNow);
    // A fresh runner is installed before each test, so recorded calls and data never carry over.
    _runner = std::make_unique<FakeRunner>();
    ForegroundTaskRunner::install(_runner.get());
  }
  void cleanup() {
    // Uninstalls the runner and the handler before the next init replaces the runner, so no raw
    // pointer outlives its object.
    ForegroundTaskRunner::install(nullptr);
    ForegroundTaskRunner::setTaskHandler(nullptr);
    Clock::reset();
  }

  void showingANotificationFailsWithTheClientsError() {
    await(NotificationService::initialize());
    // The precondition for the failure checks elsewhere: even after initialize the client stays
    // uninitialised, so every show fails.
    QVERIFY(!NotificationService::_notificationsPlugin().initialized());
    QVERIFY(failsWithTheClientsError(NotificationService::showNotification(QString("t"), QString("b"))));
  }

  void countdownAheadKeepsTheServiceNotificationUntilItsEnd() {
    // 95 000 ms ahead is 1 min 35 s, giving 01:35 at the start.
    _runner->data["endTimeMillis"] = qint64(kNow.millisSinceEpoch() + 95'000);
    RestTimerTaskHandler::startCallback();
    TaskHandler* handler = ForegroundTaskRunner::taskHandler();
    QVERIFY(dynamic_cast<RestTimerTaskHandler*>(handler));

    await(handler->onStart());
    QCOMPARE(_runner->calls, QStringList{"update VorBel: Rest Timer|Remaining: 01:35"});
    // 94 500 ms later, 500 ms remain.
    Clock::advance(std::chrono::milliseconds(94'500));
    await(handler->onRepeatEvent());
    QCOMPARE(_runner->calls.last(), QString("update VorBel: Rest Timer|Remaining: 00:00"));  // under a second

    // Past the end: the final notification is asked for, and its failure ends the event before the stop.
    Clock::advance(std::chrono::seconds(1));
    QVERIFY(failsWithTheClientsError(handler->onRepeatEvent()));
    QVERIFY(!_runner->calls.contains("stop"));

    // Clears the data even though the service was never stopped.
    await(handler->onDestroy());
    QCOMPARE(_runner->calls.last(), QString("clear"));
  }

  void translatedTextsReplaceTheDefaults() {
    _runner->data["endTimeMillis"] = qint64(kNow.millisSinceEpoch() + 61'000);
    _runner->data["translated_notification_title"] = QString("VorBel : Temps de repos");
    // Only the first {time} is filled, as the expected text shows; 61 000 ms gives 01:01.
    _runner->data["translated_notification_remaining"] = QString("Reste {time} ({time})");
    RestTimerTaskHandler handler;
    await(handler.onStart());
    QCOMPARE(_runner->calls, QStringList{"update VorBel : Temps de repos|Reste 01:01 ({time})"});
  }

  void endAlreadyPastOrMissing() {
    // Past: no update; the final notification at once, whose failure leaves the service running.
    _runner->data["endTimeMillis"] = qint64(kNow.millisSinceEpoch() - 1);
    // Built directly rather than through startCallback; it still uses the runner installed by
    // init.
    RestTimerTaskHandler past;
    // One millisecond past the end.
    QVERIFY(failsWithTheClientsError(past.onStart()));
    QVERIFY(_runner->calls.isEmpty());

    // Missing: the service stops at once and nothing is shown.
    _runner->data.clear();
    RestTimerTaskHandler missing;
    await(missing.onStart());
    QCOMPARE(_runner->calls, QStringList{"stop"});
  }

  void remainingTextTemplates_data() {
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<qint64>("leftMs");  // kNoEnd: no end known
    QTest::addColumn<QString>("expected");
    QTest::newRow("95 s") << "Remaining: {time}" << qint64(95'000) << "Remaining: 01:35";
    // 3 725 400 ms is 3725 s, or 62 min 5 s with 400 ms dropped; the minutes do not wrap into
    // hours.
    QTest::newRow("an hour and more") << "{time}" << qint64(3'725'400) << "62:05";
    QTest::newRow("no mark") << "Resting" << qint64(10'000) << "Resting";
    QTest::newRow("no end") << "Remaining: {time}" << kNoEnd << "Remaining: 00:00";
    // A negative remainder clamps to 00:00.
    QTest::newRow("past") << "Remaining: {time}" << qint64(-5'000) << "Remaining: 00:00";
  }
  void remainingTextTemplates() {
    QFETCH(QString, templateText);
    QFETCH(qint64, leftMs);
    QFETCH(QString, expected);
    const std::optional<LocalDateTime> end =
        leftMs != kNoEnd ? std::optional(kNow.addMicros(leftMs * 1000)) : std::nullopt;
    QCOMPARE(RestTimerTaskHandler::remainingText(templateText, end, kNow), expected);
  }

  void withoutARunnerTheTaskCannotStart() {
    // Overrides the runner that init installed; cleanup's second uninstall does no harm.
    ForegroundTaskRunner::install(nullptr);
    RestTimerTaskHandler handler;
    QVERIFY_THROWS_EXCEPTION(TaskRunnerError, await(handler.onStart()));
  }

 private:
  // Owns the runner, while the install call keeps only a raw pointer to it.
  std::unique_ptr<FakeRunner> _runner;
};

QTEST_GUILESS_MAIN(RestTimerTaskHandlerTest)
#include "tst_rest_timer_task_handler.moc"
