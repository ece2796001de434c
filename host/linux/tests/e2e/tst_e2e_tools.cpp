// The tools through the real `vorbel` program: a new user opens the tools tab, starts a rest countdown and
// the stopwatch, closes the program and starts it again; both are still counting from where the wall clock
// says. The state is read from the preferences file after each run, and a screenshot of every step goes to
// screens/tools-<step>.png.
//
// The window is 1280 x 720 (CORVANE_TEST_DPI=96), so the controls are at fixed places in it. While a timer
// runs the picture never settles: waits after a click are for a change of the picture and a short pause.
#include "vorbel_driver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

namespace at {
// The sign-in screen's form, as the main scenario uses it.
using e2e::sign_in_form::emailField;
using e2e::sign_in_form::modeSwitch;
using e2e::sign_in_form::otherLoginOptions;
// The bottom bar's middle cell; the tools page's title-bar buttons and its tools' buttons.
constexpr QPoint toolsTab{640, 690};
constexpr QPoint stopwatchButton{1203, 24};
constexpr QPoint restStart{600, 376};
constexpr QPoint chronoToggle{600, 400};
}  // namespace at

constexpr auto kEmail = "tools.e2e@example.com";
constexpr auto kPassword = "secret1";

}  // namespace

using e2e::Vorbel;

class ToolsEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X server (the test command starts one)");
    QVERIFY(QDir().mkpath(QStringLiteral("screens")));
    QVERIFY(home_.isValid());
  }

  void timersKeepCountingAcrossARestart() {
    qint64 restEnd = 0;
    qint64 chronoStart = 0;
    qint64 firstClosed = 0;
    {
      Vorbel vorbel(home_.path());
      STEP(start(vorbel, QStringLiteral("Utilisateur déconnecté")));
      STEP(signUpThroughTheForm(vorbel));
      STEP(clickAndWait(vorbel, at::toolsTab, true));
      STEP(shoot(vorbel, "rest-timer"));
      const qint64 started = QDateTime::currentMSecsSinceEpoch();
      STEP(clickAndWait(vorbel, at::restStart, false));
      STEP(shoot(vorbel, "rest-timer-running"));
      STEP(clickAndWait(vorbel, at::stopwatchButton, false));
      STEP(clickAndWait(vorbel, at::chronoToggle, false));
      QThread::msleep(1500);
      STEP(shoot(vorbel, "stopwatch-running"));
      QCOMPARE(vorbel.close(), 0);
      firstClosed = QDateTime::currentMSecsSinceEpoch();

      // The countdown of 90 seconds runs from the press of Start; the stopwatch runs since its own.
      const QJsonObject stored = preferences();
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
    Vorbel vorbel(home_.path());
    STEP(start(vorbel, QStringLiteral("Utilisateur connecté: ") + kEmail));
    STEP(clickAndWait(vorbel, at::toolsTab, true));
    QThread::msleep(1200);  // the holder reads its state back; the ticker redraws the time left
    STEP(shoot(vorbel, "rest-timer-after-restart"));
    STEP(clickAndWait(vorbel, at::stopwatchButton, false));
    QThread::msleep(1500);
    STEP(shoot(vorbel, "stopwatch-after-restart"));
    QCOMPARE(vorbel.close(), 0);
    const qint64 secondClosed = QDateTime::currentMSecsSinceEpoch();

    // The countdown was still ahead: it goes on, untouched. The stopwatch went on from its start, the
    // time the program was closed included.
    const QJsonObject stored = preferences();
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
  QJsonObject preferences() const {
    QFile file(home_.path() + QStringLiteral("/.local/share/vorbel/preferences.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // The stopwatch's time now by its keys: (now - start) + elapsed.
  static qint64 counted(const QJsonObject& stored) {
    return QDateTime::currentMSecsSinceEpoch() - stored.value("chrono_start_time").toInteger() +
           stored.value("chrono_elapsed_time").toInteger();
  }

  void start(Vorbel& vorbel, const QString& signInLine) {
    QVERIFY2(vorbel.waitForWindow(), qPrintable("no window; the log:\n" + vorbel.log()));
    STEP(waitForLine(vorbel, signInLine));
    QVERIFY(vorbel.waitUntilStill());
  }

  void waitForLine(Vorbel& vorbel, const QString& text) {
    QVERIFY2(vorbel.waitForLine(text), qPrintable("no line \"" + text + "\" in the log:\n" + vorbel.log()));
  }

  // Clicks and waits for the window's answer; `settle` also waits for the picture to stop changing, which it
  // never does while a timer runs.
  void clickAndWait(const Vorbel& vorbel, QPoint point, bool settle) {
    const QImage before = vorbel.picture();
    vorbel.click(point);
    QVERIFY2(vorbel.waitUntilChanged(before),
             qPrintable(QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y())));
    if (settle)
      QVERIFY(vorbel.waitUntilStill());
    else
      QThread::msleep(500);
  }

  // A new account through the form: the other options opened, the mode switched to sign-up, then the
  // address and the password typed, each ended with Return. A focused field's cursor blinks, so no wait
  // here is for a still picture.
  void signUpThroughTheForm(Vorbel& vorbel) {
    // The first click after the start is sometimes lost: each of the two is tried until the form answers.
    for (const QPoint point : {at::otherLoginOptions, at::modeSwitch}) {
      bool answered = false;
      for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        const QImage before = vorbel.picture();
        vorbel.click(point);
        answered = vorbel.waitUntilChanged(before);
        QThread::msleep(800);  // the form's opening and its change of mode
      }
      QVERIFY2(answered, qPrintable(QStringLiteral("no answer at %1, %2").arg(point.x()).arg(point.y())));
    }
    vorbel.click(at::emailField);
    QThread::msleep(300);
    Vorbel::typeAndReturn(QString::fromLatin1(kEmail));
    Vorbel::typeAndReturn(QString::fromLatin1(kPassword));
    STEP(waitForLine(vorbel, QStringLiteral("Utilisateur connecté: ") + kEmail));
    QVERIFY(vorbel.waitUntilStill());
  }

  void shoot(const Vorbel& vorbel, const char* name) {
    const QString file = QStringLiteral("screens/tools-%1-%2.png").arg(++step_, 2, 10, QLatin1Char('0')).arg(name);
    QVERIFY2(vorbel.saveScreenshot(file), qPrintable(file));
  }

  QTemporaryDir home_;
  int step_ = 0;
};

QTEST_GUILESS_MAIN(ToolsEndToEndTest)
#include "tst_e2e_tools.moc"
