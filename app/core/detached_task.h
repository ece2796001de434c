// Starting a task that nothing awaits. The task guards what it touches after each wait itself; what
// escapes it is logged here, "<what> failed: <reason>", and the failure handler runs only while the
// task's object lives.
#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <utility>

#include <qcorotask.h>

// Writes "<what> failed: <reason>" as a warning of the category.
void logDetachedFailure(QMessageLogger::CategoryFunction category, const char* what, const std::exception& e);

template <typename Object>
void startDetached(Object* object, QCoro::Task<> task, QMessageLogger::CategoryFunction category, const char* what,
                   std::function<void(Object*, const std::exception&)> onFailure = {}) {
  [](QPointer<Object> self, QCoro::Task<> running, QMessageLogger::CategoryFunction log, const char* label,
     std::function<void(Object*, const std::exception&)> failed) -> QCoro::Task<> {
    try {
      co_await std::move(running);
    } catch (const std::exception& e) {
      logDetachedFailure(log, label, e);
      if (self && failed) failed(self.data(), e);
    }
  }(QPointer<Object>(object), std::move(task), category, what, std::move(onFailure));
}

// The same for a task of no object's.
inline void startDetached(QCoro::Task<> task, QMessageLogger::CategoryFunction category, const char* what) {
  startDetached<QObject>(nullptr, std::move(task), category, what);
}
