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

inline corvane::LocalDateTime at(int day, int h, int m = 0, int s = 0, int us = 0) {
  return *corvane::LocalDateTime::fromLocal(2024, 3, day, h, m, s, us);
}

// The debug console of the test, line by line.
class TraceLog {
 public:
  TraceLog() {
    lines().clear();
    previous_ =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { lines() << line; });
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

// The timers of the engines made while it exists, on the test's fixed clock: advance() moves the clock
// and fires each timer whose time has come, earliest first, so that a test sees the auto-save without
// waiting five minutes.
class FakeTimers {
 public:
  FakeTimers()
      : previous_(SeanceProviderTestAccess::exchangeTimerSource(
            [this](QObject* owner, std::chrono::milliseconds interval, std::function<void()> fire) {
              // Started, so that the engine sees it running, but it calls nothing: advance() fires.
              auto* timer = new QTimer(owner);
              timer->setInterval(interval);
              timer->start();
              timers_.push_back({timer, interval, corvane::Clock::now().addMicros(corvane::Micros(interval).count()),
                                 std::move(fire)});
              return timer;
            })) {}
  ~FakeTimers() { SeanceProviderTestAccess::exchangeTimerSource(std::move(previous_)); }
  FakeTimers(const FakeTimers&) = delete;
  FakeTimers& operator=(const FakeTimers&) = delete;

  void advance(corvane::Micros by) {
    const corvane::LocalDateTime end = corvane::Clock::now().addMicros(by.count());
    for (;;) {
      Timer* next = nullptr;
      for (Timer& t : timers_)
        if (t.timer && t.timer->isActive() && t.due <= end && (!next || t.due < next->due)) next = &t;
      if (!next) break;
      corvane::Clock::advance(next->due - corvane::Clock::now());
      next->due = next->due.addMicros(next->interval.count());
      const std::function<void()> fire = next->fire;  // a timer started by fire() may move the list
      fire();
    }
    corvane::Clock::advance(end - corvane::Clock::now());
  }

 private:
  struct Timer {
    QPointer<QTimer> timer;  // gone with its engine
    corvane::Micros interval;
    corvane::LocalDateTime due;
    std::function<void()> fire;
  };
  std::vector<Timer> timers_;
  TimerSource previous_;
};

// One test's world. The clock stands at 5 March 2024 10:00 until a test moves it.
class Environment {
 public:
  Environment() {
    AppAssets::setRoot(VORBEL_ASSETS_DIR);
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
  PreferencesFolder preferences_;
  cloud_test::CloudFixture cloud_;
  TraceLog trace_;
};

// A screen's world: a holder scope over the Environment, a new account signed in, the application's router
// following it at "/home", and the scope's engine after its start-up load (which reads that user's draft).
class SignedInWorld {
 public:
  SignedInWorld() : uid(env.signIn()) {
    AppRouter::setSignedInUser(corvane::AuthClient::instance().currentUser());
    AppRouter::router()->go("/home");
    if (AppRouter::router()->location() != "/home") qFatal("the router did not follow the sign-in");
    seance = scope.lookup<SeanceProvider>();
    waitForStart(*seance);
  }

  Environment env;
  HolderScope scope;
  const QString uid;
  SeanceProvider* seance = nullptr;
};

}  // namespace seance_test
