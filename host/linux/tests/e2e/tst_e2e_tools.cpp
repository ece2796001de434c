// The tools through the real `vorbel` program: a new user opens the tools tab, starts a rest countdown and
// the stopwatch, closes the program and starts it again; both are still counting from where the wall clock
// says. The state is read from the preferences file after each run, and a screenshot of every step goes to
// screens/tools-<step>.png.
//
// The window is 1280 x 720 (CORVANE_TEST_DPI=96), so the controls are at fixed places in it. While a timer
// runs the picture never settles: waits after a click are for a change of the picture and a short pause.
#include "vorbel_driver.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

namespace at {
// The bottom bar's middle cell; the tools page's title-bar buttons and its tools' buttons.
using e2e::home_screen::toolsTab;
constexpr QPoint stopwatchButton{1203, 24};
constexpr QPoint restStart{600, 376};
constexpr QPoint chronoToggle{600, 400};
}  // namespace at

constexpr auto kEmail = "tools.e2e@example.com";

}  // namespace

using e2e::Vorbel;

class ToolsEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    e2e::checkTheDisplay();
    QVERIFY(_home.isValid());
  }

  void timersKeepCountingAcrossARestart() {
    qint64 restEnd = 0;
    qint64 chronoStart = 0;
    qint64 firstClosed = 0;
    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedOut()));
      STEP(vorbel.signUp(kEmail));
      STEP(vorbel.clickAndSettle(at::toolsTab));
      STEP(_screens.shoot(vorbel, "rest-timer"));
      const qint64 started = QDateTime::currentMSecsSinceEpoch();
      STEP(vorbel.clickAndAnswer(at::restStart));
      STEP(_screens.shoot(vorbel, "rest-timer-running"));
      STEP(vorbel.clickAndAnswer(at::stopwatchButton));
      STEP(vorbel.clickAndAnswer(at::chronoToggle));
      QThread::msleep(1500);
      STEP(_screens.shoot(vorbel, "stopwatch-running"));
      STEP(vorbel.closeWithZero());
      firstClosed = QDateTime::currentMSecsSinceEpoch();

      // The countdown of 90 seconds runs from the press of Start; the stopwatch runs since its own.
      const QJsonObject stored = e2e::preferences(_home.path());
      QCOMPARE(stored.value("rest_timer_is_running"), QJsonValue(true));
      QCOMPARE(stored.value("rest_timer_initial_duration"), QJsonValue(90));
      restEnd = stored.value("rest_timer_end_time").toInteger();
      QCOMPARE(restEnd - stored.value("rest_timer_start_time").toInteger(), 90'000);
      QVERIFY(restEnd >= started + 90'000 && restEnd <= firstClosed + 90'000);
      QCOMPARE(stored.value("chrono_is_running"), QJsonValue(true));
      QCOMPARE(stored.value("chrono_is_paused"), QJsonValue(false));
      chronoStart = stored.value("chrono_start_time").toInteger();
      QVERIFY(chronoStart > started && chronoStart < firstClosed);
      QVERIFY(counted(stored) >= 1500);
    }

    QThread::msleep(3000);  // closed for three seconds
    Vorbel vorbel(_home.path());
    STEP(vorbel.start(e2e::signedIn(kEmail)));
    STEP(vorbel.clickAndSettle(at::toolsTab));
    // The holder reads its state back, and the ticker redraws the time left.
    QVERIFY(vorbel.waitUntilChanged(vorbel.picture()));
    STEP(_screens.shoot(vorbel, "rest-timer-after-restart"));
    STEP(vorbel.clickAndAnswer(at::stopwatchButton));
    QThread::msleep(1500);
    STEP(_screens.shoot(vorbel, "stopwatch-after-restart"));
    STEP(vorbel.closeWithZero());
    const qint64 secondClosed = QDateTime::currentMSecsSinceEpoch();

    // The countdown was still ahead: it goes on, untouched. The stopwatch went on from its start, the
    // time the program was closed included.
    const QJsonObject stored = e2e::preferences(_home.path());
    QCOMPARE(stored.value("rest_timer_is_running"), QJsonValue(true));
    QCOMPARE(stored.value("rest_timer_end_time").toInteger(), restEnd);
    QCOMPARE(stored.value("chrono_is_running"), QJsonValue(true));
    QCOMPARE(stored.value("chrono_is_paused"), QJsonValue(false));
    const qint64 shown = counted(stored);
    QVERIFY2(
        shown >= (firstClosed - chronoStart) + 3000 && shown <= secondClosed - chronoStart + 1000,
        qPrintable(QStringLiteral("%1 ms counted, %2 ms since the start").arg(shown).arg(secondClosed - chronoStart)));
    QVERIFY(qAbs(stored.value("chrono_start_time").toInteger() - chronoStart) < 1000);
  }

 private:
  // The stopwatch's time now by its keys: (now - start) + elapsed.
  static qint64 counted(const QJsonObject& stored) {
    return QDateTime::currentMSecsSinceEpoch() - stored.value("chrono_start_time").toInteger() +
           stored.value("chrono_elapsed_time").toInteger();
  }

  QTemporaryDir _home;
  e2e::Screens _screens{QStringLiteral("tools")};
};

QTEST_GUILESS_MAIN(ToolsEndToEndTest)
#include "tst_e2e_tools.moc"
