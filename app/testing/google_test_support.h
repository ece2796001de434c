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

  FakeGoogle();

  QString host() const { return QStringLiteral("127.0.0.1:%1").arg(_port); }
  QString apiRoot() const { return QStringLiteral("http://127.0.0.1:%1/apis/").arg(_port); }
  static constexpr const char* kClientSecret = "test-secret";
  static constexpr const char* kCalendarId = "doradu@group.calendar.example.com";
  // The deployment settings that point everything at this server.
  QByteArray config() const;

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
  QString idTokenText() const;

 private:
  mutable std::pair<QString, QString> _idToken;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

 private:
  quint16 _port = 0;
};

// The desktop's browser for http and https addresses while it lives: it loads each address it is given
// and follows redirects, as a browser would; what the last page answered is kept.
class FakeBrowser : public QObject {
  Q_OBJECT

 public:
  FakeBrowser();
  ~FakeBrowser() override;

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
  void load(const QUrl& url);

 public slots:
  void open(const QUrl& url);

 private:
  QNetworkAccessManager _network;
};

// Collects every line written to the log while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  QString all() const;
  QStringList lines;

 private:
  static LogCapture*& instance();
  QtMessageHandler _previous = nullptr;
};

}  // namespace google_test
