// Waiting for a coroutine in a blocking manner, for tests and the rare synchronous caller: runs a nested
// event loop until the task has finished and gives its result or throws its exception.
// (QCoro 0.8's QCoro::waitFor never returns when the task throws: use this one.)
#pragma once

#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcorotask.h>

namespace corvane {

namespace detail {

template <typename T>
QCoro::Task<> runToEnd(QCoro::Task<T>& task, std::optional<T>& result, std::exception_ptr& error, bool& done,
                       QEventLoop& loop) {
  try {
    result.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

inline QCoro::Task<> runToEnd(QCoro::Task<>& task, std::exception_ptr& error, bool& done, QEventLoop& loop) {
  try {
    co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  done = true;
  loop.quit();
}

}  // namespace detail

template <typename T>
T waitFor(QCoro::Task<T> task) {
  QEventLoop loop;
  std::exception_ptr error;
  bool done = false;
  if constexpr (std::is_void_v<T>) {
    auto runner = detail::runToEnd(task, error, done, loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<T> result;
    auto runner = detail::runToEnd(task, result, error, done, loop);
    if (!done) loop.exec();
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

// The name tests read best with: `await(client.call())`.
template <typename T>
T await(QCoro::Task<T> task) {
  return corvane::waitFor(std::move(task));
}

}  // namespace corvane
