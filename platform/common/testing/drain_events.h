// Letting a test check that nothing more happens: it runs what the event loop holds, and what that work
// queues in turn (posted events, zero timers, queued calls, deferred deletes), until nothing is left
// ready. A check after it is as strong as one after a sleep, without guessing how long the work takes on
// a loaded machine. Work that waits on a thread, a process or a socket is not ready yet: wait for it.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace corvane::testing {

inline void drainEvents() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // A bound on the passes: a timer that is always ready (a 0 ms repeating one) would never let it end.
  for (int pass = 0; pass < 1000; ++pass) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!dispatcher->processEvents(QEventLoop::AllEvents)) return;
  }
}

}  // namespace corvane::testing
