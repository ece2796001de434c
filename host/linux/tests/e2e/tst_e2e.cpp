// The real `vorbel` program in its window, driven as a user drives it: xdotool moves the pointer, clicks and
// types, and the window is closed with the window manager's close request. Each scenario runs on a fresh
// home folder; the outcome is read from the program's log and its preferences file, and a screenshot of
// every step goes to screens/<scenario>-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96 keeps it at that size whatever the screen), so
// the controls are at fixed places in it.
#include "vorbel_driver.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Where the controls are in the window.
namespace at {
// The sign-in screen: a 480-pixel column in the middle; its form shows below "Other login options".
using e2e::sign_in_form::emailField;
using e2e::sign_in_form::modeSwitch;
using e2e::sign_in_form::otherLoginOptions;
// The home screen and the shell's bottom bar of five equal cells.
constexpr QPoint newWorkout{640, 283};
constexpr QPoint accountTab{1152, 690};
// The account screen, its app bar's language and unit buttons, and the rows of their dialogs.
constexpr QPoint languageButton{1150, 24};
constexpr QPoint unitButton{1203, 24};
constexpr QPoint spanishRow{640, 436};
constexpr QPoint poundsRow{640, 380};
constexpr QPoint signOutButton{640, 314};
}  // namespace at

}  // namespace

