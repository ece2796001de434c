// Reading the deployment settings from their JSON file.
#include <corvane/deployment_settings.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using corvane::DeploymentSettings;

class DeploymentSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    path_ = QDir(dir_.path()).filePath("settings.json");
    QFile::remove(path_);
    qputenv("VORBEL_CONFIG", path_.toUtf8());
  }

  void theFileComesFromTheEnvironmentOrTheConfigFolder() {
    QCOMPARE(DeploymentSettings::filePath(), path_);
    qunsetenv("VORBEL_CONFIG");
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    QCOMPARE(DeploymentSettings::filePath(),
             QDir(dir_.path()).filePath(QCoreApplication::applicationName() + "/config.json"));
  }

  void noFileMeansTheEmbeddedStoreAndNoGoogle() {
    const DeploymentSettings s = DeploymentSettings::load();
    QVERIFY(s.cloud.isEmbedded());
    QVERIFY(!s.hasGoogleSignIn());
  }

  void readsEveryKey() {
    write(
        "{\"apiKey\": \"k\", \"appId\": \"a\", \"messagingSenderId\": \"m\", \"projectId\": \"p\","
        " \"authDomain\": \"d\", \"storageBucket\": \"b\", \"oauthClientId\": \"id\","
        " \"oauthClientSecret\": \"secret\", \"oauthAuthorizationHost\": \"accounts.example.com\","
        " \"oauthTokenHost\": \"token.example.com\", \"googleApisRoot\": \"https://apis.example.com\","
        " \"calendarId\": \"cal\", \"adminEmail\": \"admin@example.com\", \"adminUid\": \"u1\","
        " \"websiteUrl\": \"https://example.com\", \"unknown\": \"ignored\"}");
    const DeploymentSettings s = DeploymentSettings::load();
    QCOMPARE(s.cloud, (corvane::CloudOptions{"k", "a", "m", "p", "d", "b"}));
    QVERIFY(!s.cloud.isEmbedded());
    QVERIFY(s.hasGoogleSignIn());
    QCOMPARE(s.oauthTokenHost, QStringLiteral("token.example.com"));
    QCOMPARE(s.googleApisRoot, QStringLiteral("https://apis.example.com"));
    QCOMPARE(s.calendarId, QStringLiteral("cal"));
    QCOMPARE(s.adminEmail, QStringLiteral("admin@example.com"));
    QCOMPARE(s.adminUid, QStringLiteral("u1"));
    QCOMPARE(s.websiteUrl, QStringLiteral("https://example.com"));
    QCOMPARE(corvane::CloudOptions::fromValue(s.cloud.toValue()), s.cloud);
  }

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
      DeploymentSettings::load();
      QFAIL("a bad file was accepted");
    } catch (const corvane::PlatformException& e) {
      QCOMPARE(e.code(), QStringLiteral("invalid-config"));
      QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
    }
    QFile file(path_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), json);
  }

 private:
  void write(const QByteArray& json) {
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
  }

  QTemporaryDir dir_;
  QString path_;
};

QTEST_GUILESS_MAIN(DeploymentSettingsTest)
#include "tst_deployment_settings.moc"
