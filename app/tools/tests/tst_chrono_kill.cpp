// A process killed at any moment while the stopwatch writes its state leaves a whole preferences file:
// every other key kept, the stopwatch's keys those of a finished or the current save, and the stopwatch
// read back running from its first start.
#include "build_tree.h"
#include "chronometre_widget.h"

#include <corvane/preferences.h>

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class ChronoKillTest : public QObject {
  Q_OBJECT

 private slots:
  void killedWritersLeaveAWholeFile() {
    QTemporaryDir folder;
    QRandomGenerator random(20240305);
    std::optional<qint64> firstStart;
    for (int round = 0; round < 40; ++round) {
      QProcess writer;
      writer.start(corvane::testing::inBuildFolder(CHRONO_WRITER), {folder.path()});
      QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
      QVERIFY(writer.waitForReadyRead(20000));
      QTest::qWait(static_cast<int>(random.bounded(1, 40)));
      ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
      QVERIFY(writer.waitForFinished(5000));
      const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
      QVERIFY2(lines.first().startsWith("start "), lines.first().constData());
      if (!firstStart) firstStart = lines.first().mid(6).toLongLong();

      corvane::Preferences::setDirectory(folder.path());  // reads the file afresh
      corvane::Preferences& prefs = corvane::Preferences::instance();
      QCOMPARE(prefs.getString("unit"), std::optional<QString>("lbs"));
      QCOMPARE(prefs.getString("draft_seance").value_or("").size(), 64'000);
      QCOMPARE(prefs.getBool("chrono_is_running"), std::optional(true));
      QCOMPARE(prefs.getBool("chrono_is_paused"), std::optional(false));
      // Each writer went on with the stopwatch its predecessor left: the time the keys give is that since
      // the first start, less the milliseconds between each tick and its write that a resume drops.
      const std::optional<qint64> start = prefs.getInt("chrono_start_time");
      const std::optional<qint64> elapsed = prefs.getInt("chrono_elapsed_time");
      QVERIFY(start && elapsed);
      const qint64 now = QDateTime::currentMSecsSinceEpoch();
      const qint64 counted = now - *start + *elapsed;
      QVERIFY2(counted > 0 && counted <= now - *firstStart,
               qPrintable(QStringLiteral("round %1: %2 of %3 ms").arg(round).arg(counted).arg(now - *firstStart)));
      const QStringList aside = QDir(folder.path()).entryList({"preferences.json.corrupt-*"});
      QVERIFY2(aside.isEmpty(), qPrintable(aside.join(", ")));
    }

    // The stopwatch itself reads it back running.
    ChronometreWidgetState chrono;
    QVERIFY(chrono.isRunning() && !chrono.isPaused());
    QVERIFY(chrono.elapsedMilliseconds() > 0);
  }
};

QTEST_GUILESS_MAIN(ChronoKillTest)
#include "tst_chrono_kill.moc"
