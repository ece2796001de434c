// The rest timer and the stopwatch keep counting by the wall clock: across a change of screen (their
// screen parts go and come back) and across a restart (a new holder scope and fresh state objects over
// the same preferences file), with a clock the test moves.
#include "chronometre_widget.h"
#include "holder_scope.h"
#include "preferences_folder.h"
#include "rest_timer_provider.h"
#include "temps_repos_widget.h"

#include <corvane/date_time.h>
#include <corvane/wait_for.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using corvane::await;
using corvane::Clock;
using corvane::LocalDateTime;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

const LocalDateTime kMorning = *LocalDateTime::fromLocal(2024, 3, 5, 10, 0, 0);

void advance(milliseconds by) { Clock::advance(std::chrono::duration_cast<corvane::Micros>(by)); }

// A run of the application: its holder scope, and the rest timer's screen part when it is shown.
struct Run {
  Run() { QTRY_VERIFY(holder()->loaded()); }
  RestTimerProvider* holder() { return scope.lookup<RestTimerProvider>(); }
  HolderScope scope;
};

}  // namespace

class TimersTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    _prefs = std::make_unique<PreferencesFolder>();
    Clock::setFixed(kMorning);
  }
  void cleanup() {
    Clock::reset();
    _prefs.reset();
  }

  void restTimerStartsOnTheLastDurationAndCountsIntoOvertime() {
    Run run;
    TempsReposWidgetState shown;
    QCOMPARE(shown.formattedTime(), QString("01:30"));  // no saved duration: 90 seconds

    shown._handleStartTimer();
    QVERIFY(run.holder()->isRunning());
    QCOMPARE(shown.formattedTime(), QString("01:30"));
    advance(milliseconds(1));
    QCOMPARE(shown.formattedTime(), QString("01:29"));  // truncated: the first second is under way
    advance(seconds(89));
    QCOMPARE(shown.formattedTime(), QString("00:00"));  // the last second
    QVERIFY(run.holder()->isCountdownMode());
    advance(milliseconds(999));  // the end itself: overtime
    QVERIFY(!run.holder()->isCountdownMode());
    QCOMPARE(shown.formattedTime(), QString("+00:00"));
    advance(seconds(3601));
    QCOMPARE(shown.formattedTime(), QString("+60:01"));  // the minutes do not wrap
    // The wheels do not move while it runs.
    shown.minutesPicked(4);
    QCOMPARE(shown.selectedMinutes(), 1);

    // Reset: idle on the last duration, the instants removed, the duration kept.
    shown._handleResetTimer();
    QVERIFY(!run.holder()->isRunning());
    QCOMPARE(shown.formattedTime(), QString("01:30"));
    const QJsonObject stored = _prefs->written();
    QVERIFY(!stored.contains("rest_timer_start_time") && !stored.contains("rest_timer_end_time"));
    QCOMPARE(stored.value("rest_timer_is_running"), QJsonValue(false));
    QCOMPARE(stored.value("rest_timer_initial_duration"), QJsonValue(90));

    // A start of nothing changes nothing.
    shown.minutesPicked(0);
    shown.secondsPicked(0);
    QCOMPARE(shown.formattedTime(), QString("00:00"));
    shown._handleStartTimer();
    QVERIFY(!run.holder()->isRunning());
    QCOMPARE(_prefs->written(), stored);
  }

  void restTimerGoesOnAcrossScreensAndRestarts() {
    {
      Run run;
      {
        TempsReposWidgetState shown;
        shown.minutesPicked(2);
        shown.secondsPicked(5);
        shown._handleStartTimer();
      }
      // Another tool shows for 40 seconds: the holder goes on counting.
      advance(seconds(40));
      TempsReposWidgetState again;
      QCOMPARE(again.formattedTime(), QString("01:25"));
      QCOMPARE(_prefs->written().value("rest_timer_end_time").toInteger(), kMorning.millisSinceEpoch() + 125'000);
    }
    // Closed for 20 seconds, the countdown still ahead: it goes on.
    advance(seconds(20));
    {
      Run run;
      QVERIFY(run.holder()->isRunning());
      TempsReposWidgetState shown;
      QCOMPARE(shown.formattedTime(), QString("01:05"));
      QCOMPARE(shown.selectedMinutes(), 2);  // the wheels show the running duration
      QCOMPARE(shown.selectedSeconds(), 5);
    }
    // Closed past its end: it comes back idle, on the duration of that countdown.
    advance(seconds(70));
    Run run;
    QVERIFY(!run.holder()->isRunning());
    QVERIFY(run.holder()->isCountdownMode());
    TempsReposWidgetState shown;
    QCOMPARE(shown.formattedTime(), QString("02:05"));
    const QJsonObject stored = _prefs->written();
    QVERIFY(!stored.contains("rest_timer_end_time"));
    QCOMPARE(stored.value("rest_timer_is_running"), QJsonValue(false));
  }

  void restTimerTicksOnlyWhileItHasSomethingToShow() {
    Clock::reset();  // the ticker runs on real time
    Run run;
    QSignalSpy changed(run.holder(), &RestTimerProvider::timeChanged);
    QTest::qWait(1300);
    QCOMPARE(changed.size(), 0);  // idle: no notification
    await(run.holder()->startRestTimer(1));
    QTRY_VERIFY_WITH_TIMEOUT(changed.size() >= 3, 4000);  // the start, then each tick
  }

  void notificationSwitchStoresItsFlagOnly() {
    Run run;
    await(run.holder()->setNotificationsEnabled(false));
    QJsonObject stored = _prefs->written();
    QCOMPARE(stored.value("rest_timer_notifications_enabled"), QJsonValue(false));
    QCOMPARE(stored.value("rest_timer_is_running"), QJsonValue(false));
    QVERIFY(!stored.contains("rest_timer_start_time"));

    await(run.holder()->startRestTimer(30));
    await(run.holder()->setNotificationsEnabled(true));
    stored = _prefs->written();
    QCOMPARE(stored.value("rest_timer_notifications_enabled"), QJsonValue(true));
    QCOMPARE(stored.value("rest_timer_start_time").toInteger(), kMorning.millisSinceEpoch());
    QCOMPARE(stored.value("rest_timer_is_running"), QJsonValue(true));
    QVERIFY(run.holder()->isRunning());  // the countdown is untouched
  }

  void stopwatchCountsFromTheWallClockNotFromTicks() {
    ChronometreWidgetState chrono;
    QCOMPARE(chrono._formatChronoTime(), QString("00:00:00.0"));
    chrono._toggleChronometre();
    QVERIFY(chrono.isRunning() && chrono.tickerActive());
    // One late tick after 3.75 seconds shows all of them.
    advance(milliseconds(3750));
    chrono._tick();
    QCOMPARE(chrono._formatChronoTime(), QString("00:00:03.7"));

    chrono._toggleChronometre();  // pause
    QVERIFY(chrono.isPaused() && !chrono.tickerActive());
    advance(seconds(100));
    QCOMPARE(chrono._formatChronoTime(), QString("00:00:03.7"));
    QJsonObject stored = _prefs->written();
    QCOMPARE(stored.value("chrono_is_paused"), QJsonValue(true));
    QCOMPARE(stored.value("chrono_elapsed_time"), QJsonValue(3750));

    chrono._toggleChronometre();  // resume from the frozen time
    advance(milliseconds(1250));
    chrono._tick();
    QCOMPARE(chrono.elapsedMilliseconds(), 5000);
    // While it runs the keys give the elapsed time at any instant: (now - start) + elapsed.
    stored = _prefs->written();
    QCOMPARE(stored.value("chrono_is_running"), QJsonValue(true));
    QCOMPARE(stored.value("chrono_is_paused"), QJsonValue(false));
    QCOMPARE(Clock::now().millisSinceEpoch() - stored.value("chrono_start_time").toInteger() +
                 stored.value("chrono_elapsed_time").toInteger(),
             5000);

    // Past 99 hours the hours take three digits.
    advance(std::chrono::hours(100));
    chrono._tick();
    QCOMPARE(chrono._formatChronoTime(), QString("100:00:05.0"));

    chrono._resetChronometre();
    QCOMPARE(chrono._formatChronoTime(), QString("00:00:00.0"));
    stored = _prefs->written();
    QCOMPARE(stored.value("chrono_is_running"), QJsonValue(false));
    QCOMPARE(stored.value("chrono_is_paused"), QJsonValue(false));
    QVERIFY(!stored.contains("chrono_start_time"));
    QCOMPARE(stored.value("chrono_elapsed_time"), QJsonValue(0));
  }

  void stopwatchGoesOnAcrossScreensAndRestarts() {
    {
      ChronometreWidgetState chrono;
      chrono._toggleChronometre();
      advance(milliseconds(2500));
      chrono._tick();
    }  // another tool shows: the state is saved as it goes
    advance(seconds(10));
    {
      ChronometreWidgetState chrono;  // shown again: read back from the preferences
      QVERIFY(chrono.isRunning() && !chrono.isPaused() && chrono.tickerActive());
      QCOMPARE(chrono._formatChronoTime(), QString("00:00:12.5"));
      advance(milliseconds(500));
      chrono._tick();
      QCOMPARE(chrono.elapsedMilliseconds(), 13000);
    }
    // A restart: a new scope over the same file, an hour later.
    advance(std::chrono::hours(1));
    {
      HolderScope scope;
      ChronometreWidgetState chrono;
      QCOMPARE(chrono._formatChronoTime(), QString("01:00:13.0"));
      chrono._toggleChronometre();  // pause
    }
    advance(std::chrono::hours(2));
    ChronometreWidgetState chrono;  // paused: frozen, and Resume goes on from it
    QVERIFY(chrono.isRunning() && chrono.isPaused() && !chrono.tickerActive());
    QCOMPARE(chrono._formatChronoTime(), QString("01:00:13.0"));
    chrono._toggleChronometre();
    advance(seconds(1));
    chrono._tick();
    QCOMPARE(chrono._formatChronoTime(), QString("01:00:14.0"));
  }

  void stopwatchTicksTenTimesASecond() {
    Clock::reset();
    ChronometreWidgetState chrono;
    QSignalSpy changed(&chrono, &ChronometreWidgetState::formattedTimeChanged);
    QElapsedTimer wall;
    wall.start();
    chrono._toggleChronometre();
    QTRY_VERIFY_WITH_TIMEOUT(changed.size() >= 8, 10000);
    // Eight changes at ten a second take some 700 ms (a coarse timer may end up to 5 % early); a loaded
    // machine makes them later, never sooner.
    QVERIFY2(wall.elapsed() >= 600, qPrintable(QString::number(wall.elapsed())));
    QVERIFY(chrono.elapsedMilliseconds() >= 600);
  }

  void storedRunningStateWithoutAStartShowsStopped() {
    _prefs->store().setBool("chrono_is_running", true);
    _prefs->store().setInt("chrono_elapsed_time", 4200);
    ChronometreWidgetState chrono;
    QVERIFY(!chrono.isRunning());
    QCOMPARE(chrono._formatChronoTime(), QString("00:00:04.2"));
  }

 private:
  std::unique_ptr<PreferencesFolder> _prefs;
};

QTEST_GUILESS_MAIN(TimersTest)
#include "tst_timers.moc"
