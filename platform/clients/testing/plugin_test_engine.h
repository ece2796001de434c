// For tests of the plug-ins through their clients: an engine that is never shown, whose messenger carries
// the channels of the plug-ins registered on it, and a way to wait for a client's task.
#pragma once

#include <corvane/corvane_desktop.h>
#include <corvane/platform_exception.h>

#include <QEventLoop>

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane::testing {

using RegisterPlugin = void (*)(CorvaneDesktopPluginRegistrarRef);

// Creates the engine over the engine's test application library, registers each plug-in with the
// registrar of its name and hands the messenger to the clients. Destroying it releases the plug-ins.
class PluginTestEngine {
 public:
  explicit PluginTestEngine(const std::vector<std::pair<const char*, RegisterPlugin>>& plugins);
  ~PluginTestEngine();
  PluginTestEngine(const PluginTestEngine&) = delete;
  PluginTestEngine& operator=(const PluginTestEngine&) = delete;

 private:
  CorvaneDesktopEngineRef engine_ = nullptr;
};

// Runs the event loop until the task ends; gives its result or rethrows its exception (QCoro::waitFor
// never returns from a task that throws).
template <typename T>
T await(QCoro::Task<T> task) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
  auto run = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        result = true;
      } else {
        result = co_await std::move(task);
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  QCoro::Task<> running = run();
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// The code of the PlatformException the task fails with, or "" when it succeeds.
template <typename T>
QString failureCode(QCoro::Task<T> task) {
  try {
    await(std::move(task));
  } catch (const PlatformException& e) {
    return e.code();
  }
  return {};
}

}  // namespace corvane::testing
