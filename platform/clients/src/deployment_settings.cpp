/*
 * Loads the deployment settings from a JSON file, whose path comes from VORBEL_CONFIG or defaults
 * to config.json in the application's config folder. fromJson requires every known setting to be a
 * text or absent, and it records any other key so that unknownKeyWarnings can suggest the closest
 * known name by edit distance. Endpoint hosts and root addresses are checked only when
 * endpointUrl, rootUrl or googleApiUrl build an address from them. Every failure throws
 * PlatformException "invalid-config" and names the file.
 */
#include <corvane/deployment_settings.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace corvane {

namespace {

// Every key fromJson reads. A key outside this list is recorded as unknown, and the list is also
// the set of candidates resemblingKey compares against.
constexpr const char* kKeys[] = {
    "apiKey",
    "appId",
    "messagingSenderId",
    "projectId",
    "authDomain",
    "storageBucket",
    "oauthClientId",
    "oauthClientSecret",
    "oauthAuthorizationHost",
    "oauthTokenHost",
    "googleApisRoot",
    "identityToolkitRoot",
    "secureTokenRoot",
    "firestoreRoot",
    "calendarId",
    "adminEmail",
    "adminUid",
    "websiteUrl",
};

// The number of single-character insertions, deletions, substitutions and swaps of neighbours that make one
// text the other (the optimal string alignment distance).
qsizetype editDistance(const QString& a, const QString& b) {
  // One row-major table of (a.size()+1) by (b.size()+1) cells. Cell (i, j) holds the distance
  // between the first i characters of a and the first j of b.
  const qsizetype width = b.size() + 1;
  std::vector<qsizetype> d((a.size() + 1) * width);
  const auto at = [&](qsizetype i, qsizetype j) -> qsizetype& { return d[i * width + j]; };
  // Turning a prefix into the empty text costs one deletion per character; the next loop handles
  // the reverse.
  for (qsizetype i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (qsizetype j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (qsizetype i = 1; i <= a.size(); ++i)
    for (qsizetype j = 1; j <= b.size(); ++j) {
      // The cheapest of a deletion, an insertion, or a substitution; the substitution is free when
      // the characters match.
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap of two neighbours counts as a single edit: "ab" against "ba" gives 1 here instead
      // of 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  return at(a.size(), b.size());
}

// An absent or null setting reads as an empty text, which a setting written as "" does as well. A
// number or boolean throws.
QString text(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return {};
  if (!value.isString())
    throw PlatformException("invalid-config", QStringLiteral("The setting \"%1\" of %2 must be a text.")
                                                  .arg(QLatin1String(key), DeploymentSettings::filePath()));
  return value.toString();
}

// Only "localhost" ignores case. QUrl gives an IPv6 host without brackets, so "::1" also matches a
// host written as [::1].
bool isLoopbackHost(const QString& host) {
  return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("127.0.0.1") ||
         host == QLatin1String("::1");
}

// Appends the settings file's path to the message.
[[noreturn]] void invalid(const QString& why) {
  throw PlatformException("invalid-config", why + QStringLiteral(" (in %1)").arg(DeploymentSettings::filePath()));
}

}  // namespace

// Names the empty sign-in settings in a fixed order; an empty list means all four are set.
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

// Compares without regard to case, so "ProjectID" folds to distance 0 from "projectId".
QString DeploymentSettings::resemblingKey(const QString& key) {
  const QString folded = key.toLower();
  QString nearest;
  qsizetype nearestDistance = 0;
  for (const char* known : kKeys) {
    const QString candidate = QLatin1String(known);
    const qsizetype distance = editDistance(folded, candidate.toLower());
    // The empty nearest seeds the first candidate. Because the comparison is strict, the key
    // earlier in kKeys wins a tie.
    if (nearest.isEmpty() || distance < nearestDistance) {
      nearest = candidate;
      nearestDistance = distance;
    }
  }
  // A slip of a few keys: at most one edit in four characters, and never more than three.
  return nearestDistance <= std::min<qsizetype>(3, std::max<qsizetype>(1, nearest.size() / 4)) ? nearest : QString();
}

// Gives one line per unknown key. A key "apiKye" is one swap from "apiKey", within the allowance
// of 6/4 = 1, so its line ends with a suggestion of "apiKey".
QStringList DeploymentSettings::unknownKeyWarnings() const {
  QStringList lines;
  for (const QString& key : unknownKeys) {
    const QString resembling = resemblingKey(key);
    lines << QStringLiteral("The setting \"%1\" of %2 is unknown and ignored%3")
                 .arg(key, filePath(),
                      resembling.isEmpty() ? QStringLiteral(".")
                                           : QStringLiteral("; did you mean \"%1\"?").arg(resembling));
  }
  return lines;
}

// Accepts a host with an optional port. A path, query, fragment or user part makes the address
// invalid, so "host/x" and "user@host" are both refused.
QUrl DeploymentSettings::endpointUrl(const QString& host, const QString& path) {
  // The host is parsed as the authority of an https address, so that a port may follow it and nothing
  // else (a path, a query, credentials) may ride along.
  const QUrl authority(QStringLiteral("https://") + host, QUrl::StrictMode);
  if (host.isEmpty() || !authority.isValid() || authority.host().isEmpty() || !authority.path().isEmpty() ||
      authority.hasQuery() || authority.hasFragment() || !authority.userInfo().isEmpty())
    invalid(QStringLiteral("The endpoint host \"%1\" is not a host name with an optional port").arg(host));
  QUrl url = authority;
  // Only a loopback host switches to http; every other host keeps https.
  if (isLoopbackHost(authority.host())) url.setScheme(QStringLiteral("http"));
  url.setPath(path);
  return url;
}

// Resolves against a root that ends in '/': a relative path is appended to the root's path, while
// a path starting with '/' replaces it.
QUrl DeploymentSettings::googleApiUrl(const QString& path) const {
  return rootUrl("googleApisRoot", googleApisRoot).resolved(QUrl(path));
}

// Accepts https, or http only on a loopback host. A missing setting, a query or a fragment is
// refused.
QUrl DeploymentSettings::rootUrl(const char* key, const QString& root) {
  if (root.isEmpty()) invalid(QStringLiteral("The setting \"%1\" is missing").arg(QLatin1String(key)));
  QUrl url(root, QUrl::StrictMode);
  const bool secure = url.scheme() == QLatin1String("https");
  const bool loopback = url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
  if (!url.isValid() || url.host().isEmpty() || (!secure && !loopback) || url.hasQuery() || url.hasFragment())
    invalid(QStringLiteral("The setting \"%1\" is not an https address").arg(QLatin1String(key)));
  // Without the trailing slash, resolving "x" against a root path "/v1" would give "/x"; with it,
  // the result is "/v1/x".
  if (!url.path().endsWith(u'/')) url.setPath(url.path() + u'/');
  return url;
}

Value CloudOptions::toValue() const {
  return ValueMap{{"apiKey", apiKey},       {"appId", appId},           {"messagingSenderId", messagingSenderId},
                  {"projectId", projectId}, {"authDomain", authDomain}, {"storageBucket", storageBucket}};
}

// Unlike fromJson, a value that is not a text quietly becomes empty instead of throwing.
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
  // An empty variable counts as unset.
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("config.json");
}

DeploymentSettings DeploymentSettings::load() {
  QFile file(filePath());
  // A missing file is no error: every setting keeps the value of a default-constructed
  // DeploymentSettings. A file that exists but cannot be opened throws.
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly))
    throw PlatformException("invalid-config",
                            QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
  return fromJson(file.readAll());
}

DeploymentSettings DeploymentSettings::fromJson(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  // Valid JSON that is not an object, such as an array, is refused with "another JSON value".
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
  // These three roots are overwritten only by a non-empty value, so otherwise they keep what a
  // default-constructed DeploymentSettings holds. The other settings simply become empty when
  // absent.
  for (auto [key, root] :
       {std::pair{"identityToolkitRoot", &s.identityToolkitRoot}, std::pair{"secureTokenRoot", &s.secureTokenRoot},
        std::pair{"firestoreRoot", &s.firestoreRoot}})
    if (const QString value = text(o, key); !value.isEmpty()) *root = value;
  s.calendarId = text(o, "calendarId");
  s.adminEmail = text(o, "adminEmail");
  s.adminUid = text(o, "adminUid");
  s.websiteUrl = text(o, "websiteUrl");
  for (const QString& key : o.keys())
    if (std::none_of(std::begin(kKeys), std::end(kKeys),
                     [&](const char* known) { return key == QLatin1String(known); }))
      s.unknownKeys << key;
  return s;
}

}  // namespace corvane
