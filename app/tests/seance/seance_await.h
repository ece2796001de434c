// Waiting for a coroutine outside of one, in tests, helpers and benchmarks.
#pragma once

#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

#include <qcorotask.h>

namespace seance_test {

// Runs the task to its end in a nested event loop and gives its result, or throws what it threw.
template <class T = void>
T await(QCoro::Task<T> task) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
  auto runner = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
        result = true;
      } else {
        result = co_await task;
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  QCoro::Task<> running = runner();
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace seance_test
