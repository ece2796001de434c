// Coroutines waiting for something their owner will do, resumed at once, in order, when it happens.
// Unlike awaiting a signal through QCoro, which resumes through the event loop, none is lost when the owner
// goes away right after telling them, and none waits a turn of the loop.
#pragma once

#ifndef Q_MOC_RUN  // moc cannot read the standard library's concepts
#include <coroutine>
#endif
#include <utility>
#include <vector>

class WaitingCoroutines {
 public:
  // co_await wait(): suspends until the next resumeAll().
  auto wait() {
    struct Awaiter {
      WaitingCoroutines& waiting;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<> handle) { waiting._handles.push_back(handle); }
      void await_resume() const noexcept {}
    };
    return Awaiter{*this};
  }
  // Those that wait again while they run wait for the next call.
  void resumeAll() {
    for (std::coroutine_handle<> handle : std::exchange(_handles, {})) handle.resume();
  }
  bool empty() const { return _handles.empty(); }

 private:
  std::vector<std::coroutine_handle<>> _handles;
};
