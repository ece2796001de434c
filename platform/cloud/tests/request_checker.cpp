/*
 * Passes each request body to one checker process, started on first use and kept for the whole
 * test run: one line goes out per request and one JSON line comes back. If the process cannot
 * start or gives no answer within the wait, the run ends through qFatal, with the process's
 * standard error in the message.
 */
#include "request_checker.h"

#include <corvane/value.h>

#include <QCoreApplication>
#include <QProcess>

namespace cloud_test {

namespace {

constexpr int kAnswerWaitMs = 60'000;

[[noreturn]] void checkerFailed(QProcess& process, const char* what) {
  qFatal("the Firestore request checker %s: %s", what, process.readAllStandardError().constData());
}

// Ends the process through the end of its input, so that it is not killed in the middle of an answer.
class Checker : public QProcess {
 public:
  using QProcess::QProcess;
  // Closing the input lets the process end after the answer it is writing; waitForFinished then
  // waits for that exit instead of killing it.
  ~Checker() override {
    closeWriteChannel();
    waitForFinished();
  }
};

QProcess& checker() {
  static QProcess* process = [] {
    const QString script = qEnvironmentVariable("VORBEL_FIRESTORE_CHECKER");
    const QString protos = qEnvironmentVariable("VORBEL_FIRESTORE_PROTOS");
    if (script.isEmpty() || protos.isEmpty())
      qFatal(
          "VORBEL_FIRESTORE_CHECKER and VORBEL_FIRESTORE_PROTOS name the Firestore request checker and the "
          "service's .proto files (scripts/test installs them)");
    auto* p = new Checker(QCoreApplication::instance());  // ends with the application
    p->start(script, {protos});
    if (!p->waitForStarted()) checkerFailed(*p, "did not start");
    return p;
  }();
  return *process;
}

}  // namespace

CheckedRequest checkRequest(const QString& message, const QByteArray& body) {
  QProcess& process = checker();
  // Base64 keeps spaces and newlines out of the body, so each line carries exactly one request.
  process.write(message.toUtf8() + ' ' + body.toBase64() + '\n');
  // An answer may arrive in pieces, so this waits for a whole line, for up to a minute each time.
  while (!process.canReadLine())
    if (!process.waitForReadyRead(kAnswerWaitMs)) checkerFailed(process, "gave no answer");
  const corvane::Value answer = corvane::fromJson(process.readLine());
  if (answer["error"].isString()) return {{}, answer["error"].toString()};
  return {answer["message"], {}};
}

}  // namespace cloud_test
