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
    qputenv("XDG_CONFIG_HOME", QDir(home_.path()).filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home_.path()).filePath("data").toUtf8());
    engine_ = startEngine();
  }
  void cleanup() { engine_.reset(); }

  void secretsRoundTripThroughTheKeyring() {
    if (withoutService) QSKIP("runs with a secret service");
    const QString key = "test-key-" + QString::number(QCoreApplication::applicationPid());
    await(storage_.write(key, "first"));
    await(storage_.write(key, "second é"));
    QCOMPARE(await(storage_.read(key)), std::optional<QString>("second é"));

    engine_ = startEngine();  // kept by the secret service, not by the plug-in
    QCOMPARE(await(storage_.read(key)), std::optional<QString>("second é"));
    await(storage_.remove(key));
    QCOMPARE(await(storage_.read(key)), std::nullopt);
    await(storage_.remove(key));  // removing a missing secret is no error
  }

  void withoutASecretServiceEveryOperationFails() {
    if (!withoutService) QSKIP("runs with --without-service");
    QCOMPARE(failureCode(storage_.write("google_access_token", "token")), QStringLiteral("no-secret-service"));
    QCOMPARE(failureCode(storage_.read("google_access_token")), QStringLiteral("no-secret-service"));
    QCOMPARE(failureCode(storage_.remove("google_access_token")), QStringLiteral("no-secret-service"));
    QCOMPARE(filesUnder(home_.path()), QStringList());  // no fallback file in the clear
  }

  void emptyKeysAreRefused() { QCOMPARE(failureCode(storage_.write("", "x")), QStringLiteral("invalid-argument")); }

 private:
  QTemporaryDir home_;
  std::unique_ptr<corvane::testing::PluginTestEngine> engine_;
  SecureStorage storage_;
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
