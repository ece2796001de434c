// Waiting for a coroutine outside of one, in tests, helpers and benchmarks.
#pragma once

#include <corvane/wait_for.h>

namespace seance_test {

// Runs the task to its end in a nested event loop and gives its result, or throws what it threw.
template <class T = void>
T await(QCoro::Task<T> task) {
  return corvane::waitFor(std::move(task));
}

}  // namespace seance_test
