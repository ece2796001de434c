// A process killed at any moment while saving drafts leaves the last finished draft, or the one being
// written, and never an unreadable one.
#include "build_tree.h"
#include "seance_test_access.h"

#include <corvane/preferences.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>

class DraftKillTest : public QObject {
  Q_OBJECT

 private slots:
  void killedWritersLeaveAReadableDraft() {
    QTemporaryDir folder;
    QRandomGenerator random(20240305);
    std::optional<long long> lastFinished;  // the state of the newest save a writer reported finished
    long long onDisk = 0;                   // the state the last round found in the file
    for (int round = 0; round < 40; ++round) {
      const long long first = round * 1'000'000LL;
      QProcess writer;
      writer.start(corvane::testing::inBuildFolder(SEANCE_DRAFT_WRITER), {folder.path(), QString::number(first)});
      QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
      QVERIFY(writer.waitForReadyRead(20000));
      // Kill somewhere in the middle of the stream of saves.
      QTest::qWait(static_cast<int>(random.bounded(1, 40)));
      ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
      QVERIFY(writer.waitForFinished(5000));
      const QList<QByteArray> reported = writer.readAllStandardOutput().split('\n');
      for (const QByteArray& line : reported)
        if (!line.isEmpty()) lastFinished = line.toLongLong();
      QVERIFY(lastFinished);

      corvane::Preferences::setDirectory(folder.path());  // reads the file afresh
      const std::optional<QString> text = corvane::Preferences::instance().getString("draft_seance");
      QVERIFY2(text, "the draft is gone");
      const corvane::ValueMap draft = corvane::fromJson(text->toUtf8()).toMap();
      const QString notes = draft.value("notes").toString();
      QVERIFY2(notes.startsWith("state "), qPrintable(notes));
      const long long state = notes.mid(6).toLongLong();
      // The finished save, or the next one if it was complete on disk before the kill.
      QVERIFY2(state == *lastFinished || state == *lastFinished + 1,
               qPrintable(QStringLiteral("round %1: draft holds state %2, last finished %3")
                              .arg(round)
                              .arg(state)
                              .arg(*lastFinished)));
      QCOMPARE(draft.value("exercises").toList().size(), size_t(30));
      onDisk = state;
    }

    // The engine itself restores the draft on disk.
    const auto engine = SeanceProviderTestAccess::make();
    SeanceProvider& seance = *engine;
    seance_test::waitForStart(seance);
    QCOMPARE(seance.notesController()->text(), QStringLiteral("state %1").arg(onDisk));
    QCOMPARE(seance.exercises().size(), size_t(30));
  }
};

QTEST_GUILESS_MAIN(DraftKillTest)
#include "tst_draft_kill.moc"
