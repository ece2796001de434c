// What the engine and home-screen tests share: a fresh preferences folder, the source catalogues, a
// fixed clock, the cloud plug-ins over a temporary embedded store, the trace lines of the run, the engine's
// timers on that clock, and the world of a screen test: signed in, at "/home", with the scope's engine.
#pragma once

#include "app_assets.h"
#include "holder_scope.h"
#include "preferences_folder.h"
#include "router.h"
#include "seance_provider.h"
#include "seance_test_access.h"

#include <corvane/date_time.h>
#include <corvane/preferences.h>

#include <cloud_fixture.h>

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace seance_test {

corvane::LocalDateTime at(int day, int h, int m = 0, int s = 0, int us = 0);

// The debug console of the test, line by line.
class TraceLog {
 public:
  TraceLog();
  // A failed test shows what the engine traced.
  ~TraceLog();
  static QStringList& lines();
  static bool has(const QString& line) { return lines().contains(line); }
  static int count(const QString& line) { return lines().count(line); }
  static bool hasStartingWith(const QString& prefix);
  static void clear() { lines().clear(); }

 private:
  QtMessageHandler _previous = nullptr;
};

// The timers of the engines made while it exists, on the test's fixed clock: advance() moves the clock
// and fires each timer whose time has come, earliest first, so that a test sees the auto-save without
// waiting five minutes.
class FakeTimers {
 public:
  FakeTimers();
  ~FakeTimers();
  FakeTimers(const FakeTimers&) = delete;
  FakeTimers& operator=(const FakeTimers&) = delete;

  void advance(corvane::Micros by);

 private:
  struct Timer {
    QPointer<QTimer> timer;  // gone with its engine
    corvane::Micros interval;
    corvane::LocalDateTime due;
    std::function<void()> fire;
  };
  std::vector<Timer> _timers;
  TimerSource _previous;
};

// One test's world. The clock stands at 5 March 2024 10:00 until a test moves it.
class Environment {
 public:
  Environment();
  ~Environment();

  corvane::Preferences& preferences() { return corvane::Preferences::instance(); }
  QString preferencesPath() const { return _preferences.path(); }
  cloud_test::CloudFixture& cloud() { return _cloud; }

  // Signs a new account in; its uid names the user's documents.
  QString signIn(const QString& email = "ana@example.com");
  void signOut();

  corvane::DocumentSnapshot cloudDraft(const QString& uid);
  void setCloudDraft(const QString& uid, const corvane::ValueMap& draft);
  std::optional<QString> localDraft();

 private:
  PreferencesFolder _preferences;
  cloud_test::CloudFixture _cloud;
  TraceLog _trace;
};

// A screen's world: a holder scope over the Environment, a new account signed in, the application's router
// following it at "/home", and the scope's engine after its start-up load (which reads that user's draft);
// or no engine yet (NotYet), as after a program's start, until a screen looks it up.
class SignedInWorld {
 public:
  enum class Engine { Started, NotYet };
  explicit SignedInWorld(Engine engine = Engine::Started);

  Environment env;
  HolderScope scope;
  const QString uid;
  SeanceProvider* seance = nullptr;
};

}  // namespace seance_test
