// For tests of the plug-ins through their clients: an engine that is never shown, whose messenger carries
// the channels of the plug-ins registered on it, and a way to wait for a client's task.
#pragma once

#include <corvane/corvane_desktop.h>
#include <corvane/platform_exception.h>
#include <corvane/wait_for.h>

#include <qcorotask.h>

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
  CorvaneDesktopEngineRef _engine = nullptr;
};

using corvane::await;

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
