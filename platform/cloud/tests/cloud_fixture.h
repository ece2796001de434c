// A test engine with the three cloud plug-ins registered, over a fresh data folder and deployment
// settings of its own: the clients talk to the real plug-ins and the real SQLite database.
#pragma once

#include <corvane/auth_client.h>
#include <corvane/cloud_app.h>
#include <corvane/corvane_desktop.h>
#include <corvane/document_store.h>
#include <corvane/messenger.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <qcorotask.h>

#include <memory>

extern "C" {
void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
}

namespace cloud_test {

inline constexpr const char* kClientId = "test-client.apps.example.com";

// Runs the event loop until the task ends; gives its result or rethrows its exception (QCoro::waitFor
// never returns from a task that throws).
template <typename T>
T await(QCoro::Task<T> task) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
  auto run = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        result = true;
      } else {
        result = co_await std::move(task);
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  QCoro::Task<> running = run();
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// The code of the PlatformException the task fails with, or "" when it succeeds.
template <typename T>
QString failureCode(QCoro::Task<T> task) {
  try {
    await(std::move(task));
  } catch (const corvane::PlatformException& e) {
    return e.code();
  }
  return {};
}

// An engine (never shown) whose messenger carries the plug-ins' channels.
class TestEngine {
 public:
  TestEngine() {
    CorvaneDesktopEngineProperties properties{};
    properties.assets_path = "data/corvane_assets";
    properties.icu_data_path = "data/icudtl.dat";
    properties.aot_library_path = CORVANE_TEST_APP;
    engine_ = CorvaneDesktopEngineCreate(&properties);
    if (!engine_) qFatal("the test engine cannot be created from %s", CORVANE_TEST_APP);
    CloudFirestorePluginCApiRegisterWithRegistrar(registrar("CloudFirestorePluginCApi"));
    FirebaseAuthPluginCApiRegisterWithRegistrar(registrar("FirebaseAuthPluginCApi"));
    FirebaseCorePluginCApiRegisterWithRegistrar(registrar("FirebaseCorePluginCApi"));
    corvane::setMessenger(CorvaneDesktopEngineGetMessenger(engine_));
  }
  ~TestEngine() { CorvaneDesktopEngineDestroy(engine_); }
  CorvaneDesktopPluginRegistrarRef registrar(const char* name) {
    return CorvaneDesktopEngineGetPluginRegistrar(engine_, name);
  }

 private:
  CorvaneDesktopEngineRef engine_ = nullptr;
};

// A data folder and a configuration file of the test's own, and an engine started over them.
class CloudFixture {
 public:
  CloudFixture() {
    qputenv("XDG_DATA_HOME", QDir(home_.path()).filePath("data").toUtf8());
    qputenv("VORBEL_CONFIG", QDir(home_.path()).filePath("config.json").toUtf8());
    writeConfig(QByteArray("{\"oauthClientId\": \"") + kClientId + "\"}");
  }

  // Replaces the deployment settings; they are read when the app is next started.
  void writeConfig(const QByteArray& json) {
    QFile file(qEnvironmentVariable("VORBEL_CONFIG"));
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) qFatal("cannot write the test config");
  }

  // The folder the backend keeps its database and outbox in.
  QString dataDir() const;
  QString databasePath() const { return QDir(dataDir()).filePath("cloud.sqlite"); }

  // Starts (or restarts: the old engine and backend go away first) and initialises the cloud app.
  void start() {
    engine_.reset();
    engine_ = std::make_unique<TestEngine>();
    await(corvane::CloudApp::initializeApp({}));
  }
  void stop() { engine_.reset(); }

  corvane::User signUp(const QString& email, const QString& password = "secret1") {
    return await(corvane::AuthClient::instance().createUserWithEmailAndPassword(email, password));
  }

  // Runs one statement on the database file beside the backend, as an administrator would.
  void sql(const QString& statement, const QVariantList& params = {});

 private:
  QTemporaryDir home_;
  std::unique_ptr<TestEngine> engine_;
};

}  // namespace cloud_test
