/*
 * Runs the desktop Google sign-in as one coroutine. It makes a random state and a PKCE verifier,
 * binds a one-shot loopback HTTP server and opens the consent page in the browser. It then waits
 * for the server's completed signal or the redirect timeout, trades the code and verifier for
 * tokens by a form POST, stores the access token and signs in with a credential built from both
 * tokens. Its own failures travel as FlowError, whose shown and logged texts differ so the log
 * carries no state, challenge or response body. The screen's state is reached only through a
 * guarded pointer, because the screen may be deleted while an await is pending.
 */
#include "google_sign_in.h"

#include "app_localizations.h"
#include "auth_screen.h"

#include <corvane/auth_client.h>
#include <corvane/deployment_settings.h>
#include <corvane/secure_storage.h>
#include <corvane/url_launcher.h>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <qcoronetworkreply.h>
#include <qcorosignal.h>

#include <utility>
#include <vector>

using corvane::AuthClient;
using corvane::AuthCredential;
using corvane::AuthException;
using corvane::DeploymentSettings;

namespace google_sign_in {

namespace {

// The flow's levelled log: steps and error texts, never a token, a code, the state or a response body.
Q_LOGGING_CATEGORY(_logger, "vorbel.auth.google_sign_in")

std::chrono::milliseconds _redirectTimeout = std::chrono::seconds(120);
// A token endpoint that never answers must not hold the sign-in screen for ever.
constexpr int kTokenRequestTimeoutMs = 30'000;

// Gives base64url without '=' padding, the form the state, verifier and challenge take. For
// example, 32 bytes give 43 characters.
QByteArray base64Url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// application/x-www-form-urlencoded (and query) text: every byte but the unreserved ones escaped.
QByteArray formEncode(const std::vector<std::pair<const char*, QString>>& fields) {
  QByteArray text;
  // Pairs are joined with '&' in the vector's order, and keys and values are escaped separately.
  // For example, {"a","x y"},{"b","1"} gives "a=x%20y&b=1".
  for (const auto& [key, value] : fields) {
    if (!text.isEmpty()) text += '&';
    text += QUrl::toPercentEncoding(QLatin1String(key)) + '=' + QUrl::toPercentEncoding(value);
  }
  return text;
}

// The consent page's address. Without the state and the challenge it is the text the log may show.
QUrl authorizationUrl(const DeploymentSettings& settings, const QString& state, const QString& challenge,
                      bool forLog = false) {
  // Host and path come from the settings and constants. The whole query is then set below from the
  // encoded pairs.
  QUrl url = DeploymentSettings::endpointUrl(settings.oauthAuthorizationHost, QLatin1String(kAuthorizationPath));
  std::vector<std::pair<const char*, QString>> query = {{"client_id", settings.oauthClientId},
                                                        {"redirect_uri", QLatin1String(kRedirectUri)},
                                                        {"response_type", QStringLiteral("code")},
                                                        {"scope", scope()}};
  // forLog drops the three per-attempt values. The logged URL, and the cannot-launch text built
  // from it, therefore never hold the state or the challenge.
  if (!forLog) {
    query.emplace_back("state", state);
    query.emplace_back("code_challenge", challenge);
    query.emplace_back("code_challenge_method", QStringLiteral("S256"));
  }
  // formEncode's output is ASCII with every reserved byte already escaped, so it is handed over as
  // an encoded query.
  url.setQuery(QString::fromLatin1(formEncode(query)), QUrl::StrictMode);
  return url;
}

// The text is escaped so that a translation holding '<' or '&' cannot alter the page's markup.
QString page(const QString& text) {
  return QStringLiteral("<html><body>") + text.toHtmlEscaped() + QStringLiteral("</body></html>");
}

struct Tokens {
  QString idToken;
  QString accessToken;
};

// The network manager lives in the coroutine frame, so it outlives the awaited reply.
QCoro::Task<Tokens> exchangeCode(const DeploymentSettings& settings, const QString& code, const QString& verifier) {
  QNetworkAccessManager network;
  QNetworkRequest request(DeploymentSettings::endpointUrl(settings.oauthTokenHost, QLatin1String(kTokenPath)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
  // A redirect answer is not followed, so a 3xx status falls into the non-200 branch below.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // A transfer with no progress for 30 s is aborted. It then has no HTTP status and takes the
  // status-0 branch.
  request.setTransferTimeout(kTokenRequestTimeoutMs);
  const QByteArray form = formEncode({{"client_id", settings.oauthClientId},
                                      {"client_secret", settings.oauthClientSecret},
                                      {"code", code},
                                      {"code_verifier", verifier},
                                      {"redirect_uri", QLatin1String(kRedirectUri)},
                                      {"grant_type", QStringLiteral("authorization_code")}});
  // The reply is owned here, so it is deleted when the coroutine ends, whether by return or by
  // throw.
  std::unique_ptr<QNetworkReply> reply(network.post(request, form));
  co_await qCoro(reply.get()).waitForFinished();

  // Status 0 means no HTTP answer came at all (a connection error or the timeout), so the reply's
  // errorString is the message.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  qCDebug(_logger).noquote() << "Réponse du serveur de jetons: " + QString::number(status);
  const QByteArray body = reply->readAll();
  if (status == 0) throw FlowError(reply->errorString());
  // The body goes only into the shown text. The third argument gives the log the HTTP status
  // alone.
  if (status != 200)
    throw FlowError(qtTrId("tokenExchangeFailed") + ": " + QString::fromUtf8(body), FlowError::Kind::Exception,
                    qtTrId("tokenExchangeFailed") + QStringLiteral(" (HTTP status %1)").arg(status));

  // A body that is not a JSON object yields an empty object, so it fails at the id_token check
  // rather than at parsing.
  const QJsonObject json = QJsonDocument::fromJson(body).object();
  const QJsonValue idToken = json.value("id_token");
  const QJsonValue accessToken = json.value("access_token");
  // The id token is checked first, so a body lacking both tokens reports idTokenMissing.
  if (!idToken.isString() || idToken.toString().isEmpty()) throw FlowError(qtTrId("idTokenMissing"));
  if (!accessToken.isString() || accessToken.toString().isEmpty())
    throw FlowError(QStringLiteral("Access Token manquant dans la réponse Google."));
  co_return Tokens{idToken.toString(), accessToken.toString()};
}

}  // namespace

QString scope() { return QStringLiteral("openid email profile ") + QLatin1String(kCalendarEventsScope); }

// The value is global and is read when an attempt starts waiting for the redirect, so a setter
// call before that point applies to that attempt.
std::chrono::milliseconds redirectTimeout() { return _redirectTimeout; }
void setRedirectTimeout(std::chrono::milliseconds timeout) { _redirectTimeout = timeout; }

// Each byte is drawn separately in 0..255 from the system generator. The flow asks for 32 bytes,
// which gives 43 characters.
QString randomUrlSafe(int bytes) {
  QByteArray random(bytes, Qt::Uninitialized);
  QRandomGenerator* generator = QRandomGenerator::system();
  for (char& byte : random) byte = static_cast<char>(generator->bounded(256));
  return QString::fromLatin1(base64Url(random));
}

QString codeChallenge(const QString& verifier) {
  // The verifier's Latin-1 bytes are hashed. randomUrlSafe output is ASCII, so that conversion
  // loses nothing. The 32-byte digest gives 43 characters.
  return QString::fromLatin1(base64Url(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)));
}

// _message is declared before _loggedMessage, so value_or reads it already set. Without a third
// argument, both texts are the same. _utf8 keeps the logged form alive for what().
FlowError::FlowError(QString message, Kind kind, std::optional<QString> loggedMessage)
    : _message(std::move(message)), _loggedMessage(loggedMessage.value_or(_message)), _kind(kind) {
  _utf8 = logged().toUtf8();
}

QString FlowError::prefix() const {
  // Both shown() and logged() carry this prefix, so a timeout reads the same way in the error box
  // and in the log.
  return _kind == Kind::Timeout ? QStringLiteral("TimeoutException: ") : QStringLiteral("Exception: ");
}
QString FlowError::shown() const { return prefix() + _message; }
QString FlowError::logged() const { return prefix() + _loggedMessage; }

RedirectServer::RedirectServer(QString expectedState, QObject* parent)
    : QAbstractHttpServer(parent), _expectedState(std::move(expectedState)) {}

RedirectServer::~RedirectServer() = default;

void RedirectServer::bindLoopback(quint16 port) {
  // The socket server is a child of this object. If listening fails, it is deleted before the
  // throw and _tcp stays null. address(), port() and close() then report or do nothing.
  auto* tcp = new QTcpServer(this);
  if (!tcp->listen(QHostAddress::LocalHost, port)) {
    const QString reason = tcp->errorString();
    const bool inUse = tcp->serverError() == QAbstractSocket::AddressInUseError;
    delete tcp;
    throw FlowError(inUse ? QStringLiteral("Port %1 of 127.0.0.1 is already in use by another program; close it and "
                                           "try again.")
                                .arg(port)
                          : QStringLiteral("The sign-in cannot listen on 127.0.0.1:%1: %2").arg(port).arg(reason));
  }
  _tcp = tcp;
  // bind hands the listening socket to QAbstractHttpServer, which from then on parses each
  // connection's requests and passes them to handleRequest.
  bind(_tcp);
}

QHostAddress RedirectServer::address() const { return _tcp ? _tcp->serverAddress() : QHostAddress(); }
quint16 RedirectServer::port() const { return _tcp ? _tcp->serverPort() : 0; }

void RedirectServer::close() {
  if (!_tcp) return;
  _tcp->close();
  // Sockets the QTcpServer accepted are its children. Aborting them drops connections that are
  // still open, including half-sent requests, once listening has stopped.
  for (QTcpSocket* socket : _tcp->findChildren<QTcpSocket*>()) socket->abort();
}

bool RedirectServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  // Method, path and completion are checked before the query. Once a redirect has been accepted,
  // every later request gets 404, even one with the right state.
  if (request.method() != QHttpServerRequest::Method::Get || request.url().path() != QLatin1String("/") || _completed) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    return true;
  }
  const QUrlQuery query = request.query();
  // A redirect with no state item is refused in the same way as one with the wrong state.
  const bool stateMatches = query.hasQueryItem("state") && query.queryItemValue("state") == _expectedState;
  qCInfo(_logger).noquote() << "Redirection reçue du navigateur" << (stateMatches ? "" : "(état refusé)");
  if (!stateMatches) {
    makeResponder(request, socket)
        .write(page(qtTrId("authCodeMissing")).toUtf8(), QByteArrayLiteral("text/html; charset=utf-8"),
               QHttpServerResponder::StatusCode::BadRequest);
    return true;
  }
  makeResponder(request, socket)
      .write(page(qtTrId("authSuccessfulCloseWindow")).toUtf8(), QByteArrayLiteral("text/html; charset=utf-8"));
  // The page is flushed before the disconnect so the browser receives it. Closing _tcp stops new
  // connections only.
  socket->flush();
  socket->disconnectFromHost();
  _tcp->close();  // no further connection
  _completed = true;
  // FullyDecoded undoes the query's escapes, so the raw code goes into the token form, where
  // formEncode escapes it once.
  const QString code = query.queryItemValue("code", QUrl::FullyDecoded);
  // A matching state without a code still completes the attempt. The flow stops waiting and
  // reports this error text.
  if (code.isEmpty())
    _error = qtTrId("authCodeMissing");
  else
    _code = code;
  // Reported from the event loop: the flow may end and delete this server as soon as it hears.
  QMetaObject::invokeMethod(this, &RedirectServer::completed, Qt::QueuedConnection);
  return true;
}

void RedirectServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace google_sign_in

using namespace google_sign_in;

QCoro::Task<> AuthScreenState::_signInWithGoogleForWindows() {
  // Any credential held from an earlier link attempt is forgotten, so a failure here cannot link
  // it later.
  _setLoading(true);
  _setErrorMessage({});
  _dropPendingCredential();

  QPointer<AuthScreenState> self(this);
  const QString state = randomUrlSafe(32);
  const QString verifier = randomUrlSafe(32);
  // Deleted from the event loop: its last request may still be on the stack when the attempt ends.
  const auto deleteLater = [](RedirectServer* server) { server->deleteLater(); };
  // The custom deleter makes reset() schedule deletion on the event loop instead of deleting at
  // once.
  std::unique_ptr<RedirectServer, decltype(deleteLater)> server(nullptr, deleteLater);
  std::optional<AuthCredential> credential;
  std::optional<QString> message;

  try {
    const DeploymentSettings settings = DeploymentSettings::load();
    // The configuration is checked before the port is bound, so a missing setting fails without
    // listening at all.
    if (const QStringList missing = settings.missingGoogleSignInSettings(); !missing.isEmpty())
      throw FlowError(QStringLiteral("The Google sign-in is not configured: %1 missing from %2.")
                          .arg(missing.join(QLatin1String(", ")), DeploymentSettings::filePath()));

    server.reset(new RedirectServer(state));
    server->bindLoopback(kRedirectPort);
    qCInfo(_logger).noquote() << "Serveur de redirection démarré sur " + server->address().toString() + ":" +
                                     QString::number(server->port());

    // Two URLs are built. The browser gets the one carrying the state and challenge. The log and
    // the cannot-launch error's logged text get the forLog one.
    const QUrl url = authorizationUrl(settings, state, codeChallenge(verifier));
    const QString shownUrl = authorizationUrl(settings, {}, {}, true).toString();
    qCInfo(_logger).noquote() << "Lancement de l'URL d'autorisation: " + shownUrl;
    if (!co_await corvane::canLaunchUrl(url))
      throw FlowError(AppLocalizations::cannot_launch_url(url.toString()), FlowError::Kind::Exception,
                      AppLocalizations::cannot_launch_url(shownUrl));
    co_await corvane::launchUrl(url);

    // The redirect may already have been handled while launchUrl was awaited. In that case there
    // is no signal left to wait for. An empty result from the timed wait means the timeout ran
    // out.
    if (!server->isCompleted()) {
      const auto heard = co_await qCoro(server.get(), &RedirectServer::completed, redirectTimeout());
      if (!heard) throw FlowError(qtTrId("authTimedOut"), FlowError::Kind::Timeout);
    }
    // A completed server without a code carries the failure text it recorded.
    if (!server->code()) throw FlowError(server->error());
    qCInfo(_logger) << "Code d'autorisation reçu";

    const auto [idToken, accessToken] = co_await exchangeCode(settings, *server->code(), verifier);
    // The access token is stored before the sign-in, so it stays stored even when the sign-in then
    // fails.
    co_await corvane::SecureStorage().write(QLatin1String(kAccessTokenKey), accessToken);
    qCInfo(_logger) << "Jeton d'accès Google enregistré dans le stockage sécurisé";

    // The credential is kept outside the try block so the AuthException handler can pass it to
    // link mode.
    credential = corvane::GoogleAuthProvider::credential(idToken, accessToken);
    qCInfo(_logger) << "Identifiant Google construit";
    co_await AuthClient::instance().signInWithCredential(*credential);
    qCInfo(_logger) << "Connexion Google réussie";
    if (self) self->_dropPendingCredential();
  } catch (const AuthException& e) {
    // The link path needs a built credential. If the exception came before one existed, it is
    // treated like any other sign-in error. On the link path, no message is set, so only the
    // loading state is cleared.
    if (e.code() == QLatin1String("account-exists-with-different-credential") && credential) {
      if (self) self->_enterLinkMode(*credential, e.email());
    } else {
      qCCritical(_logger).noquote() << "Google Sign-In Windows FirebaseAuth Error: " + e.code() + " - " + e.message();
      // When the service's message is empty, the generic googleSignInFailed text is shown instead.
      message = e.message().isEmpty() ? qtTrId("googleSignInFailed") : e.message();
    }
  } catch (const FlowError& e) {
    qCCritical(_logger).noquote() << "Google Sign-In Windows Generic Error: " + e.logged();
    // The error box gets shown(), while the log above got logged(), so the full texts may differ.
    message = qtTrId("errorDuringGoogleSignIn") + ": " + e.shown();
  } catch (const std::exception& e) {
    const QString text = QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    qCCritical(_logger).noquote() << "Google Sign-In Windows Generic Error: " + text;
    message = qtTrId("errorDuringGoogleSignIn") + ": " + text;
  }

  // close() aborts the open sockets now. reset() then only schedules the deletion. This runs after
  // success and after each caught failure.
  if (server) server->close();
  server.reset();
  // If the screen was deleted during an await, there is nothing left to update.
  if (!self) co_return;
  if (message) self->_setErrorMessage(*message);
  self->_setLoading(false);
}
