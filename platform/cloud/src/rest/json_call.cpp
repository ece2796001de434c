#include "json_call.h"

#include <QNetworkAccessManager>
#include <QTimer>

#include <qcoronetworkreply.h>

#include <memory>

namespace corvane::cloud::rest {

namespace {

constexpr qsizetype kSlowestUploadBytesPerSecond = 64 * 1024;

// A failure of the connection rather than the service's answer: whatever came of the answer is not all of
// it. (Qt reports the HTTP statuses as errors from ContentAccessDenied on.)
bool connectionFailed(QNetworkReply::NetworkError error) {
  return (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
         error == QNetworkReply::ProtocolFailure;
}

}  // namespace

QCoro::Task<JsonReply> sendJson(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                QByteArray body, std::chrono::milliseconds deadline) {
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  if (!body.isEmpty() && !request.header(QNetworkRequest::ContentTypeHeader).isValid())
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
  // Not the request's transfer timeout: that starts again with every byte, so an answer that trickles in
  // would hold the call for as long as the peer likes. The timer is the reply's, and goes with it.
  auto* deadlineTimer = new QTimer(reply.get());
  deadlineTimer->setSingleShot(true);
  QObject::connect(deadlineTimer, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
  // A large body takes its time to go out on a slow link: the deadline grows by a second for each 64 KiB.
  deadlineTimer->start(deadline + std::chrono::milliseconds(body.size() * 1000 / kSlowestUploadBytesPerSecond));
  co_await qCoro(reply.get()).waitForFinished();
  const bool timedOut = !deadlineTimer->isActive() && reply->error() == QNetworkReply::OperationCanceledError;

  JsonReply result;
  if (timedOut) {  // an aborted reply is closed: nothing is read from it
    result.networkError = QNetworkReply::TimeoutError;
    result.networkErrorText = QStringLiteral("no whole answer within %1 ms").arg(deadline.count());
    co_return result;
  }
  if (!connectionFailed(reply->error()))
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (!result.answered()) {
    result.networkError = reply->error();
    result.networkErrorText = reply->errorString();
    co_return result;
  }
  result.raw = reply->readAll();
  if (!result.raw.isEmpty()) result.body = QJsonDocument::fromJson(result.raw);
  co_return result;
}

CallFailure unavailable(const JsonReply& reply) {
  const bool timedOut =
      reply.networkError == QNetworkReply::OperationCanceledError || reply.networkError == QNetworkReply::TimeoutError;
  return CallFailure(QStringLiteral("unavailable"),
                     timedOut ? QStringLiteral("The cloud service did not answer in time. Check your connection "
                                               "and try again.")
                              : QStringLiteral("The cloud service cannot be reached (%1). Check your connection "
                                               "and try again.")
                                    .arg(reply.networkErrorText));
}

}  // namespace corvane::cloud::rest