using e2e::kStartTimeout;
using e2e::Vorbel;

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X server (the test command starts one)");
    QVERIFY(QDir().mkpath(QStringLiteral("screens")));
  }
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    step_ = 0;
  }

  void signedOutStartShowsTheSignInScreenAndClosesWithZero() {
    Vorbel vorbel(home());
    STEP(start(vorbel, QStringLiteral("Utilisateur déconnecté")));
    STEP(shoot(vorbel, "sign-in"));
    STEP(closeWithZero(vorbel));
  }

  // A second start on the same data folder opens no window of its own: it has the running program raise its
  // window, and ends.
  void aSecondStartOnTheSameFolderRaisesTheFirst() {
    Vorbel first(home());
    STEP(start(first, QStringLiteral("Utilisateur déconnecté")));
    Vorbel second(home());
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY2(second.log().contains(QStringLiteral("already running")), qPrintable(second.log()));
    STEP(waitForLine(first, QStringLiteral("Another start on this data folder: raising the window")));
    STEP(closeWithZero(first));

    Vorbel again(home());  // the folder is free once the first has ended
    STEP(start(again, QStringLiteral("Utilisateur déconnecté")));
    STEP(closeWithZero(again));
  }

  void signUpLandsOnHomeAndTheSessionOutlastsARestart() {
    {
      Vorbel vorbel(home());
      STEP(start(vorbel, QStringLiteral("Utilisateur déconnecté")));
      STEP(signInThroughTheForm(vorbel, kEmail, true));
      STEP(shoot(vorbel, "home"));
      STEP(closeWithZero(vorbel));
    }
    Vorbel vorbel(home());
    STEP(start(vorbel, QStringLiteral("Utilisateur connecté: ") + kEmail));
    STEP(shoot(vorbel, "home-again"));
    STEP(closeWithZero(vorbel));
  }

  // "New Workout" leaves the in-progress marker and an empty draft; after a restart the engine finds that
  // draft in the cloud store (it is created on the first use, here the next "New Workout"), then starts the
  // new workout, and the marker and the local draft name the same workout.
  void draftOfANewWorkoutSurvivesARestart() {
    QString firstId;
    {
      Vorbel vorbel(home());
      STEP(start(vorbel, QStringLiteral("Utilisateur déconnecté")));
      STEP(signInThroughTheForm(vorbel, kEmail, true));
      const qint64 pressed = QDateTime::currentMSecsSinceEpoch();
      vorbel.click(at::newWorkout);
      STEP(waitForLine(vorbel, QStringLiteral("Draft saved to Firestore.")));
      STEP(shoot(vorbel, "workout-route"));  // the workout screen
      STEP(closeWithZero(vorbel));

      const QJsonObject stored = preferences();
      QCOMPARE(stored.value("seance_in_progress"), QJsonValue(true));
      QVERIFY(stored.value("seance_timestamp").toInteger() >= pressed);
      firstId = stored.value("current_seance_id").toString();
      QVERIFY(!firstId.isEmpty());
      const QJsonObject draft = localDraft(stored);
      QCOMPARE(draft.value("seanceId").toString(), firstId);
      QCOMPARE(draft.value("exercises"), QJsonValue(QJsonArray()));
      QCOMPARE(draft.value("selectedPreset"), QJsonValue(QJsonValue::Null));
      const QJsonObject groups = draft.value("muscleGroupStates").toObject();
      QCOMPARE(groups.size(), 17);
      for (const QJsonValue chosen : groups) QCOMPARE(chosen, QJsonValue(false));
    }

    Vorbel vorbel(home());
    STEP(start(vorbel, QStringLiteral("Utilisateur ")));  // the first sign-in state, whichever it is
    QVERIFY2(vorbel.log().contains(QStringLiteral("Utilisateur connecté: ") + kEmail), qPrintable(vorbel.log()));
    vorbel.click(at::newWorkout);  // an empty draft asks for no confirmation
    STEP(waitForLine(vorbel, QStringLiteral("Current seanceId: ") + firstId));
    STEP(waitForLine(vorbel, QStringLiteral("Seance reset. New ID: ")));
    STEP(waitForLine(vorbel, QStringLiteral("Draft saved to Firestore.")));
    // The start-up load runs beside the reset: its end may come before or after the reset's lines.
    STEP(waitForLine(vorbel, QStringLiteral("Draft loaded from Firestore."), false));
    STEP(waitForLine(vorbel, QStringLiteral("=== End _initSeanceState ==="), false));
    STEP(shoot(vorbel, "workout-route-again"));
    STEP(closeWithZero(vorbel));
    QVERIFY2(!vorbel.log().contains(QStringLiteral("No draft found in any source.")), qPrintable(vorbel.log()));

    const QJsonObject stored = preferences();
    const QString secondId = stored.value("current_seance_id").toString();
    QVERIFY(!secondId.isEmpty() && secondId != firstId);
    const QJsonObject draft = localDraft(stored);
    QCOMPARE(draft.value("seanceId").toString(), secondId);
  }

  // A new user picks Spanish and pounds on the account screen, signs out and in again, and finds both kept.
  void settingsOutlastSigningOutAndIn() {
    Vorbel vorbel(home());
    STEP(start(vorbel, QStringLiteral("Utilisateur déconnecté")));
    STEP(signInThroughTheForm(vorbel, kEmail, true));
    STEP(clickAndSettle(vorbel, at::accountTab));
    STEP(shoot(vorbel, "account"));
    STEP(clickAndSettle(vorbel, at::languageButton));
    STEP(shoot(vorbel, "language-dialog"));
    STEP(clickAndSettle(vorbel, at::spanishRow));
    STEP(clickAndSettle(vorbel, at::unitButton));
    STEP(shoot(vorbel, "unit-dialog"));
    STEP(clickAndSettle(vorbel, at::poundsRow));
    STEP(shoot(vorbel, "account-spanish"));
    QCOMPARE(preferences().value("user_locale"), QJsonValue("es"));
    QCOMPARE(preferences().value("unit"), QJsonValue("lbs"));

    vorbel.click(at::signOutButton);
    STEP(waitForLine(vorbel, QStringLiteral("Utilisateur déconnecté")));
    STEP(signInThroughTheForm(vorbel, kEmail, false));
    STEP(clickAndSettle(vorbel, at::accountTab));
    STEP(shoot(vorbel, "account-after-sign-in"));
    STEP(closeWithZero(vorbel));

    const QJsonObject stored = preferences();
    QCOMPARE(stored.value("user_locale"), QJsonValue("es"));
    QCOMPARE(stored.value("is_system_language"), QJsonValue(false));
    QCOMPARE(stored.value("unit"), QJsonValue("lbs"));
  }

 private:
  static constexpr auto kEmail = "ana.e2e@example.com";
  static constexpr auto kPassword = "secret1";

  QString home() const { return home_->path(); }

  QJsonObject preferences() const {
    QFile file(home() + QStringLiteral("/.local/share/vorbel/preferences.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // The engine's draft in the preferences, kept there as JSON text.
  static QJsonObject localDraft(const QJsonObject& preferences) {
    return QJsonDocument::fromJson(preferences.value("draft_seance").toString().toUtf8()).object();
  }

  // Waits for the window and the first sign-in state line, then for the window to settle.
  void start(Vorbel& vorbel, const QString& signInLine) {
    QVERIFY2(vorbel.waitForWindow(), qPrintable("no window; the log:\n" + vorbel.log()));
    STEP(waitForLine(vorbel, signInLine));
    QVERIFY(vorbel.waitUntilStill());
  }

  void closeWithZero(Vorbel& vorbel) {
    const int code = vorbel.close();
    QVERIFY2(code == 0, qPrintable(QStringLiteral("closed with %1; the log:\n").arg(code) + vorbel.log()));
  }

  void waitForLine(Vorbel& vorbel, const QString& text, bool afterPrevious = true) {
    QVERIFY2(vorbel.waitForLine(text, afterPrevious),
             qPrintable("no line \"" + text + "\" in the log:\n" + vorbel.log()));
  }

  void clickAndSettle(const Vorbel& vorbel, QPoint point) {
    QVERIFY2(vorbel.clickAndSettle(point),
             qPrintable(QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y())));
  }

  // Fills the sign-in form from the keyboard (Return moves from the address to the password, and submits)
  // and waits for the signed-in line. A new account switches the form to sign-up first.
  void signInThroughTheForm(Vorbel& vorbel, const QString& email, bool newAccount) {
    STEP(clickAndSettle(vorbel, at::otherLoginOptions));
    if (newAccount) STEP(clickAndSettle(vorbel, at::modeSwitch));
    STEP(clickAndSettle(vorbel, at::emailField));
    Vorbel::typeAndReturn(email);
    Vorbel::typeAndReturn(QString::fromLatin1(kPassword));
    STEP(waitForLine(vorbel, QStringLiteral("Utilisateur connecté: ") + email));
    QVERIFY(vorbel.waitUntilStill());
  }

  void shoot(const Vorbel& vorbel, const char* name) {
    const QString file = QStringLiteral("screens/%1-%2-%3.png")
                             .arg(QString::fromLatin1(QTest::currentTestFunction()))
                             .arg(++step_, 2, 10, QLatin1Char('0'))
                             .arg(QString::fromLatin1(name));
    QVERIFY2(vorbel.saveScreenshot(file), qPrintable(file));
  }

  std::unique_ptr<QTemporaryDir> home_;
  int step_ = 0;
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
