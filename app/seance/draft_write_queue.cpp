#include "draft_write_queue.h"

#include "app_logging.h"
#include "detached_task.h"
#include "seance_provider_trace.h"

#include <corvane/document_store.h>

using seance_trace::trace;

namespace {

QCoro::Task<> applyToDocumentStore(const DraftWrite& write) {
  // Named operands: GCC 12 mishandles temporaries that live across a co_await.
  const corvane::DocumentReference document = corvane::DocumentStore::instance().doc(write.path);
  if (write.data) {
    const corvane::ValueMap data = *write.data;
    co_await document.set(data);
  } else {
    co_await document.remove();
  }
}

}  // namespace

std::shared_ptr<DraftWriteQueue> DraftWriteQueue::create(Apply apply) {
  return std::shared_ptr<DraftWriteQueue>(new DraftWriteQueue(apply ? std::move(apply) : Apply(applyToDocumentStore)));
}

DraftWriteQueue::DraftWriteQueue(Apply apply) : _apply(std::move(apply)) {}

QCoro::Task<> DraftWriteQueue::submit(DraftWrite write) {
  if (!write.data && _removedPath == write.path) co_return;
  _removedPath = write.data ? std::nullopt : std::optional<QString>(write.path);
  const quint64 ticket = ++_submitted;
  _pending = std::move(write);
  if (!_running) startDetached(this, _run(), lcSeance, "[SeanceProvider] Cloud draft writes");
  // The running writes hold the queue until this ticket has ended.
  while (_finished < ticket) co_await _waiting.wait();
}

void DraftWriteQueue::abandon() {
  _abandoned = true;
  _pending.reset();
}

QCoro::Task<> DraftWriteQueue::_run() {
  const std::shared_ptr<DraftWriteQueue> keep = shared_from_this();
  _running = true;
  while (_pending) {
    const DraftWrite write = std::move(*_pending);
    _pending.reset();
    const quint64 covers = _submitted;
    try {
      co_await _apply(write);
      trace(write.data ? "Draft saved to Firestore." : "Firestore draft cleared.");
    } catch (const std::exception& e) {
      trace((write.data ? QStringLiteral("Error saving draft to Firestore: ")
                        : QStringLiteral("Error clearing Firestore draft: ")) +
            e.what());
      // A removal that failed may be asked for again.
      if (!write.data && covers == _submitted) _removedPath.reset();
    }
    _finished = _abandoned ? _submitted : covers;
    _waiting.resumeAll();  // the waiting callers go on from here, and may queue the next write
  }
  _running = false;
}
