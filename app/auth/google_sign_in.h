// The Google sign-in of a desktop client (the OAuth 2.0 authorisation code with a loopback redirect and
// PKCE): the values the flow is built from, the one-shot server that receives the browser's redirect, and
// the flow's failures. The flow itself is AuthScreenState::_signInWithGoogleForWindows (google_sign_in.cpp).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtHttpServer/QAbstractHttpServer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

class QTcpServer;

namespace google_sign_in {

inline constexpr quint16 kRedirectPort = 8080;
inline constexpr const char* kRedirectUri = "http://localhost:8080";
inline constexpr const char* kAuthorizationPath = "/o/oauth2/v2/auth";
inline constexpr const char* kTokenPath = "/token";
inline constexpr const char* kCalendarEventsScope = "https://www.googleapis.com/auth/calendar.events";
inline constexpr const char* kAccessTokenKey = "google_access_token";

// "openid email profile" and the calendar-events scope.
QString scope();

// How long the flow waits for the browser's redirect: 120 seconds unless a test set it shorter.
std::chrono::milliseconds redirectTimeout();
void setRedirectTimeout(std::chrono::milliseconds timeout);

// URL-safe text (base64url, no padding) of the given number of bytes from the system's secure generator.
QString randomUrlSafe(int bytes);
// The PKCE challenge of a verifier: base64url of its SHA-256, no padding (method S256).
QString codeChallenge(const QString& verifier);

// A failure of the flow's own steps. shown() is the text after "Error during Google Sign-In: " in the
// error box; logged() is the text for the log, which never holds a token, a code, the state or a response
// body.
class FlowError : public std::exception {
 public:
  enum class Kind { Exception, Timeout };
  FlowError(QString message, Kind kind = Kind::Exception, std::optional<QString> loggedMessage = {});
  QString shown() const;
  QString logged() const;
  const char* what() const noexcept override { return _utf8.constData(); }

 private:
  QString prefix() const;
  QString _message;
  QString _loggedMessage;
  Kind _kind;
  QByteArray _utf8;
};

// The loopback server of one attempt. It listens on 127.0.0.1 only and answers GET on the redirect path
// "/" alone; other requests get 404 and change nothing. A redirect without the attempt's state is refused
// (400) and the wait goes on, so that a stray or forged request can neither sign anyone in nor end the
// attempt. The first redirect with the attempt's state ends its use: the browser gets the success page,
// the server stops listening and reports the code, or the failure authCodeMissing when there is none (a
// refused consent).
class RedirectServer : public QAbstractHttpServer {
  Q_OBJECT

 public:
  explicit RedirectServer(QString expectedState, QObject* parent = nullptr);
  ~RedirectServer() override;

  // Binds 127.0.0.1:port. Throws FlowError naming the port when it is taken or cannot be bound.
  void bindLoopback(quint16 port);
  QHostAddress address() const;
  quint16 port() const;
  // Stops listening and drops the connections still open.
  void close();

  bool isCompleted() const { return _completed; }
  // The code of a valid redirect; none when the redirect was refused (see error()).
  const std::optional<QString>& code() const { return _code; }
  const QString& error() const { return _error; }

 signals:
  void completed();

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  QString _expectedState;
  QTcpServer* _tcp = nullptr;
  bool _completed = false;
  std::optional<QString> _code;
  QString _error;
};

}  // namespace google_sign_in
