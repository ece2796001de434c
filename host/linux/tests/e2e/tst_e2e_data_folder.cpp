// The data folder removed while the real `vorbel` program runs (a clean-up tool's `rm -rf`): within seconds
// the program writes back the account, the workouts, the settings and the workout in progress (a chosen preset), says
// so in a dialog and takes its lock again, so that a second start still finds it running. After it closes, everything
// is in the folder.
#include "vorbel_driver.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using e2e::Vorbel;

class DataFolderEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { e2e::checkTheDisplay(); }

  void theDataFolderRemovedWhileRunningIsWrittenBack() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    e2e::Screens screens(QString::fromLatin1(QTest::currentTestFunction()));
    const QString dataFolder = home.filePath(QStringLiteral(".local/share/vorbel"));
    QString seanceId;
    {
      Vorbel vorbel(home.path());
      STEP(vorbel.start(e2e::signedOut()));
      STEP(vorbel.signUp(kEmail));
      vorbel.click(e2e::home_screen::newWorkout);
      STEP(vorbel.expectLine(QStringLiteral("=== End loadExercises")));  // the workout screen has its draft
      QVERIFY(vorbel.waitUntilStill());
      STEP(screens.shoot(vorbel, "workout"));
      // "Legs", the fifth preset, from the keyboard of the opened list.
      STEP(vorbel.clickAndSettle(kPresetBox));
      e2e::pressKey(QStringLiteral("Down"), 4);
      e2e::pressKey(QStringLiteral("Return"));
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
      seanceId = e2e::preferences(home.path()).value("current_seance_id").toString();
      QVERIFY(!seanceId.isEmpty());

      // As `rm -rf` does it while the program still writes there: a file it adds meanwhile keeps the folder
      // for one more round.
      QTRY_VERIFY_WITH_TIMEOUT(QDir(dataFolder).removeRecursively(), 10000);
      STEP(vorbel.expectLine(QStringLiteral("Written back to the data folder %1: your account and your workouts, "
                                            "your settings and your workout in progress; not written back: nothing")
                                 .arg(dataFolder),
                             false));
      STEP(vorbel.expectLine(QStringLiteral("its lock was taken again"), false));
      QVERIFY(vorbel.waitUntilStill());
      STEP(screens.shoot(vorbel, "told"));

      // A second start on the folder finds this one running, raises its window and ends.
      Vorbel second(home.path());
      QCOMPARE(second.waitForExit(), 0);
      QVERIFY2(second.log().contains(QStringLiteral("Vorbel is already running on")), qPrintable(second.log()));

      STEP(vorbel.closeWithZero());
    }

    // The account, still signed in, and the workout in progress with what was typed.
    const QJsonObject draft = e2e::localDraft(e2e::preferences(home.path()));
    QCOMPARE(draft.value("seanceId").toString(), seanceId);
    QCOMPARE(draft.value("selectedPreset").toString(), QStringLiteral("legs"));
    {
      e2e::ProgramStore store(home.path());
      QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()));
      QVERIFY(!store.uid().isEmpty());
    }

    Vorbel vorbel(home.path());
    STEP(vorbel.start(e2e::signedIn(kEmail)));
    STEP(vorbel.closeWithZero());
  }

 private:
  static constexpr QPoint kPresetBox{640, 220};  // the workout screen's preset list, all cards collapsed
  static constexpr auto kEmail = "ana.folder@example.com";
};

QTEST_GUILESS_MAIN(DataFolderEndToEndTest)
#include "tst_e2e_data_folder.moc"
