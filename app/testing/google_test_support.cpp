#include "google_test_support.h"

namespace google_test {

FakeGoogle::FakeGoogle() {
  // Port 0 lets the system choose a free port; it is read back for host() and apiRoot(). The
  // server owns the socket as its child, and bind hands it the listening socket.
  auto* tcp = new QTcpServer(this);
  if (!tcp->listen(QHostAddress::LocalHost, 0)) qFatal("the fake Google server cannot listen");
  _port = tcp->serverPort();
  bind(tcp);
}

QByteArray FakeGoogle::config() const {
  return QJsonDocument(QJsonObject{{"oauthClientId", cloud_test::kClientId},
                                   {"oauthClientSecret", kClientSecret},
                                   {"oauthAuthorizationHost", host()},
                                   {"oauthTokenHost", host()},
                                   {"googleApisRoot", apiRoot()},
                                   {"calendarId", kCalendarId}})
      .toJson();
}

QString FakeGoogle::idTokenText() const {
  // Subject and email joined by a newline form the cache key. A token is made again only when
  // either of them changes, so repeated calls return the same text even though the expiry claim
  // depends on the clock.
  if (_idToken.first != subject + u'\n' + email)
    _idToken = {subject + u'\n' + email, googleCredential(subject, email).idToken};
  return _idToken.second;
}

bool FakeGoogle::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  RecordedRequest recorded{
      QString::fromLatin1(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))),
      request.url(), request.headers(), request.body()};
  QHttpServerResponder responder = makeResponder(request, socket);
  const QString path = request.url().path();
  if (path == "/o/oauth2/v2/auth") {
    authorizations.push_back(recorded);
    const QUrlQuery q = request.query();
    // Kept so that the test can check the token request's verifier against it.
    challenge = q.queryItemValue("code_challenge");
    QUrlQuery back;
    const QString state = q.queryItemValue("state");
    switch (consent) {
      case Consent::Grant:
        // The code's '+', '/' and '=' are encoded here so they reach the application's loopback
        // server unchanged.
        back.addQueryItem("code", QString::fromLatin1(QUrl::toPercentEncoding(code)));
        back.addQueryItem("state", state);
        break;
      case Consent::Deny:
        back.addQueryItem("error", "access_denied");
        back.addQueryItem("state", state);
        break;
      case Consent::WrongState:
        back.addQueryItem("code", QString::fromLatin1(QUrl::toPercentEncoding(code)));
        back.addQueryItem("state", "another-state");
        break;
      // A page with no redirect: the application's loopback server never hears back.
      case Consent::Ignore:
        responder.write(QByteArrayLiteral("<html><body>Choose an account</body></html>"), "text/html");
        return true;
    }
    // The browser is sent back to the redirect_uri the client gave, with the chosen outcome as the
    // query, in an empty 302.
    QUrl target(q.queryItemValue("redirect_uri", QUrl::FullyDecoded));
    target.setQuery(back);
    responder.write({{"Location", target.toEncoded()}, {"Content-Length", "0"}},
                    QHttpServerResponder::StatusCode::Found);
  } else if (path == "/token") {
    tokenRequests.push_back(recorded);
    // The test's status and body replace the whole answer.
    if (tokenAnswer) {
      responder.write(tokenAnswer->second, "application/json", QHttpServerResponder::StatusCode(tokenAnswer->first));
    } else {
      const QJsonObject answer{{"access_token", accessToken},
                               {"expires_in", 3599},
                               {"scope", "openid email profile"},
                               {"token_type", "Bearer"},
                               {"id_token", idTokenText()}};
      responder.write(QJsonDocument(answer));
    }
  } else if (path.startsWith("/apis/calendar/v3/calendars/") && path.endsWith("/events")) {
    // The index is taken before this request is recorded, so the first insertion asks
    // eventStatus(0).
    const int status = eventStatus(int(eventRequests.size()));
    eventRequests.push_back(recorded);
    // A refusal names its reason as Google's does, a text of the peer's that the screen never shows.
    responder.write(status == 200 ? recorded.body
                                  : QByteArrayLiteral(R"({"error":{"code":401,"message":"Request had invalid )"
                                                      R"(authentication credentials."}})"),
                    "application/json", QHttpServerResponder::StatusCode(status));
  } else {
    // Every path is answered here and true is returned, so missingHandler is never reached.
    responder.write(QHttpServerResponder::StatusCode::NotFound);
  }
  return true;
}

FakeBrowser::FakeBrowser() {
  // Addresses opened through QDesktopServices go to the open slot instead of the desktop's
  // browser.
  for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, this, "open");
}

FakeBrowser::~FakeBrowser() {
  for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
}

void FakeBrowser::load(const QUrl& url) {
  QNetworkRequest request(url);
  // A server that never answers ends the load after 10 s instead of leaving it pending; finished
  // is still set.
  request.setTransferTimeout(10'000);
  QNetworkReply* reply = _network.get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    // The status stays 0 when no HTTP answer came, for example on a refused connection or a
    // timeout.
    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    shownUrl = reply->url();
    contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    shownBody = reply->readAll();
    finished = true;
    reply->deleteLater();
  });
}

void FakeBrowser::open(const QUrl& url) {
  opened.push_back(url);
  onOpen(url);
}

LogCapture::LogCapture() {
  instance() = this;
  // A message handler is a plain function pointer and cannot capture, so it reaches the capture
  // through the static instance.
  _previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
    instance()->lines << text;
    instance()->_previous(type, context, text);
  });
}

LogCapture::~LogCapture() {
  // The previous handler is restored first, so no message arrives while the instance is null.
  qInstallMessageHandler(_previous);
  instance() = nullptr;
}

QString LogCapture::all() const { return lines.join('\n'); }

LogCapture*& LogCapture::instance() {
  static LogCapture* current = nullptr;
  return current;
}

}  // namespace google_test
