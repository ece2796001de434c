// One JSON request to a REST service, awaited: what the cloud project's clients (accounts, documents) send.
// Every call ends within its deadline (kCallTimeout unless the client sets another), answered or not.
#pragma once

#include "call.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <qcorotask.h>

#include <chrono>

class QNetworkAccessManager;

namespace corvane::cloud::rest {

inline constexpr std::chrono::milliseconds kCallTimeout{15'000};

struct JsonReply {
  int status = 0;      // the HTTP status; 0 when no whole answer came (no network, refused, timed out, cut short)
  QJsonDocument body;  // the parsed body; null when it was empty or not JSON
  QByteArray raw;      // the body as it came
  QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
  QString networkErrorText;

  bool answered() const { return status != 0; }
  bool ok() const { return status >= 200 && status < 300; }
};

// Sends `body` (JSON, may be empty, or of the request's own content type) with the given verb ("GET",
// "POST", "PATCH", "DELETE"). Never follows redirects. The deadline bounds the whole call, however slowly the
// answer's bytes come; a call past it is aborted. A reply without a whole answer never throws: see answered().
QCoro::Task<JsonReply> sendJson(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                QByteArray body = {}, std::chrono::milliseconds deadline = kCallTimeout);

// The "unavailable" failure for a call that got no answer, with a message a user can read.
CallFailure unavailable(const JsonReply& reply);

}  // namespace corvane::cloud::rest
