/*
 * Keeps the process's one runner and one task handler in file-level storage. install() and
 * setTaskHandler() replace them, and current() throws TaskRunnerError while no runner is set.
 */
#include "foreground_task_runner.h"

namespace {

// Not owned here; install(nullptr) clears it.
ForegroundTaskRunner* installed = nullptr;

std::unique_ptr<TaskHandler>& handlerSlot() {
  static std::unique_ptr<TaskHandler> handler;
  return handler;
}

}  // namespace

ForegroundTaskRunner& ForegroundTaskRunner::current() {
  if (!installed) throw TaskRunnerError("no foreground-service task runner on this platform");
  return *installed;
}

void ForegroundTaskRunner::install(ForegroundTaskRunner* runner) { installed = runner; }

void ForegroundTaskRunner::setTaskHandler(std::unique_ptr<TaskHandler> handler) { handlerSlot() = std::move(handler); }

TaskHandler* ForegroundTaskRunner::taskHandler() { return handlerSlot().get(); }
