// The cloud draft's writes against a slow store that ends each write only when the test lets it: one write
// at a time, a waiting write replaced by a newer one, the newest kept, a repeated removal sent once.
#include "draft_write_queue.h"
#include "seance_test_support.h"

#include <QTest>

#include <qcorosignal.h>

#include <map>
#include <stdexcept>

using corvane::ValueMap;
using namespace seance_test;

namespace {

// A store whose writes end one by one on release(), each failing when the test says so.
class SlowStore : public QObject {
  Q_OBJECT

 public:
  QCoro::Task<> take(DraftWrite write) {
    received.push_back(write);
    maxInFlight = std::max(maxInFlight, ++inFlight);
    co_await qCoro(this, &SlowStore::released);
    --inFlight;
    if (failNext) {
      failNext = false;
      throw std::runtime_error("unavailable");
    }
    documents[write.path] = write.data;
  }
  void release() { emit released(); }

  std::vector<DraftWrite> received;
  std::map<QString, std::optional<ValueMap>> documents;  // none: removed
  int inFlight = 0;
  int maxInFlight = 0;
  bool failNext = false;

 signals:
  void released();
};

DraftWrite set(int version) { return {"users/u/drafts/current_draft", ValueMap{{"version", version}}}; }
DraftWrite removal() { return {"users/u/drafts/current_draft", std::nullopt}; }

QList<int> versions(const std::vector<DraftWrite>& writes) {
  QList<int> list;
  for (const DraftWrite& w : writes) list << (w.data ? int(w.data->value("version").toInt()) : -1);
  return list;
}

}  // namespace

class DraftWriteQueueTest : public QObject {
  Q_OBJECT

 private slots:
  void overlappingWritesKeepTheNewest() {
    SlowStore store;
    const auto queue = DraftWriteQueue::create([&store](const DraftWrite& w) { return store.take(w); });
    QCoro::Task<> first = queue->submit(set(1));
    QCoro::Task<> second = queue->submit(set(2));  // waits while the first is on its way
    QCoro::Task<> third = queue->submit(set(3));   // replaces the second, which has not started
    QCOMPARE(versions(store.received), QList<int>{1});

    store.release();
    QTRY_VERIFY(first.isReady());
    QVERIFY(!second.isReady() && !third.isReady());
    QCOMPARE(versions(store.received), (QList<int>{1, 3}));

    store.release();
    QTRY_VERIFY(second.isReady() && third.isReady());
    QCOMPARE(store.maxInFlight, 1);
    QCOMPARE(store.documents.at("users/u/drafts/current_draft")->value("version").toInt(), 3);
  }

  // The engine has gone: the write on its way ends, the waiting one is not sent, and both callers go on.
  void abandonedWritesReleaseTheirCallers() {
    SlowStore store;
    const auto queue = DraftWriteQueue::create([&store](const DraftWrite& w) { return store.take(w); });
    QCoro::Task<> first = queue->submit(set(1));
    QCoro::Task<> second = queue->submit(set(2));
    queue->abandon();
    store.release();
    QTRY_VERIFY(first.isReady() && second.isReady());
    QCOMPARE(versions(store.received), QList<int>{1});
  }

  void aRemovalAfterARemovalIsNotSentAgain() {
    SlowStore store;
    const auto queue = DraftWriteQueue::create([&store](const DraftWrite& w) { return store.take(w); });
    QCoro::Task<> removed = queue->submit(removal());
    QCoro::Task<> again = queue->submit(removal());
    QVERIFY(again.isReady());
    store.release();
    QTRY_VERIFY(removed.isReady());

    // A draft written since is removed again.
    QCoro::Task<> written = queue->submit(set(4));
    store.release();
    QTRY_VERIFY(written.isReady());
    QCoro::Task<> removedAgain = queue->submit(removal());
    store.release();
    QTRY_VERIFY(removedAgain.isReady());
    QCOMPARE(versions(store.received), (QList<int>{-1, 4, -1}));
    QVERIFY(!store.documents.at("users/u/drafts/current_draft"));
  }

  void aFailureIsTracedAndTheNextWriteGoesThrough() {
    TraceLog trace;
    SlowStore store;
    const auto queue = DraftWriteQueue::create([&store](const DraftWrite& w) { return store.take(w); });
    store.failNext = true;
    QCoro::Task<> failed = queue->submit(removal());
    store.release();
    QTRY_VERIFY(failed.isReady());
    QVERIFY(TraceLog::has("Error clearing Firestore draft: unavailable"));

    // The removal that failed may be asked for again; then a save follows it.
    QCoro::Task<> removed = queue->submit(removal());
    QCOMPARE(versions(store.received), (QList<int>{-1, -1}));
    store.release();
    QTRY_VERIFY(removed.isReady());
    QCoro::Task<> saved = queue->submit(set(5));
    store.release();
    QTRY_VERIFY(saved.isReady());
    QCOMPARE(TraceLog::count("Draft saved to Firestore."), 1);
    QCOMPARE(TraceLog::count("Firestore draft cleared."), 1);
  }
};

QTEST_GUILESS_MAIN(DraftWriteQueueTest)
#include "tst_draft_write_queue.moc"
