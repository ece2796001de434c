// A process killed at any moment while it commits batches of 500 writes leaves each batch whole or not
// at all: every document and its index rows hold the last batch that finished, or the one being committed.
#include <corvane/value.h>

#include "build_tree.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <set>

namespace {

// The batch numbers that the documents and the index of the field "batch" hold, read from the file.
struct Stored {
  int documents = 0;
  std::set<qint64> inDocuments, inIndex;
  int indexRows = 0;
};

Stored readStore(const QString& home) {
  QDirIterator files(home, {QStringLiteral("cloud.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
  if (!files.hasNext()) qFatal("no database under %s", qPrintable(home));
  Stored stored;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "batch-kill");
    db.setDatabaseName(files.next());
    if (!db.open()) qFatal("cannot open the database");
    QSqlQuery documents(
        "SELECT d.data FROM documents d JOIN collections c ON c.id = d.collection WHERE c.path LIKE 'users/%/writes'",
        db);
    while (documents.next()) {
      ++stored.documents;
      stored.inDocuments.insert(corvane::decodeCbor(documents.value(0).toByteArray())["batch"].toInt());
    }
    QSqlQuery index(
        "SELECT i.key FROM field_index i JOIN collections c ON c.id = i.collection JOIN fields f ON f.id = i.field "
        "WHERE c.path LIKE 'users/%/writes' AND f.name = 'batch'",
        db);
    while (index.next()) {
      ++stored.indexRows;
      stored.inIndex.insert(index.value(0).toLongLong());
    }
  }
  QSqlDatabase::removeDatabase("batch-kill");
  return stored;
}

}  // namespace

class CloudBatchKillTest : public QObject {
  Q_OBJECT

 private slots:
  void killedWritersLeaveWholeBatches() {
    QTemporaryDir home;
    QRandomGenerator random(20240612);
    std::optional<long long> lastFinished;
    for (int round = 0; round < 15; ++round) {
      QProcess writer;
      writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      writer.start(corvane::testing::inBuildFolder(CLOUD_BATCH_WRITER),
                   {home.path(), QString::number(round * 1'000'000LL)});
      QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
      QVERIFY(writer.waitForReadyRead(60000));
      QTest::qWait(static_cast<int>(random.bounded(1, 200)));  // somewhere in a later batch
      ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
      QVERIFY(writer.waitForFinished(5000));
      for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) lastFinished = line.toLongLong();
      QVERIFY(lastFinished);

      const Stored stored = readStore(home.path());
      QCOMPARE(stored.documents, 500);
      QCOMPARE(stored.indexRows, 500);
      QCOMPARE(stored.inDocuments.size(), size_t(1));
      QCOMPARE(stored.inIndex, stored.inDocuments);
      const qint64 batch = *stored.inDocuments.begin();
      // The finished batch, or the next one if its commit was on disk before the kill.
      QVERIFY2(batch == *lastFinished || batch == *lastFinished + 1,
               qPrintable(QStringLiteral("round %1: the store holds batch %2, the last finished is %3")
                              .arg(round)
                              .arg(batch)
                              .arg(*lastFinished)));
    }
  }
};

QTEST_GUILESS_MAIN(CloudBatchKillTest)
#include "tst_cloud_batch_kill.moc"
