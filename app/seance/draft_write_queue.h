// The cloud draft's writes, one at a time and newest last: a write asked for while another is on its way
// waits for it, and one still waiting is replaced by the newer one, which then stands for both. A store
// may finish two overlapping writes in any order (two HTTP requests), so without this the older draft
// could be the one kept. A removal right after a removal of the same document is not sent again.
// Held by a shared pointer: writes on their way finish, and their callers go on, after the engine that
// asked for them has gone.
#pragma once

#include "waiting_coroutines.h"

#include <corvane/value.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

struct DraftWrite {
  QString path;                           // the document
  std::optional<corvane::ValueMap> data;  // none: remove the document
};

class DraftWriteQueue : public QObject, public std::enable_shared_from_this<DraftWriteQueue> {
  Q_OBJECT

 public:
  // Carries one write to the store; throws what the store reports.
  using Apply = std::function<QCoro::Task<>(const DraftWrite&)>;

  // Over the application's document store, unless told otherwise (tests).
  static std::shared_ptr<DraftWriteQueue> create(Apply apply = {});

  // Completes once this write, or a newer one that replaced it, has reached the store or failed. Failures
  // are traced ("Error saving draft to Firestore: ...", "Error clearing Firestore draft: ...") and never
  // reach the caller.
  QCoro::Task<> submit(DraftWrite write);
  // The engine has gone: the write on its way ends, a waiting one is dropped, and their callers go on
  // when the first has ended.
  void abandon();

 private:
  explicit DraftWriteQueue(Apply apply);
  QCoro::Task<> _run();

  Apply _apply;
  std::optional<DraftWrite> _pending;   // the newest write not yet started
  std::optional<QString> _removedPath;  // removed, or its removal queued, with no write since
  quint64 _submitted = 0;
  quint64 _finished = 0;  // every write up to this ticket has ended
  bool _running = false;
  bool _abandoned = false;
  WaitingCoroutines _waiting;  // callers whose write has not ended yet
};
