/*
 * Sets up and tears down what the authentication tests share: English texts, a started cloud
 * fixture, a holder scope, and the dialog service's answerer and short messages routed into the
 * fixture's fields. It also builds unsigned Google identity tokens for the test client.
 */
#include "auth_test_support.h"

AuthFixture::AuthFixture() {
  AppLocalizations::load(nullptr, QLocale(QLocale::English));
  cloud.start();
  _scope = std::make_unique<HolderScope>();
  DialogService& dialogs = DialogService::instance();
  // Each confirmation is recorded, then answered with confirmAnswer as it stands at that moment.
  dialogs.setAnswerer([this](const DialogService::Request& request) {
    confirmations.push_back(request);
    return confirmAnswer;
  });
  // With _context as the receiver, the connection ends when the fixture is destroyed.
  QObject::connect(&dialogs, &DialogService::messageRequested, &_context,
                   [this](const QString& text) { messages << text; });
}

AuthFixture::~AuthFixture() {
  // The answerer captures this, so it is cleared before the fixture goes away.
  DialogService::instance().setAnswerer({});
  _scope.reset();
}

corvane::AuthCredential googleCredential(const QString& subject, const QString& email) {
  const auto part = [](const QByteArray& json) {
    return json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  };
  const QJsonObject claims{{"sub", subject},
                           {"email", email},
                           {"aud", cloud_test::kClientId},
                           {"exp", double(QDateTime::currentSecsSinceEpoch() + 3600)}};
  // The token is header, claims and a fixed third part joined by dots, each part base64url-encoded
  // without padding; the expiry is an hour ahead.
  const QString idToken = QString::fromLatin1(part(R"({"alg":"RS256","typ":"JWT"})") + '.' +
                                              part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + ".c2ln");
  return corvane::GoogleAuthProvider::credential(idToken, QStringLiteral("access-token"));
}
