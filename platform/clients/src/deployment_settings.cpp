#include <corvane/deployment_settings.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace corvane {

namespace {

QString text(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return {};
  if (!value.isString())
    throw PlatformException("invalid-config", QStringLiteral("The setting \"%1\" of %2 must be a text.")
                                                  .arg(QLatin1String(key), DeploymentSettings::filePath()));
  return value.toString();
}

bool isLoopbackHost(const QString& host) {
  return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("127.0.0.1") ||
         host == QLatin1String("::1");
}

[[noreturn]] void invalid(const QString& why) {
  throw PlatformException("invalid-config", why + QStringLiteral(" (in %1)").arg(DeploymentSettings::filePath()));
}

}  // namespace

QStringList DeploymentSettings::missingGoogleSignInSettings() const {
  QStringList missing;
  const std::pair<const char*, const QString*> settings[] = {{"oauthClientId", &oauthClientId},
                                                             {"oauthClientSecret", &oauthClientSecret},
                                                             {"oauthAuthorizationHost", &oauthAuthorizationHost},
                                                             {"oauthTokenHost", &oauthTokenHost}};
  for (const auto& [key, value] : settings)
    if (value->isEmpty()) missing << QLatin1String(key);
  return missing;
}

QUrl DeploymentSettings::endpointUrl(const QString& host, const QString& path) {
  // The host is parsed as the authority of an https address, so that a port may follow it and nothing
  // else (a path, a query, credentials) may ride along.
  const QUrl authority(QStringLiteral("https://") + host, QUrl::StrictMode);
  if (host.isEmpty() || !authority.isValid() || authority.host().isEmpty() || !authority.path().isEmpty() ||
      authority.hasQuery() || authority.hasFragment() || !authority.userInfo().isEmpty())
    invalid(QStringLiteral("The endpoint host \"%1\" is not a host name with an optional port").arg(host));
  QUrl url = authority;
  if (isLoopbackHost(authority.host())) url.setScheme(QStringLiteral("http"));
  url.setPath(path);
  return url;
}

QUrl DeploymentSettings::googleApiUrl(const QString& path) const {
  return rootUrl("googleApisRoot", googleApisRoot).resolved(QUrl(path));
}

QUrl DeploymentSettings::rootUrl(const char* key, const QString& root) {
  if (root.isEmpty()) invalid(QStringLiteral("The setting \"%1\" is missing").arg(QLatin1String(key)));
  QUrl url(root, QUrl::StrictMode);
  const bool secure = url.scheme() == QLatin1String("https");
  const bool loopback = url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
  if (!url.isValid() || url.host().isEmpty() || (!secure && !loopback) || url.hasQuery() || url.hasFragment())
    invalid(QStringLiteral("The setting \"%1\" is not an https address").arg(QLatin1String(key)));
  if (!url.path().endsWith(u'/')) url.setPath(url.path() + u'/');
  return url;
}

Value CloudOptions::toValue() const {
  return ValueMap{{"apiKey", apiKey},       {"appId", appId},           {"messagingSenderId", messagingSenderId},
                  {"projectId", projectId}, {"authDomain", authDomain}, {"storageBucket", storageBucket}};
}

CloudOptions CloudOptions::fromValue(const Value& value) {
  auto text = [&](const char* key) {
    const Value& v = value[QLatin1String(key)];
    return v.isString() ? v.toString() : QString();
  };
  return {text("apiKey"),    text("appId"),      text("messagingSenderId"),
          text("projectId"), text("authDomain"), text("storageBucket")};
}

QString DeploymentSettings::filePath() {
  const QString fromEnvironment = qEnvironmentVariable("VORBEL_CONFIG");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("config.json");
}

DeploymentSettings DeploymentSettings::load() {
  QFile file(filePath());
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly))
    throw PlatformException("invalid-config",
                            QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
  return fromJson(file.readAll());
}

DeploymentSettings DeploymentSettings::fromJson(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    throw PlatformException(
        "invalid-config",
        QStringLiteral("%1 is not a JSON object: %2")
            .arg(filePath(), error.error != QJsonParseError::NoError ? error.errorString() : "another JSON value"));
  const QJsonObject o = document.object();
  DeploymentSettings s;
  s.cloud = {text(o, "apiKey"),    text(o, "appId"),      text(o, "messagingSenderId"),
             text(o, "projectId"), text(o, "authDomain"), text(o, "storageBucket")};
  s.oauthClientId = text(o, "oauthClientId");
  s.oauthClientSecret = text(o, "oauthClientSecret");
  s.oauthAuthorizationHost = text(o, "oauthAuthorizationHost");
  s.oauthTokenHost = text(o, "oauthTokenHost");
  s.googleApisRoot = text(o, "googleApisRoot");
  for (auto [key, root] :
       {std::pair{"identityToolkitRoot", &s.identityToolkitRoot}, std::pair{"secureTokenRoot", &s.secureTokenRoot},
        std::pair{"firestoreRoot", &s.firestoreRoot}})
    if (const QString value = text(o, key); !value.isEmpty()) *root = value;
  s.calendarId = text(o, "calendarId");
  s.adminEmail = text(o, "adminEmail");
  s.adminUid = text(o, "adminUid");
  s.websiteUrl = text(o, "websiteUrl");
  return s;
}

}  // namespace corvane
