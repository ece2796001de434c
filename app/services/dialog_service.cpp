/*
 * Turns a dialog request into an awaitable answer. confirm() either asks the installed answerer at
 * once or stores a Pending under a new id and emits confirmRequested. answer() looks the id up,
 * fills in the result and resumes the waiting coroutine from the event loop. The Pending is shared
 * between the map and the awaiter, so the answer may arrive before or after the coroutine
 * suspends.
 */
#include "dialog_service.h"

#include <QJSEngine>
#include <QTimer>

#include <coroutine>

struct DialogService::Pending {
  // Stays null until the coroutine suspends.
  std::coroutine_handle<> waiter;
  bool answered = false;
  bool accepted = false;
};

namespace {

// Suspends until the request is answered; resumes on the event loop, never inside answer().
struct PendingAwaiter {
  std::shared_ptr<DialogService::Pending> pending;
  // An answer already set, by the answerer or by an answer() during the emit, lets the coroutine
  // go on without suspending.
  bool await_ready() const noexcept { return pending->answered; }
  void await_suspend(std::coroutine_handle<> h) { pending->waiter = h; }
  bool await_resume() const noexcept { return pending->accepted; }
};

}  // namespace

DialogService& DialogService::instance() {
  static DialogService* service = new DialogService();  // lives for the process; QML never owns it
  return *service;
}

DialogService* DialogService::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

QCoro::Task<bool> DialogService::confirm(QString title, QString content, QString cancelText, QString confirmText,
                                         bool destructive, bool dismissible) {
  auto pending = std::make_shared<Pending>();
  if (_answerer) {
    pending->accepted = _answerer(Request{title, content, cancelText, confirmText, destructive, dismissible});
    pending->answered = true;
  } else {
    // Ids start at 1 and only grow, so a repeated answer for an erased id finds nothing.
    const int id = _nextId++;
    _pending[id] = pending;
    emit confirmRequested(id, title, content, cancelText, confirmText, destructive, dismissible);
  }
  // A named awaiter: GCC 12 destroys a temporary one in a co_await expression twice.
  PendingAwaiter awaiter{std::move(pending)};
  co_return co_await awaiter;
}

QCoro::Task<> DialogService::inform(QString title, QString content, QString closeText) {
  // The empty cancel text makes a one-button dialog; the boolean result is dropped.
  co_await confirm(std::move(title), std::move(content), QString(), std::move(closeText));
}

void DialogService::answer(int id, bool accepted) {
  auto it = _pending.find(id);
  if (it == _pending.end()) return;  // answered already
  auto pending = it->second;
  _pending.erase(it);
  pending->answered = true;
  pending->accepted = accepted;
  // Null when the answer came before the coroutine suspended; await_ready then sees answered and
  // it never suspends.
  if (pending->waiter) {
    // The lambda's copy of the shared Pending keeps the handle reachable until the timer fires,
    // after answer() has returned.
    QTimer::singleShot(0, this, [pending] { pending->waiter.resume(); });
  }
}

void DialogService::showMessage(const QString& text, int durationMs) {
  // Kept for lastMessage().
  _lastMessage = text;
  emit messageRequested(text, durationMs);
}

void DialogService::setAnswerer(Answerer answerer) { _answerer = std::move(answerer); }
