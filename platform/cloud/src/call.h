// What a backend answers to a plug-in's call: a value or an error the client turns into its exception.
#pragma once

#include <corvane/value.h>

#include <QString>

#include <functional>
#include <variant>

namespace corvane::cloud {

struct CallError {
  QString code;
  QString message;
  Value details;
};

using CallOutcome = std::variant<Value, CallError>;
using CallReply = std::function<void(CallOutcome)>;

// Thrown inside a backend's handlers; caught where the call is answered.
class CallFailure : public std::exception {
 public:
  CallFailure(QString code, QString message, Value details = {})
      : _error{std::move(code), std::move(message), std::move(details)}, _what(_error.message.toUtf8()) {}
  const CallError& error() const { return _error; }
  const char* what() const noexcept override { return _what.constData(); }

 private:
  CallError _error;
  QByteArray _what;
};

}  // namespace corvane::cloud
