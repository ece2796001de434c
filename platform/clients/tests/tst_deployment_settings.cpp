// Reading the deployment settings from their JSON file.
#include <corvane/deployment_settings.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using corvane::DeploymentSettings;

// Each test writes, or leaves absent, one settings file in a temporary folder that the environment
// points at, then checks what DeploymentSettings::load and the static helpers make of it.
class DeploymentSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test: the file is removed so that a test writing nothing sees no file, and
  // the environment variable points load() at it.
  void init() {
    _path = QDir(_dir.path()).filePath("settings.json");
    QFile::remove(_path);
    qputenv("VORBEL_CONFIG", _path.toUtf8());
  }

  // The environment variable wins; once it is unset, the path falls under XDG_CONFIG_HOME as the
  // application's name followed by /config.json.
  void theFileComesFromTheEnvironmentOrTheConfigFolder() {
    QCOMPARE(DeploymentSettings::filePath(), _path);
    qunsetenv("VORBEL_CONFIG");
    // Set only after the variable is unset, so the second compare shows the config-folder rule and
    // not the variable.
    qputenv("XDG_CONFIG_HOME", _dir.path().toUtf8());
    QCOMPARE(DeploymentSettings::filePath(),
             QDir(_dir.path()).filePath(QCoreApplication::applicationName() + "/config.json"));
  }

  // With no file written, load() still succeeds and gives embedded cloud options and no sign-in
  // settings.
  void noFileMeansTheEmbeddedStoreAndNoGoogle() {
    const DeploymentSettings s = DeploymentSettings::load();
    QVERIFY(s.cloud.isEmbedded());
    QVERIFY(!s.hasGoogleSignIn());
  }

  // The cloud project's services default to their published roots; a key (not an empty one) replaces one.
  void serviceRootsHavePublishedDefaults() {
    // An empty firestoreRoot counts as absent and keeps its default, a non-empty secureTokenRoot
    // replaces its default, and identityToolkitRoot is not in the file at all.
    write("{\"secureTokenRoot\": \"http://127.0.0.1:9099/securetoken.googleapis.com\", \"firestoreRoot\": \"\"}");
    const DeploymentSettings s = DeploymentSettings::load();
    QCOMPARE(s.identityToolkitRoot, QStringLiteral("https://identitytoolkit.googleapis.com"));
    QCOMPARE(s.secureTokenRoot, QStringLiteral("http://127.0.0.1:9099/securetoken.googleapis.com"));
    QCOMPARE(s.firestoreRoot, QStringLiteral("https://firestore.googleapis.com"));
    // Resolving "v1/token" against the root appends to its path instead of replacing its last
    // segment, giving .../securetoken.googleapis.com/v1/token.
    QCOMPARE(DeploymentSettings::rootUrl("secureTokenRoot", s.secureTokenRoot).resolved(QUrl("v1/token")).toString(),
             QStringLiteral("http://127.0.0.1:9099/securetoken.googleapis.com/v1/token"));
  }

  // Every known key at once, plus one unknown key that must not stop the file from loading.
  void readsEveryKey() {
    write(
        "{\"apiKey\": \"k\", \"appId\": \"a\", \"messagingSenderId\": \"m\", \"projectId\": \"p\","
        " \"authDomain\": \"d\", \"storageBucket\": \"b\", \"oauthClientId\": \"id\","
        " \"oauthClientSecret\": \"secret\", \"oauthAuthorizationHost\": \"accounts.example.com\","
        " \"oauthTokenHost\": \"token.example.com\", \"googleApisRoot\": \"https://apis.example.com\","
        " \"calendarId\": \"cal\", \"adminEmail\": \"admin@example.com\", \"adminUid\": \"u1\","
        " \"websiteUrl\": \"https://example.com\", \"unknown\": \"ignored\"}");
    const DeploymentSettings s = DeploymentSettings::load();
    // The first six keys, in this order, make up the cloud options; with them set the options are
    // no longer embedded.
    QCOMPARE(s.cloud, (corvane::CloudOptions{"k", "a", "m", "p", "d", "b"}));
    QVERIFY(!s.cloud.isEmbedded());
    QVERIFY(s.hasGoogleSignIn());
    QCOMPARE(s.oauthTokenHost, QStringLiteral("token.example.com"));
    QCOMPARE(s.googleApisRoot, QStringLiteral("https://apis.example.com"));
    QCOMPARE(s.calendarId, QStringLiteral("cal"));
    QCOMPARE(s.adminEmail, QStringLiteral("admin@example.com"));
    QCOMPARE(s.adminUid, QStringLiteral("u1"));
    QCOMPARE(s.websiteUrl, QStringLiteral("https://example.com"));
    // Round trip: the cloud options turned into a Value and read back compare equal.
    QCOMPARE(corvane::CloudOptions::fromValue(s.cloud.toValue()), s.cloud);
  }

  // Each key the file has beyond the known ones is named for the log, with the known key it resembles.
  void unknownKeysAreNamedWithTheKeyTheyResemble_data() {
    // Each row gives an unknown key and the known key it should be matched to, or an empty text
    // when none is close.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("resembling");
    QTest::newRow("a letter left out") << "adminEmal"
                                       << "adminEmail";
    QTest::newRow("another letter case") << "AdminEmail"
                                         << "adminEmail";
    QTest::newRow("two letters swapped") << "apiKye"
                                         << "apiKey";
    QTest::newRow("part of a key") << "calendar"
                                   << "calendarId";
    QTest::newRow("nothing like any") << "colour"
                                      << "";
  }
  void unknownKeysAreNamedWithTheKeyTheyResemble() {
    QFETCH(QString, key);
    QFETCH(QString, resembling);
    // adminUid is a known key written beside the unknown one, to show that the unknown key does
    // not stop it from being read.
    write(QStringLiteral("{\"adminUid\": \"u1\", \"%1\": \"x\"}").arg(key).toUtf8());
    const DeploymentSettings s = DeploymentSettings::load();
    QCOMPARE(s.unknownKeys, QStringList{key});
    QCOMPARE(DeploymentSettings::resemblingKey(key), resembling);
    // One warning per unknown key; it quotes the key and names the file's path.
    const QStringList warnings = s.unknownKeyWarnings();
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings[0].contains(QStringLiteral("\"%1\"").arg(key)) && warnings[0].contains(_path),
             qPrintable(warnings[0]));
    // The hint appears exactly when a resembling key was found; in the "nothing like any" row it
    // must be absent.
    QCOMPARE(warnings[0].contains(QStringLiteral("did you mean \"%1\"?").arg(resembling)), !resembling.isEmpty());
    QCOMPARE(s.adminUid, QStringLiteral("u1"));  // the known keys are read all the same
  }

  void knownKeysAloneGiveNoWarning() {
    write("{\"adminEmail\": \"a@example.com\", \"websiteUrl\": \"https://example.com\"}");
    QVERIFY(DeploymentSettings::load().unknownKeyWarnings().isEmpty());
  }

  // Two rows break the file as a whole and one breaks a single value; the message must name the
  // file or the key.
  void badFilesAreReportedAndKept_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("not JSON") << QByteArray("{\"apiKey\": ") << "settings.json";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "settings.json";
    QTest::newRow("a number where a text belongs") << QByteArray("{\"projectId\": 12}") << "projectId";
  }
  void badFilesAreReportedAndKept() {
    QFETCH(QByteArray, json);
    QFETCH(QString, mentions);
    write(json);
    try {
      // load() must throw; reaching QFAIL means the bad file was accepted.
      DeploymentSettings::load();
      QFAIL("a bad file was accepted");
    } catch (const corvane::PlatformException& e) {
      QCOMPARE(e.code(), QStringLiteral("invalid-config"));
      QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
    }
    // The bad file is left byte for byte as written, so the user's text is not lost.
    QFile file(_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), json);
  }

  // Endpoints are https; only a loopback host (a test's stand-in server) is spoken to in the clear.
  void endpointAddresses_data() {
    // host is a bare host with an optional port; url is the expected result of endpointUrl with
    // the path /token.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");  // empty: refused
    QTest::newRow("published host") << "oauth2.example.com"
                                    << "https://oauth2.example.com/token";
    QTest::newRow("host with a port") << "oauth2.example.com:8443"
                                      << "https://oauth2.example.com:8443/token";
    QTest::newRow("IPv4 loopback") << "127.0.0.1:9000"
                                   << "http://127.0.0.1:9000/token";
    QTest::newRow("localhost") << "localhost:9000"
                               << "http://localhost:9000/token";
    QTest::newRow("IPv6 loopback") << "[::1]:9000"
                                   << "http://[::1]:9000/token";
    QTest::newRow("another address stays https") << "10.0.0.1:9000"
                                                 << "https://10.0.0.1:9000/token";
    QTest::newRow("empty") << ""
                           << "";
    // Anything beyond host and port, such as a path, a query or a user part, is refused with
    // invalid-config rather than folded into the URL.
    QTest::newRow("a path rides along") << "evil.example.com/x?"
                                        << "";
    QTest::newRow("credentials ride along") << "user@127.0.0.1"
                                            << "";
  }
  void endpointAddresses() {
    QFETCH(QString, host);
    QFETCH(QString, url);
    // Either endpointUrl returns and must match url, or it throws invalid-config and the row must
    // expect a refusal; a row that expects a URL fails in the catch.
    try {
      QCOMPARE(DeploymentSettings::endpointUrl(host, "/token").toString(), url);
    } catch (const corvane::PlatformException& e) {
      QCOMPARE(e.code(), QStringLiteral("invalid-config"));
      QVERIFY2(url.isEmpty(), qPrintable(e.message()));
    }
  }

  void apiRootAddresses_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("url");  // empty: refused
    QTest::newRow("published root") << "https://apis.example.com"
                                    << "https://apis.example.com/calendar/v3/calendars/c%40x/events";
    // A trailing slash on the root keeps its path segment, so the relative path is added after
    // /google/.
    QTest::newRow("root with a path") << "https://example.com/google/"
                                      << "https://example.com/google/calendar/v3/calendars/c%40x/events";
    QTest::newRow("loopback in the clear") << "http://127.0.0.1:9000"
                                           << "http://127.0.0.1:9000/calendar/v3/calendars/c%40x/events";
    // Plain http is accepted only toward loopback; a non-loopback http root, an empty root and
    // another scheme are all refused.
    QTest::newRow("other host in the clear") << "http://apis.example.com"
                                             << "";
    QTest::newRow("missing") << ""
                             << "";
    QTest::newRow("another scheme") << "ftp://apis.example.com"
                                    << "";
  }
  void apiRootAddresses() {
    QFETCH(QString, root);
    QFETCH(QString, url);
    DeploymentSettings settings;
    settings.googleApisRoot = root;
    try {
      // FullyEncoded keeps %40 escaped, so the compare sees the path exactly as passed.
      QCOMPARE(settings.googleApiUrl("calendar/v3/calendars/c%40x/events").toString(QUrl::FullyEncoded), url);
    } catch (const corvane::PlatformException& e) {
      QCOMPARE(e.code(), QStringLiteral("invalid-config"));
      QVERIFY2(url.isEmpty(), qPrintable(e.message()));
    }
  }

  // Only the secret and the token host are set, so the two remaining sign-in keys are reported, in
  // the order shown.
  void missingGoogleSettingsAreNamed() {
    DeploymentSettings s;
    s.oauthClientSecret = "secret";
    s.oauthTokenHost = "token.example.com";
    QCOMPARE(s.missingGoogleSignInSettings(), (QStringList{"oauthClientId", "oauthAuthorizationHost"}));
    QVERIFY(!s.hasGoogleSignIn());
  }

 private:
  // QVERIFY inside a helper returns only from write(); a failed open marks the test failed, but
  // the calling test carries on.
  void write(const QByteArray& json) {
    QFile file(_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
  }

  // Created once per test object, so every test shares one folder; init removes the file between
  // them.
  QTemporaryDir _dir;
  QString _path;
};

QTEST_GUILESS_MAIN(DeploymentSettingsTest)
#include "tst_deployment_settings.moc"
