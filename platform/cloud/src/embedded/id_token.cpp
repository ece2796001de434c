/*
 * Checks an identity token's payload but not its signature. The token is split at its dots, the
 * middle part is decoded as base64url JSON, and the token is accepted only when its audience
 * matches, its expiry is after now, and it names a subject and an e-mail address. Every refusal
 * throws the same invalid-credential failure, with the reason appended.
 */
#include "id_token.h"

#include "../call.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace corvane::cloud {

namespace {

[[noreturn]] void refuse(const QString& why) {
  throw CallFailure("invalid-credential", "The Google identity token is not accepted: " + why);
}

}  // namespace

IdTokenClaims checkIdToken(const QString& token, const QString& audience, int64_t nowSeconds) {
  const QStringList parts = token.split('.');
  if (parts.size() != 3) refuse("it is not a JSON web token.");
  const auto decoded = QByteArray::fromBase64Encoding(
      parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) refuse("its payload is not base64url.");
  const QJsonDocument json = QJsonDocument::fromJson(*decoded);
  if (!json.isObject()) refuse("its payload is not a JSON object.");
  const QJsonObject claims = json.object();

  const QJsonValue aud = claims.value("aud");
  // aud may be a single string or a list of strings. A value of any other type gives an empty
  // array, which never matches.
  const bool forUs = aud.isString() ? aud.toString() == audience : aud.toArray().contains(QJsonValue(audience));
  // An empty audience refuses every token, even one whose aud is also empty.
  if (audience.isEmpty() || !forUs) refuse("it was issued for another client.");
  const QJsonValue exp = claims.value("exp");
  // exp is read as a JSON number and truncated to whole seconds. Expiry equal to now counts as
  // expired: exp 100.9 at nowSeconds 100 gives 100 <= 100 and is refused.
  if (!exp.isDouble() || static_cast<int64_t>(exp.toDouble()) <= nowSeconds) refuse("it has expired.");
  IdTokenClaims result{claims.value("sub").toString(), claims.value("email").toString(),
                       claims.value("name").toString()};
  if (result.subject.isEmpty() || result.email.isEmpty()) refuse("it names no account or no e-mail address.");
  return result;
}

}  // namespace corvane::cloud
