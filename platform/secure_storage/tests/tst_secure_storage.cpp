// Secrets through the client, the plug-in and the desktop's secret service. Run inside a D-Bus session
// with gnome-keyring unlocked (its CTest command starts one); "--without-service" runs the checks for a
// desktop that has no secret service.
#include "plugin_test_engine.h"

#include <corvane/secure_storage.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

extern "C" void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);

using corvane::SecureStorage;
using corvane::testing::await;
using corvane::testing::failureCode;

namespace {

bool withoutService = false;

std::unique_ptr<corvane::testing::PluginTestEngine> startEngine() {
  return std::make_unique<corvane::testing::PluginTestEngine>(
      std::vector<std::pair<const char*, corvane::testing::RegisterPlugin>>{
          {"SecureStoragePlugin", SecureStoragePluginRegisterWithRegistrar}});
}

QStringList filesUnder(const QString& dir) {
  QStringList files;
  for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
  return files;
}

}  // namespace

class SecureStorageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Whatever QtKeychain might write in the clear would land under these folders.
    qputenv("XDG_CONFIG_HOME", QDir(_home.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(_home.path()).filePath("data").toUtf8());
    _engine = startEngine();
  }
  void cleanup() { _engine.reset(); }

  void secretsRoundTripThroughTheKeyring() {
    if (withoutService) QSKIP("runs with a secret service");
    const QString key = "test-key-" + QString::number(QCoreApplication::applicationPid());
    await(_storage.write(key, "first"));
    await(_storage.write(key, "second é"));
    QCOMPARE(await(_storage.read(key)), std::optional<QString>("second é"));

    _engine = startEngine();  // kept by the secret service, not by the plug-in
    QCOMPARE(await(_storage.read(key)), std::optional<QString>("second é"));
    await(_storage.remove(key));
    QCOMPARE(await(_storage.read(key)), std::nullopt);
    await(_storage.remove(key));  // removing a missing secret is no error
  }

  void withoutASecretServiceEveryOperationFails() {
    if (!withoutService) QSKIP("runs with --without-service");
    QCOMPARE(failureCode(_storage.write("google_access_token", "token")), QStringLiteral("no-secret-service"));
    QCOMPARE(failureCode(_storage.read("google_access_token")), QStringLiteral("no-secret-service"));
    QCOMPARE(failureCode(_storage.remove("google_access_token")), QStringLiteral("no-secret-service"));
    QCOMPARE(filesUnder(_home.path()), QStringList());  // no fallback file in the clear
  }

  void emptyKeysAreRefused() { QCOMPARE(failureCode(_storage.write("", "x")), QStringLiteral("invalid-argument")); }

 private:
  QTemporaryDir _home;
  std::unique_ptr<corvane::testing::PluginTestEngine> _engine;
  SecureStorage _storage;
};

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  if (auto it = std::find(args.begin(), args.end(), std::string_view("--without-service")); it != args.end()) {
    withoutService = true;
    args.erase(it);
  }
  QGuiApplication app(argc, argv);
  SecureStorageTest test;
  return QTest::qExec(&test, int(args.size()), args.data());
}

#include "tst_secure_storage.moc"
