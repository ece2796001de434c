// Deployment settings: which cloud project to use, the OAuth client of the Google sign-in, the calendar,
// the administrator and the web site. Read from a JSON file, never compiled in:
//   $VORBEL_CONFIG when set, otherwise config.json in the user's config folder (~/.config/vorbel/).
// A missing file gives empty settings: the embedded cloud backend and no Google features.
//
// Keys (all texts, all optional):
//   "apiKey", "appId", "messagingSenderId", "projectId", "authDomain", "storageBucket"   cloud options
//   "oauthClientId", "oauthClientSecret"                                                 Google OAuth client
//   "oauthAuthorizationHost", "oauthTokenHost", "googleApisRoot"                         Google endpoints
//   "identityToolkitRoot", "secureTokenRoot", "firestoreRoot"       the cloud project's services (defaults below)
//   "calendarId", "adminEmail", "adminUid", "websiteUrl"
// Any other key is ignored, and named by unknownKeyWarnings().
//
// The endpoint hosts and the roots are reached over https. A loopback host (localhost, 127.0.0.1,
// [::1], with an optional port) is reached over plain http instead: that is where a test suite's stand-in
// servers listen; no other host is ever spoken to in the clear.
#pragma once

#include <corvane/platform_exception.h>
#include <corvane/value.h>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace corvane {

// The six options of the default cloud application.
struct CloudOptions {
  QString apiKey;
  QString appId;
  QString messagingSenderId;
  QString projectId;
  QString authDomain;
  QString storageBucket;

  // No project configured: the embedded backend serves the cloud plug-ins.
  bool isEmbedded() const { return projectId.isEmpty(); }
  // The map {"apiKey", ...} that crosses the core plug-in's channel.
  Value toValue() const;
  static CloudOptions fromValue(const Value& value);  // absent or non-text entries read as empty
  friend bool operator==(const CloudOptions&, const CloudOptions&) = default;
};

struct DeploymentSettings {
  CloudOptions cloud;
  QString oauthClientId;
  QString oauthClientSecret;
  QString oauthAuthorizationHost;  // e.g. accounts.google.com
  QString oauthTokenHost;          // e.g. oauth2.googleapis.com
  QString googleApisRoot;          // e.g. https://www.googleapis.com
  // The cloud project's REST services; an absent or empty key keeps the published root.
  QString identityToolkitRoot = QStringLiteral("https://identitytoolkit.googleapis.com");
  QString secureTokenRoot = QStringLiteral("https://securetoken.googleapis.com");
  QString firestoreRoot = QStringLiteral("https://firestore.googleapis.com");
  QString calendarId;
  QString adminEmail;
  QString adminUid;
  QString websiteUrl;
  // The file's keys that are none of the above, in alphabetical order.
  QStringList unknownKeys;

  // Whether the Google sign-in (and with it the calendar export) can run.
  bool hasGoogleSignIn() const {
    return !oauthClientId.isEmpty() && !oauthClientSecret.isEmpty() && !oauthAuthorizationHost.isEmpty() &&
           !oauthTokenHost.isEmpty();
  }

  // The settings among oauthClientId, oauthClientSecret, oauthAuthorizationHost and oauthTokenHost that
  // are empty, in that order.
  QStringList missingGoogleSignInSettings() const;

  // The address of the path on an endpoint host (oauthAuthorizationHost, oauthTokenHost): https, or http
  // for a loopback host. Throws PlatformException("invalid-config") for an empty or malformed host.
  static QUrl endpointUrl(const QString& host, const QString& path);
  // googleApisRoot followed by the path (relative to the root). Throws as rootUrl does.
  QUrl googleApiUrl(const QString& path) const;
  // The root setting `key` (googleApisRoot, identityToolkitRoot, ...) of value `root` as an address ending in
  // "/", for paths relative to it. Throws PlatformException("invalid-config") when the root is missing,
  // malformed, or plain http on a host other than a loopback one.
  static QUrl rootUrl(const char* key, const QString& root);

  // A line for the log per unknown key, naming the file and the known key it resembles, if one does.
  QStringList unknownKeyWarnings() const;
  // The known key nearest in spelling to `key` (letter case aside), when it is close enough to be a
  // misspelling of it; an empty text otherwise.
  static QString resemblingKey(const QString& key);

  // The file the settings come from (it need not exist).
  static QString filePath();
  // Reads filePath(). Throws PlatformException("invalid-config") for a file that exists but is not a JSON
  // object of texts; a missing file gives empty settings.
  static DeploymentSettings load();
  // Reads the given JSON text; same rules.
  static DeploymentSettings fromJson(const QByteArray& json);
};

}  // namespace corvane
