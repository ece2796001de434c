// What the engine and home-screen tests share: a fresh preferences folder, the source catalogues, a
// fixed clock, the cloud plug-ins over a temporary embedded store, and the trace lines of the run.
#pragma once

#include "app_assets.h"
#include "seance_provider.h"

#include <corvane/date_time.h>
#include <corvane/preferences.h>

#include <cloud_fixture.h>

#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// What the tests look at inside the engine.
struct SeanceProviderTestAccess {
  static bool initialLoadFinished(const SeanceProvider& p) { return p._initialLoadFinished; }
  static bool timersRunning(const SeanceProvider& p) {
    return p._timer && p._timer->isActive() && p._autoSaveTimer && p._autoSaveTimer->isActive();
  }
  static void tick(SeanceProvider& p) { p._tick(); }
  static bool presetFromSource(const SeanceProvider& p) { return p._isPresetLoadedFromSource; }
  static const std::optional<OrderedMap<bool>>& storedStates(const SeanceProvider& p) {
    return p._rawMuscleGroupStatesFromDraft;
  }
};

namespace seance_test {

// Runs the task to its end in a nested event loop and gives its result, or throws what it threw.
template <class T = void>
T await(QCoro::Task<T> task) {
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
  auto runner = [&]() -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await task;
        result = true;
      } else {
        result = co_await task;
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  QCoro::Task<> running = runner();
  if (!done) loop.exec();
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// Waits for the engine's start-up load to end, with or without error.
inline void waitForStart(const SeanceProvider& provider) {
  if (!QTest::qWaitFor([&] { return SeanceProviderTestAccess::initialLoadFinished(provider); }, 10000))
    qFatal("the engine's start-up load never ended");
}

// A new engine after its start-up load, with the English catalogue unless told otherwise.
inline std::unique_ptr<SeanceProvider> startedProvider(bool withCatalogue = true) {
  auto provider = std::make_unique<SeanceProvider>();
  waitForStart(*provider);
  if (withCatalogue) await(provider->loadExercises("en"));
  return provider;
}

inline corvane::LocalDateTime at(int day, int h, int m = 0, int s = 0, int us = 0) {
  return *corvane::LocalDateTime::fromLocal(2024, 3, day, h, m, s, us);
}

// The debug console of the test, line by line.
class TraceLog {
 public:
  TraceLog() {
    lines().clear();
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
      lines() << line;
    });
  }
  // A failed test shows what the engine traced.
  ~TraceLog() {
    qInstallMessageHandler(previous_);
    if (QTest::currentTestFailed())
      for (const QString& line : lines()) fprintf(stderr, "  trace: %s\n", qPrintable(line));
  }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }
  static bool has(const QString& line) { return lines().contains(line); }
  static int count(const QString& line) { return lines().count(line); }
  static bool hasStartingWith(const QString& prefix) {
    return std::any_of(lines().begin(), lines().end(), [&](const QString& l) { return l.startsWith(prefix); });
  }
  static void clear() { lines().clear(); }

 private:
  QtMessageHandler previous_ = nullptr;
};

// One test's world. The clock stands at 5 March 2024 10:00 until a test moves it.
class Environment {
 public:
  Environment() {
    corvane::Preferences::setDirectory(preferences_.path());
    AppAssets::setRoot(SEANCE_ASSETS_DIR);
    corvane::Clock::setFixed(at(5, 10));
    cloud_.start();
  }
  ~Environment() { corvane::Clock::reset(); }

  corvane::Preferences& preferences() { return corvane::Preferences::instance(); }
  QString preferencesPath() const { return preferences_.path(); }
  cloud_test::CloudFixture& cloud() { return cloud_; }

  // Signs a new account in; its uid names the user's documents.
  QString signIn(const QString& email = "ana@example.com") { return cloud_.signUp(email).uid; }
  void signOut() { await(corvane::AuthClient::instance().signOut()); }

  corvane::DocumentSnapshot cloudDraft(const QString& uid) {
    return await(corvane::DocumentStore::instance().doc("users/" + uid + "/drafts/current_draft").get());
  }
  void setCloudDraft(const QString& uid, const corvane::ValueMap& draft) {
    await(corvane::DocumentStore::instance().doc("users/" + uid + "/drafts/current_draft").set(draft));
  }
  std::optional<QString> localDraft() { return preferences().getString("draft_seance"); }

 private:
  QTemporaryDir preferences_;
  cloud_test::CloudFixture cloud_;
  TraceLog trace_;
};

}  // namespace seance_test
