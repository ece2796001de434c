/*
 * Signs users up and in, and manages their accounts, over two REST services. The identity
 * toolkit's "v1/accounts:<method>" calls are sent as JSON, and the token service's "v1/token" call
 * is sent as a form. Each public method builds its request body and hands it to a coroutine that
 * goes through post. That step adds the API key, waits up to the call timeout and turns every
 * failure into a CallFailure. Service error codes become the client's codes and messages through
 * one table, and answers that carry tokens become an Account or IdTokens with an absolute expiry
 * in microseconds.
 */
#include "identity_client.h"

#include "json_call.h"

#include <corvane/date_time.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrlQuery>

namespace corvane::cloud::rest {

namespace {

// One row of the table: the code the service sends, the client's code for it and the message given
// in its place.
struct Refusal {
  const char* serviceCode;
  const char* code;
  const char* message;
};

// The services' codes as the authentication channel spells them (the embedded backend's codes where it has
// them).
constexpr Refusal kRefusals[] = {
    {"EMAIL_NOT_FOUND", "user-not-found", "There is no user record corresponding to this identifier."},
    {"USER_NOT_FOUND", "user-not-found", "There is no user record corresponding to this identifier."},
    {"INVALID_PASSWORD", "wrong-password", "The password is invalid or the user does not have a password."},
    {"INVALID_LOGIN_CREDENTIALS", "invalid-credential", "The email address or the password is incorrect."},
    {"EMAIL_EXISTS", "email-already-in-use", "The email address is already in use by another account."},
    {"WEAK_PASSWORD", "weak-password", "Password should be at least 6 characters."},
    {"INVALID_EMAIL", "invalid-email", "The email address is badly formatted."},
    {"MISSING_EMAIL", "invalid-email", "The email address is badly formatted."},
    {"USER_DISABLED", "user-disabled", "The user account has been disabled by an administrator."},
    {"TOO_MANY_ATTEMPTS_TRY_LATER", "too-many-requests",
     "Access to this account has been temporarily disabled after too many attempts. Try again later."},
    {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", "requires-recent-login",
     "This operation is sensitive and requires recent authentication. Log in again before retrying."},
    {"OPERATION_NOT_ALLOWED", "operation-not-allowed", "This sign-in method is not enabled for the cloud project."},
    {"PASSWORD_LOGIN_DISABLED", "operation-not-allowed", "This sign-in method is not enabled for the cloud project."},
    {"INVALID_IDP_RESPONSE", "invalid-credential", "The Google identity token is not accepted."},
    {"INVALID_CREDENTIAL_OR_PROVIDER_ID", "invalid-credential", "The Google identity token is not accepted."},
    {"FEDERATED_USER_ID_ALREADY_LINKED", "credential-already-in-use",
     "This credential is already associated with a different user account."},
    {"INVALID_ID_TOKEN", "invalid-user-token", "The session's sign-in is no longer valid."},
    {"TOKEN_EXPIRED", "user-token-expired", "The session's sign-in has expired or was revoked."},
    {"INVALID_REFRESH_TOKEN", "invalid-user-token", "The session's sign-in is no longer valid."},
};

// The services give the lifetime in seconds, as a text.
int64_t expiresAt(const QJsonValue& expiresIn) {
  // The expiry as an absolute time: "3600" gives now plus 3,600,000,000 microseconds; an absent or
  // non-numeric value reads as 0 seconds, which means expired at once.
  return Clock::now().microsSinceEpoch() + expiresIn.toString().toLongLong() * 1'000'000;
}

Account accountFrom(const QJsonObject& o) {
  Account account{o.value("localId").toString(), o.value("email").toString(), o.value("displayName").toString(), {}};
  account.tokens.idToken = o.value("idToken").toString();
  account.tokens.refreshToken = o.value("refreshToken").toString();
  account.tokens.expiresAtMicros = expiresAt(o.value("expiresIn"));
  // An answer without localId names no account, so it fails here rather than giving an Account
  // with an empty uid.
  if (account.uid.isEmpty()) throw CallFailure("internal-error", "The cloud service's answer names no account.");
  return account;
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

IdentityClient::IdentityClient(QUrl identityToolkitRoot, QUrl secureTokenRoot, QString apiKey,
                               QNetworkAccessManager& network)
    : _identityToolkitRoot(std::move(identityToolkitRoot)),
      _secureTokenRoot(std::move(secureTokenRoot)),
      _apiKey(std::move(apiKey)),
      _network(network) {}

CallFailure IdentityClient::failureFor(const QString& serviceMessage) {
  // "CODE", "CODE : detail" or a sentence of its own.
  static const QRegularExpression codeAndDetail(R"(^([A-Z_]+)(?:\s*:\s*(.*))?$)");
  const QRegularExpressionMatch match = codeAndDetail.match(serviceMessage.trimmed());
  // A code that no row matches, and a message that is no code at all (a sentence with lower-case
  // letters, for instance), both fall through to internal-error carrying the service's own text.
  if (match.hasMatch())
    for (const Refusal& r : kRefusals)
      if (match.captured(1) == QLatin1String(r.serviceCode)) return CallFailure(r.code, QString::fromUtf8(r.message));
  return CallFailure("internal-error", "The cloud service refused the request: " + serviceMessage);
}

QCoro::Task<QJsonObject> IdentityClient::post(QUrl url, QByteArray body, QByteArray contentType) {
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("key"), _apiKey);
  url.setQuery(query);
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  const JsonReply reply = co_await sendJson(_network, request, "POST", body, _callTimeout);
  // A reply without any HTTP answer ends here, before its body is read.
  if (!reply.answered()) throw unavailable(reply);
  const QJsonObject answer = reply.body.object();
  if (reply.ok()) co_return answer;
  const QString message = answer.value("error").toObject().value("message").toString();
  // Statuses of 500 and above become "unavailable" whatever their message says, with the status
  // and any message in the text; lower statuses go on to the table.
  if (reply.status >= 500)
    throw CallFailure("unavailable", QStringLiteral("The cloud service cannot answer now (HTTP status %1%2). Try again "
                                                    "later.")
                                         .arg(reply.status)
                                         .arg(message.isEmpty() ? QString() : ": " + message));
  if (message.isEmpty())
    throw CallFailure("internal-error",
                      QStringLiteral("The cloud service answered with HTTP status %1.").arg(reply.status));
  throw failureFor(message);
}

// (Request bodies are built outside the coroutines: g++ 12 miscompiles initializer lists inside one.)
QCoro::Task<QJsonObject> IdentityClient::toolkit(const QString& method, const QJsonObject& body) {
  // The method name is resolved against the toolkit root, so "signUp" posts to v1/accounts:signUp
  // beneath it.
  return post(_identityToolkitRoot.resolved(QUrl("v1/accounts:" + method)), json(body), "application/json");
}

QCoro::Task<Account> IdentityClient::signIn(QString method, QJsonObject body) {
  co_return accountFrom(co_await toolkit(method, body));
}

QCoro::Task<> IdentityClient::call(QString method, QJsonObject body) { co_await toolkit(method, body); }

QCoro::Task<Account> IdentityClient::signUp(const QString& email, const QString& password) {
  return signIn("signUp", {{"email", email}, {"password", password}, {"returnSecureToken", true}});
}

QCoro::Task<Account> IdentityClient::signInWithPassword(const QString& email, const QString& password) {
  return signIn("signInWithPassword", {{"email", email}, {"password", password}, {"returnSecureToken", true}});
}

QCoro::Task<> IdentityClient::sendPasswordResetEmail(const QString& email) {
  return call("sendOobCode", {{"requestType", "PASSWORD_RESET"}, {"email", email}});
}

QCoro::Task<> IdentityClient::deleteAccount(const QString& idToken) { return call("delete", {{"idToken", idToken}}); }

QCoro::Task<Account> IdentityClient::signInWithIdp(const Value& credential, const QString& linkToIdToken) {
  // Only a map naming "google.com" as providerId with a text idToken is accepted; anything else
  // fails before any request is sent.
  if (!credential.isMap() || credential["providerId"] != Value("google.com") || !credential["idToken"].isString())
    throw CallFailure("invalid-credential", "Only Google credentials are accepted.");
  QUrlQuery idpAnswer;
  idpAnswer.addQueryItem("id_token", credential["idToken"].toString());
  if (credential["accessToken"].isString() && !credential["accessToken"].toString().isEmpty())
    idpAnswer.addQueryItem("access_token", credential["accessToken"].toString());
  idpAnswer.addQueryItem("providerId", "google.com");
  // postBody nests the provider's tokens as one form-encoded text inside the JSON body.
  QJsonObject body{{"postBody", idpAnswer.toString(QUrl::FullyEncoded)},
                   {"requestUri", "http://localhost"},
                   {"returnIdpCredential", true},
                   {"returnSecureToken", true}};
  // An empty linkToIdToken leaves idToken out of the body altogether.
  if (!linkToIdToken.isEmpty()) body.insert("idToken", linkToIdToken);
  return idpSignIn(body, credential);
}

namespace {

// The refusals of an identity provider's sign-in carry the address and the credential, for linking.
Value idpDetails(const QJsonObject& answer, const Value& credential) {
  // The address is lower-cased, and the credential is handed back as it was given, so the caller
  // can use it again for linking.
  return ValueMap{{"email", answer.value("email").toString().toLower()}, {"credential", credential}};
}

}  // namespace

QCoro::Task<Account> IdentityClient::idpSignIn(QJsonObject body, Value credential) {
  const QJsonObject answer = co_await toolkit("signInWithIdp", body);
  // With returnIdpCredential the service answers some refusals inside a successful reply.
  if (const QString refusal = answer.value("errorMessage").toString(); !refusal.isEmpty()) {
    // The refusal is mapped through the same table as an error status, then thrown again with the
    // address and the credential as details.
    const CallError error = failureFor(refusal).error();
    throw CallFailure(error.code, error.message, idpDetails(answer, credential));
  }
  // needConfirmation marks an existing account under another credential; it carries the same
  // details as a refusal.
  if (answer.value("needConfirmation").toBool())
    throw CallFailure("account-exists-with-different-credential",
                      "An account already exists with the same email address but different sign-in credentials.",
                      idpDetails(answer, credential));
  co_return accountFrom(answer);
}

QCoro::Task<Account> IdentityClient::lookup(const QString& idToken) { return lookupCall({{"idToken", idToken}}); }

QCoro::Task<Account> IdentityClient::lookupCall(QJsonObject body) {
  const QJsonObject answer = co_await toolkit("lookup", body);
  const QJsonArray users = answer.value("users").toArray();
  // An answer that lists no user is reported as USER_NOT_FOUND, which the table turns into
  // user-not-found.
  if (users.isEmpty()) throw failureFor("USER_NOT_FOUND");
  Account account = accountFrom(users.first().toObject());
  // A lookup answer holds no tokens, so whatever accountFrom read for them, including an expiry of
  // now, is cleared.
  account.tokens = {};
  co_return account;
}

QCoro::Task<IdTokens> IdentityClient::refresh(const QString& refreshToken) {
  QUrlQuery form;
  form.addQueryItem("grant_type", "refresh_token");
  form.addQueryItem("refresh_token", refreshToken);
  // FullyEncoded percent-encodes the refresh token, so toLatin1 loses nothing when the form
  // becomes bytes.
  return refreshCall(form.toString(QUrl::FullyEncoded).toLatin1(), refreshToken);
}

QCoro::Task<IdTokens> IdentityClient::refreshCall(QByteArray form, QString refreshToken) {
  const QJsonObject answer =
      co_await post(_secureTokenRoot.resolved(QUrl("v1/token")), form, "application/x-www-form-urlencoded");
  IdTokens tokens{answer.value("id_token").toString(), answer.value("refresh_token").toString(),
                  expiresAt(answer.value("expires_in"))};
  if (tokens.idToken.isEmpty()) throw CallFailure("internal-error", "The token service's answer holds no ID token.");
  // When the token service sends no new refresh token, the one that was sent is kept in the
  // result.
  if (tokens.refreshToken.isEmpty()) tokens.refreshToken = refreshToken;
  co_return tokens;
}

}  // namespace corvane::cloud::rest
