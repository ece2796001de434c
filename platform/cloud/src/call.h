// What a backend answers to a plug-in's call: a value or an error the client turns into its exception.
#pragma once

#include <corvane/document_limits.h>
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

// The refusal of a document the service would not take (problem: corvane::cloudDocumentProblem's sentence).
inline CallFailure unwritable(const QString& path, const QString& problem) {
  return CallFailure("invalid-argument", QStringLiteral("The document %1 cannot be written: %2.").arg(path, problem));
}
// Told before anything is written or sent, so that no store refuses a whole batch for one document.
inline void checkWritable(const QString& path, const ValueMap& data) {
  if (const QString problem = cloudDocumentProblem(path, data); !problem.isEmpty()) throw unwritable(path, problem);
}

}  // namespace corvane::cloud
