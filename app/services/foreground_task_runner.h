// The foreground-service task runner that a task handler runs under: its stored task data, its service
// notification and its stop. The desktop has no such runner; tests install one of their own.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

#include <qcorotask.h>

// A call to the runner where none is installed.
class TaskRunnerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the runner delivers to the handler registered with it. Every other event of the runner keeps the
// runner's own handling.
class TaskHandler {
 public:
  virtual ~TaskHandler() = default;
  virtual QCoro::Task<> onStart() = 0;
  virtual QCoro::Task<> onRepeatEvent() = 0;
  virtual QCoro::Task<> onDestroy() = 0;
};

class ForegroundTaskRunner {
 public:
  virtual ~ForegroundTaskRunner() = default;

  // A stored task datum; none when it is missing or of another type.
  virtual QCoro::Task<std::optional<qint64>> getIntData(const QString& key) = 0;
  virtual QCoro::Task<std::optional<QString>> getStringData(const QString& key) = 0;
  virtual QCoro::Task<bool> isRunningService() = 0;
  virtual QCoro::Task<> updateService(const QString& title, const QString& text) = 0;
  virtual QCoro::Task<> stopService() = 0;
  virtual QCoro::Task<> clearAllData() = 0;

  // The installed runner; throws TaskRunnerError when there is none (always on the desktop).
  static ForegroundTaskRunner& current();
  static void install(ForegroundTaskRunner* runner);  // none: nullptr

  // The handler that the runner's events go to, registered by the task's entry point.
  static void setTaskHandler(std::unique_ptr<TaskHandler> handler);
  static TaskHandler* taskHandler();
};
