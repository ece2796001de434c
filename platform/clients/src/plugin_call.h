// One method call to a plug-in over the messenger, its error reply turned into the client's exception.
#pragma once

#include <corvane/channels.h>
#include <corvane/file_problem.h>
#include <corvane/messenger.h>
#include <corvane/platform_exception.h>

#include <qcorotask.h>

namespace corvane {

// An error naming a damaged file ("damagedFile" in its details) is reported as a file problem; gives the
// file's path, or an empty text.
inline QString reportIfDamaged(const ChannelError& error) {
  const Value& damaged = error.details()["damagedFile"];
  if (!damaged.isString()) return {};
  reportFileProblem({FileProblem::Kind::Damaged, damaged.toString(), error.message()});
  return damaged.toString();
}

// toException builds what is thrown for an error reply. The method is a literal, kept by pointer. A reply
// naming a damaged file is reported, and the exception names the file.
template <typename ToException>
QCoro::Task<Value> callPlugin(const char* channel, const char* method, Value args, ToException toException) {
  try {
    MethodChannel methods(messenger(), QString::fromLatin1(channel));
    co_return co_await methods.invoke(QString::fromLatin1(method), std::move(args));
  } catch (const ChannelError& error) {
    auto exception = toException(error);
    if (const QString damaged = reportIfDamaged(error); !damaged.isEmpty()) exception.setDamagedFile(damaged);
    throw exception;
  }
}

inline QCoro::Task<Value> callPlugin(const char* channel, const char* method, Value args = {}) {
  return callPlugin(channel, method, std::move(args),
                    [](const ChannelError& e) { return PlatformException(e.code(), e.message()); });
}

}  // namespace corvane
