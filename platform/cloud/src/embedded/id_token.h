// The claims of a Google identity token that the embedded backend checks. The embedded backend holds
// no Google signing keys, so the token's signature is not verified: it trusts the token as far as its
// audience and expiry go, which is what a desktop-only store without a server can do.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace corvane::cloud {

struct IdTokenClaims {
  QString subject;
  QString email;
  QString name;
};

// Gives the claims of a token issued for the OAuth client `audience` that has not expired at `nowSeconds`;
// throws CallFailure("invalid-credential") otherwise.
IdTokenClaims checkIdToken(const QString& token, const QString& audience, int64_t nowSeconds);

}  // namespace corvane::cloud
