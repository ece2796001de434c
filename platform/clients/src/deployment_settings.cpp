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

}  // namespace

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
  s.calendarId = text(o, "calendarId");
  s.adminEmail = text(o, "adminEmail");
  s.adminUid = text(o, "adminUid");
  s.websiteUrl = text(o, "websiteUrl");
  return s;
}

}  // namespace corvane
