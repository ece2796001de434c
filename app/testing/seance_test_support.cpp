/*
 * Builds the shared test world on a fixed clock. Environment sets the assets root, fixes the clock
 * and starts the cloud fixture. TraceLog captures every message for the life of a test. FakeTimers
 * swaps the engine's timer source, so advance() drives the auto-save on that clock. SignedInWorld
 * signs an account in, routes to "/home" and can start the scope's engine.
 */
#include "seance_test_support.h"

#include "built_assets.h"

#include <algorithm>

namespace seance_test {

corvane::LocalDateTime at(int day, int h, int m, int s, int us) {
  return *corvane::LocalDateTime::fromLocal(2024, 3, day, h, m, s, us);
}

TraceLog::TraceLog() {
  lines().clear();
  // qInstallMessageHandler takes a plain function, so the lambda cannot capture anything; it
  // appends to the function-local static list instead.
  _previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { lines() << line; });
}

TraceLog::~TraceLog() {
  qInstallMessageHandler(_previous);
  if (QTest::currentTestFailed())
    for (const QString& line : lines()) fprintf(stderr, "  trace: %s\n", qPrintable(line));
}

QStringList& TraceLog::lines() {
  static QStringList l;
  return l;
}

bool TraceLog::hasStartingWith(const QString& prefix) {
  return std::any_of(lines().begin(), lines().end(), [&](const QString& l) { return l.startsWith(prefix); });
}

FakeTimers::FakeTimers()
    : _previous(SeanceProviderTestAccess::exchangeTimerSource(
          [this](QObject* owner, std::chrono::milliseconds interval, std::function<void()> fire) {
            // Started, so that the engine sees it running, but it calls nothing: advance() fires.
            auto* timer = new QTimer(owner);
            timer->setInterval(interval);
            timer->start();
            _timers.push_back(
                {timer, interval, corvane::Clock::now().addMicros(corvane::Micros(interval).count()), std::move(fire)});
            return timer;
          })) {}

FakeTimers::~FakeTimers() { SeanceProviderTestAccess::exchangeTimerSource(std::move(_previous)); }

void FakeTimers::advance(corvane::Micros by) {
  const corvane::LocalDateTime end = corvane::Clock::now().addMicros(by.count());
  for (;;) {
    Timer* next = nullptr;
    for (Timer& t : _timers)
      if (t.timer && t.timer->isActive() && t.due <= end && (!next || t.due < next->due)) next = &t;
    if (!next) break;
    corvane::Clock::advance(next->due - corvane::Clock::now());
    // The timer is rescheduled before it fires. With a 1 s interval, advance(2.5 s) fires at +1 s
    // and +2 s and leaves the clock at +2.5 s.
    next->due = next->due.addMicros(next->interval.count());
    const std::function<void()> fire = next->fire;  // a timer started by fire() may move the list
    fire();
  }
  corvane::Clock::advance(end - corvane::Clock::now());
}

Environment::Environment() {
  AppAssets::setRoot(builtAssetsDir());
  corvane::Clock::setFixed(at(5, 10));
  _cloud.start();
}

Environment::~Environment() { corvane::Clock::reset(); }

QString Environment::signIn(const QString& email) { return _cloud.signUp(email).uid; }

void Environment::signOut() { await(corvane::AuthClient::instance().signOut()); }

corvane::DocumentSnapshot Environment::cloudDraft(const QString& uid) {
  return await(corvane::DocumentStore::instance().doc("users/" + uid + "/drafts/current_draft").get());
}

void Environment::setCloudDraft(const QString& uid, const corvane::ValueMap& draft) {
  await(corvane::DocumentStore::instance().doc("users/" + uid + "/drafts/current_draft").set(draft));
}

std::optional<QString> Environment::localDraft() { return preferences().getString("draft_seance"); }

// uid's initialiser uses env, which is declared earlier and so is constructed first.
SignedInWorld::SignedInWorld(Engine engine) : uid(env.signIn()) {
  AppRouter::setSignedInUser(corvane::AuthClient::instance().currentUser());
  AppRouter::router()->go("/home");
  if (AppRouter::router()->location() != "/home") qFatal("the router did not follow the sign-in");
  // NotYet returns before the lookup, so no engine exists until a screen asks for one.
  if (engine == Engine::NotYet) return;
  seance = scope.lookup<SeanceProvider>();
  waitForStart(*seance);
}

}  // namespace seance_test
