#include "json_call.h"

#include <QNetworkAccessManager>

#include <qcoronetworkreply.h>

#include <memory>

namespace corvane::cloud::rest {

QCoro::Task<JsonReply> sendJson(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                QByteArray body) {
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(static_cast<int>(kCallTimeout.count()));
  if (!body.isEmpty() && !request.header(QNetworkRequest::ContentTypeHeader).isValid())
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
  co_await qCoro(reply.get()).waitForFinished();

  JsonReply result;
  result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  result.raw = reply->readAll();
  if (!result.raw.isEmpty()) result.body = QJsonDocument::fromJson(result.raw);
  if (!result.answered()) {
    result.networkError = reply->error();
    result.networkErrorText = reply->errorString();
  }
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
