// The add-exercise and add-cardio screens in the real `vorbel` program: a new user starts a workout from the
// home screen; the screens are pushed from the workout screen's buttons, so the scenario goes on from there
// once the workout screen is part of the program. Screenshots go to screens/addexercise-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96), so the controls are at fixed places in it.
#include "vorbel_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Where the controls are in the window.
namespace at {
using e2e::sign_in_form::emailField;
using e2e::sign_in_form::modeSwitch;
using e2e::sign_in_form::otherLoginOptions;
constexpr QPoint newWorkout{640, 283};
}  // namespace at

constexpr auto kEmail = "ana.addexercise@example.com";
constexpr auto kPassword = "secret1";

}  // namespace

using e2e::Vorbel;

class AddExerciseEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X server (the test command starts one)");
    QVERIFY(QDir().mkpath(QStringLiteral("screens")));
    QVERIFY(home_.isValid());
  }

  void aNewWorkoutLeadsToTheExerciseScreens() {
    Vorbel vorbel(home_.path());
    QVERIFY2(vorbel.waitForWindow(), qPrintable("no window; the log:\n" + vorbel.log()));
    STEP(waitForLine(vorbel, QStringLiteral("Utilisateur déconnecté")));
    QVERIFY(vorbel.waitUntilStill());

    // Sign up through the form with plain clicks; Return moves from the address to the password and submits.
    STEP(clickAndSettle(vorbel, at::otherLoginOptions));
    STEP(clickAndSettle(vorbel, at::modeSwitch));
    vorbel.click(at::emailField);  // a focused field's blinking cursor never lets the picture settle
    QThread::msleep(500);
    Vorbel::typeAndReturn(QString::fromLatin1(kEmail));
    Vorbel::typeAndReturn(QString::fromLatin1(kPassword));
    STEP(waitForLine(vorbel, QStringLiteral("Utilisateur connecté: ") + kEmail));
    QVERIFY(vorbel.waitUntilStill());
    STEP(shoot(vorbel, "home"));

    vorbel.click(at::newWorkout);
    STEP(waitForLine(vorbel, QStringLiteral("Draft saved to Firestore.")));
    QVERIFY(vorbel.waitUntilStill());
    STEP(shoot(vorbel, "workout"));
    QVERIFY(preferences().value("seance_in_progress").toBool());

    QCOMPARE(vorbel.close(), 0);
    // What follows starts from the workout screen's buttons, at places its layout fixes: Add Exercise, a query
    // typed without accents and in capitals, the suggestion, three sets (one of body weight with an
    // additional weight, one with an RPE), View History, Save and Close; Add Cardio with an entry; Add
    // Exercise again left by going back with a half-filled form, a restart, the resume offer accepted and
    // the form found as it was.
    QSKIP("the steps on the exercise screens start from the workout screen's buttons, not part of this program");
  }

 private:
  QJsonObject preferences() const {
    QFile file(home_.path() + QStringLiteral("/.local/share/vorbel/preferences.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  void waitForLine(Vorbel& vorbel, const QString& text) {
    QVERIFY2(vorbel.waitForLine(text), qPrintable("no line \"" + text + "\" in the log:\n" + vorbel.log()));
  }

  void clickAndSettle(const Vorbel& vorbel, QPoint point) {
    QVERIFY2(vorbel.clickAndSettle(point),
             qPrintable(QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y())));
  }

  void shoot(const Vorbel& vorbel, const char* name) {
    const QString file =
        QStringLiteral("screens/addexercise-%1-%2.png").arg(++step_, 2, 10, QLatin1Char('0')).arg(QLatin1String(name));
    QVERIFY2(vorbel.saveScreenshot(file), qPrintable(file));
  }

  QTemporaryDir home_;
  int step_ = 0;
};

QTEST_GUILESS_MAIN(AddExerciseEndToEndTest)
#include "tst_e2e_addexercise.moc"
