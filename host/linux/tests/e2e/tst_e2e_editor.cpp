// The saved-workouts editor in the real `vorbel` program: before it starts, a user signs up and a saved
// workout of that user is written into the program's embedded store (through the cloud plug-ins over the
// same SQLite file, so the program starts signed in); the editor lists the workout, and the user deletes it
// with its confirmation. A screenshot of every step goes to screens/editor-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96), so the controls are at fixed places in it.
#include "vorbel_driver.h"

#include <cloud_fixture.h>

#include <corvane/date_time.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr auto kEmail = "ana.editor@example.com";
constexpr auto kPassword = "secret1";

namespace at {
// The home screen's way to the editor, below the list of the last workouts.
// "Edit Workout" once the home screen's list of workouts has come, and while it is still coming.
constexpr QPoint editWorkouts{1200, 445};
constexpr QPoint editWorkoutsBeforeTheList{1200, 482};
// The editor's first card: its delete button; the confirmation's confirming button.
constexpr QPoint firstDelete{1192, 88};
constexpr QPoint confirmDelete{790, 404};
}  // namespace at

}  // namespace

using e2e::Vorbel;

class EditorEndToEndTest : public QObject {
  Q_OBJECT

  // Fails the test function with the log when the step did not happen.
  void must(bool done, Vorbel& vorbel, const QString& what) {
    QVERIFY2(done, qPrintable(what + "; the log:\n" + vorbel.log()));
  }
  void shoot(const Vorbel& vorbel, const char* name) {
    const QString file = QStringLiteral("screens/editor-%1-%2.png").arg(++step_, 2, 10, QLatin1Char('0')).arg(name);
    QVERIFY2(vorbel.saveScreenshot(file), qPrintable(file));
  }
  void clickAndSettle(Vorbel& vorbel, QPoint point) {
    must(vorbel.clickAndSettle(point), vorbel,
         QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y()));
  }

  // The program's store, opened in this process over the program's data folder while the program is closed.
  template <typename Work>
  void withTheProgramsStore(Work work) {
    cloud_test::CloudFixture cloud;  // points the folders at its own; they are pointed at the program's next
    qputenv("XDG_DATA_HOME", (home_.path() + "/.local/share").toUtf8());
    qputenv("VORBEL_CONFIG", (home_.path() + "/.config/vorbel/config.json").toUtf8());
    cloud.start();
    work();
    cloud.stop();
  }

 private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X server (the test command starts one)");
    QVERIFY(QDir().mkpath(QStringLiteral("screens")));
    QCoreApplication::setApplicationName(QStringLiteral("vorbel"));  // the program's data folder
    QVERIFY(home_.isValid());
  }

  void savedWorkoutIsListedAndDeletedWithConfirmation() {
    const QString id = QStringLiteral("seance-e2e-1");
    QString uid;
    withTheProgramsStore([&] {
      // Signing up here leaves the account signed in: the program starts with it.
      uid = cloud_test::await(corvane::AuthClient::instance().createUserWithEmailAndPassword(kEmail, kPassword)).uid;
      const corvane::Timestamp date = corvane::LocalDateTime::fromLocal(2024, 3, 5, 18, 30, 0, 0)->toTimestamp();
      cloud_test::await(
          corvane::DocumentStore::instance()
              .doc("users/" + uid + "/seances/" + id)
              .set({{"date", date}, {"type", "legs"}, {"poids", "80"}, {"masseGrasse", ""}, {"notes", "e2e"}}));
    });
    QVERIFY(!uid.isEmpty());

    {
      Vorbel vorbel(home_.path());
      must(vorbel.waitForWindow(), vorbel, "no window");
      must(vorbel.waitForLine(QStringLiteral("Utilisateur connecté: ") + kEmail), vorbel, "no signed-in start");
      QVERIFY(vorbel.waitUntilStill());
      STEP(shoot(vorbel, "home"));
      bool listed = false;
      for (const QPoint point : {at::editWorkouts, at::editWorkoutsBeforeTheList}) {
        QVERIFY(vorbel.waitUntilStill());
        vorbel.click(point);
        listed = vorbel.waitForLine(QStringLiteral("[EditSeancePage/_loadSeances] 1 seances received"));
        if (listed) break;
      }
      must(listed, vorbel, "the editor did not list the workout");
      QVERIFY(vorbel.waitUntilStill());
      STEP(shoot(vorbel, "listed"));
      STEP(clickAndSettle(vorbel, at::firstDelete));
      STEP(shoot(vorbel, "confirmation"));
      vorbel.click(at::confirmDelete);
      must(vorbel.waitForLine(QStringLiteral("[EditSeancePage/_confirmDeleteSeance] Seance deleted: ") + id), vorbel,
           "the workout was not deleted");
      QVERIFY(vorbel.waitUntilStill());
      STEP(shoot(vorbel, "deleted"));
      QCOMPARE(vorbel.close(), 0);
    }

    withTheProgramsStore([&] {
      QVERIFY(
          !cloud_test::await(corvane::DocumentStore::instance().doc("users/" + uid + "/seances/" + id).get()).exists);
    });
  }

 private:
  QTemporaryDir home_;
  int step_ = 0;
};

QTEST_GUILESS_MAIN(EditorEndToEndTest)
#include "tst_e2e_editor.moc"
