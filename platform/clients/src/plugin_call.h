// One method call to a plug-in over the messenger, its error reply turned into the client's exception.
#pragma once

#include <corvane/channels.h>
#include <corvane/file_problem.h>
#include <corvane/messenger.h>
#include <corvane/platform_exception.h>

#include <qcorotask.h>

namespace corvane {

// toException builds what is thrown for an error reply. The method is a literal, kept by pointer. A reply
// naming a damaged file ("damagedFile" in its details) is reported as a file problem, and the exception
// names the file.
template <typename ToException>
QCoro::Task<Value> callPlugin(const char* channel, const char* method, Value args, ToException toException) {
  try {
    MethodChannel methods(messenger(), QString::fromLatin1(channel));
    co_return co_await methods.invoke(QString::fromLatin1(method), std::move(args));
  } catch (const ChannelError& error) {
    auto exception = toException(error);
    if (const Value& damaged = error.details()["damagedFile"]; damaged.isString()) {
      reportFileProblem({FileProblem::Kind::Damaged, damaged.toString(), error.message()});
      exception.setDamagedFile(damaged.toString());
    }
    throw exception;
  }
}

inline QCoro::Task<Value> callPlugin(const char* channel, const char* method, Value args = {}) {
  return callPlugin(channel, method, std::move(args),
                    [](const ChannelError& e) { return PlatformException(e.code(), e.message()); });
}

}  // namespace corvane
