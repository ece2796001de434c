// What the Google sign-in and calendar-export tests share: one loopback HTTP server playing Google's
// authorisation, token and calendar endpoints, and a browser stand-in that the URL launcher hands the
// consent page to (it follows the page's redirect to the application's loopback server itself).
#pragma once

#include "auth_test_support.h"
#include "cloud_fixture.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace google_test {

struct RecordedRequest {
  QString method;
  QUrl url;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;

  QByteArray header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
      if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
  }
  QUrlQuery form() const { return QUrlQuery(QString::fromUtf8(body).replace('+', ' ')); }
  QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Google's endpoints on 127.0.0.1 (a free port): the consent page, the token endpoint and the calendar's
// events.insert. Each records its requests; what it answers is set by the test.
class FakeGoogle : public QAbstractHttpServer {
 public:
  // What the consent page does with the browser.
  enum class Consent { Grant, Deny, WrongState, Ignore };

  FakeGoogle() {
    auto* tcp = new QTcpServer(this);
    if (!tcp->listen(QHostAddress::LocalHost, 0)) qFatal("the fake Google server cannot listen");
    port_ = tcp->serverPort();
    bind(tcp);
  }

  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  QString apiRoot() const { return QStringLiteral("http://127.0.0.1:%1/apis/").arg(port_); }
  static constexpr const char* kClientSecret = "test-secret";
  static constexpr const char* kCalendarId = "doradu@group.calendar.example.com";
  // The deployment settings that point everything at this server.
  QByteArray config() const {
    return QJsonDocument(QJsonObject{{"oauthClientId", cloud_test::kClientId},
                                     {"oauthClientSecret", kClientSecret},
                                     {"oauthAuthorizationHost", host()},
                                     {"oauthTokenHost", host()},
                                     {"googleApisRoot", apiRoot()},
                                     {"calendarId", kCalendarId}})
        .toJson();
  }

  Consent consent = Consent::Grant;
  QString code = QStringLiteral("4/0Ab-code+with/odd=chars");
  QString accessToken = QStringLiteral("ya29.access-token-value");
  QString subject = QStringLiteral("google-sub-1");
  QString email = QStringLiteral("gina@example.com");
  // Replaces the token endpoint's answer when set: status and body.
  std::optional<std::pair<int, QByteArray>> tokenAnswer;
  // The calendar's answer to the n-th insertion (from 0); 200 with the event echoed otherwise.
  std::function<int(int)> eventStatus = [](int) { return 200; };

  std::vector<RecordedRequest> authorizations, tokenRequests, eventRequests;
  // The challenge of the last consent (PKCE), which the token request must answer.
  QString challenge;

  // The identity token this stand-in issues: made once for its subject and address, so that a test can
  // compare it with what the program kept even when a second has passed since (its expiry is in it).
  QString idTokenText() const {
    if (idToken_.first != subject + u'\n' + email)
      idToken_ = {subject + u'\n' + email, googleCredential(subject, email).idToken};
    return idToken_.second;
  }

 private:
  mutable std::pair<QString, QString> idToken_;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    RecordedRequest recorded{
        QString::fromLatin1(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))),
        request.url(), request.headers(), request.body()};
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    if (path == "/o/oauth2/v2/auth") {
      authorizations.push_back(recorded);
      const QUrlQuery q = request.query();
      challenge = q.queryItemValue("code_challenge");
      QUrlQuery back;
      const QString state = q.queryItemValue("state");
      switch (consent) {
        case Consent::Grant:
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
        case Consent::Ignore:
          responder.write(QByteArrayLiteral("<html><body>Choose an account</body></html>"), "text/html");
          return true;
      }
      QUrl target(q.queryItemValue("redirect_uri", QUrl::FullyDecoded));
      target.setQuery(back);
      responder.write({{"Location", target.toEncoded()}, {"Content-Length", "0"}},
                      QHttpServerResponder::StatusCode::Found);
    } else if (path == "/token") {
      tokenRequests.push_back(recorded);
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
      const int status = eventStatus(int(eventRequests.size()));
      eventRequests.push_back(recorded);
      responder.write(status == 200 ? recorded.body : QByteArrayLiteral(R"({"error":{"code":401}})"),
                      "application/json", QHttpServerResponder::StatusCode(status));
    } else {
      responder.write(QHttpServerResponder::StatusCode::NotFound);
    }
    return true;
  }
  void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

 private:
  quint16 port_ = 0;
};

// The desktop's browser for http and https addresses while it lives: it loads each address it is given
// and follows redirects, as a browser would; what the last page answered is kept.
class FakeBrowser : public QObject {
  Q_OBJECT

 public:
  FakeBrowser() {
    for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~FakeBrowser() override {
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }

  std::vector<QUrl> opened;
  // What the browser does with an address it is given: loads it, unless the test says otherwise.
  std::function<void(const QUrl&)> onOpen = [this](const QUrl& url) { load(url); };
  // The last page shown: its status (0 while loading or when nothing answered), address and body.
  int status = 0;
  QByteArray contentType;
  QUrl shownUrl;
  QByteArray shownBody;
  bool finished = false;

  // Loads an address as the browser does.
  void load(const QUrl& url) {
    QNetworkRequest request(url);
    request.setTransferTimeout(10'000);
    QNetworkReply* reply = network_.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
      status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      shownUrl = reply->url();
      contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
      shownBody = reply->readAll();
      finished = true;
      reply->deleteLater();
    });
  }

 public slots:
  void open(const QUrl& url) {
    opened.push_back(url);
    onOpen(url);
  }

 private:
  QNetworkAccessManager network_;
};

// Collects every line written to the log while it lives.
class LogCapture {
 public:
  LogCapture() {
    instance() = this;
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
      instance()->lines << text;
      instance()->previous_(type, context, text);
    });
  }
  ~LogCapture() {
    qInstallMessageHandler(previous_);
    instance() = nullptr;
  }
  QString all() const { return lines.join('\n'); }
  QStringList lines;

 private:
  static LogCapture*& instance() {
    static LogCapture* current = nullptr;
    return current;
  }
  QtMessageHandler previous_ = nullptr;
};

}  // namespace google_test
