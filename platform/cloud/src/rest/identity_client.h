// The cloud project's accounts over REST: Identity Toolkit v1 (sign-up, sign-in with a password or an
// identity provider's credential, linking, the password-reset mail, look-up, deletion) and the secure token
// service (fresh ID tokens for a refresh token). The API key goes as the "key" parameter of every request.
// Failures are CallFailure with the codes of the authentication channel ("user-not-found", "wrong-password",
// ..., "unavailable" when no answer came).
#pragma once

#include "call.h"
#include "json_call.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <cstdint>

class QNetworkAccessManager;

namespace corvane::cloud::rest {

struct IdTokens {
  QString idToken;
  QString refreshToken;
  int64_t expiresAtMicros = 0;  // by corvane::Clock
};

struct Account {
  QString uid;
  QString email;        // empty when the account has none
  QString displayName;  // empty when the account has none
  IdTokens tokens;      // empty for a look-up
};

class IdentityClient {
 public:
  // The roots end in "/" (DeploymentSettings::rootUrl).
  IdentityClient(QUrl identityToolkitRoot, QUrl secureTokenRoot, QString apiKey, QNetworkAccessManager& network);

  // How long one request may take, its answer included (kCallTimeout unless set).
  void setCallTimeout(std::chrono::milliseconds timeout) { _callTimeout = timeout; }

  QCoro::Task<Account> signUp(const QString& email, const QString& password);
  QCoro::Task<Account> signInWithPassword(const QString& email, const QString& password);
  QCoro::Task<> sendPasswordResetEmail(const QString& email);
  // Signs in with a Google credential ({"providerId", "idToken", "accessToken"}), or links it to the account
  // of `linkToIdToken` when that is given. An address already used by an account of another sign-in
  // method gives "account-exists-with-different-credential" with {"email", "credential"} as details.
  QCoro::Task<Account> signInWithIdp(const Value& credential, const QString& linkToIdToken = {});
  QCoro::Task<Account> lookup(const QString& idToken);
  QCoro::Task<> deleteAccount(const QString& idToken);
  // A fresh ID token (and the refresh token to keep) for a refresh token.
  QCoro::Task<IdTokens> refresh(const QString& refreshToken);

  // The failure for an error message of either service ("EMAIL_NOT_FOUND", "WEAK_PASSWORD : ...").
  static CallFailure failureFor(const QString& serviceMessage);

 private:
  QCoro::Task<QJsonObject> post(QUrl url, QByteArray body, QByteArray contentType);
  QCoro::Task<QJsonObject> toolkit(const QString& method, const QJsonObject& body);
  QCoro::Task<Account> signIn(QString method, QJsonObject body);
  QCoro::Task<> call(QString method, QJsonObject body);
  QCoro::Task<Account> idpSignIn(QJsonObject body, Value credential);
  QCoro::Task<Account> lookupCall(QJsonObject body);
  QCoro::Task<IdTokens> refreshCall(QByteArray form, QString refreshToken);

  QUrl _identityToolkitRoot;
  QUrl _secureTokenRoot;
  QString _apiKey;
  QNetworkAccessManager& _network;
  std::chrono::milliseconds _callTimeout = kCallTimeout;
};

}  // namespace corvane::cloud::rest
