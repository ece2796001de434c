// What the engine and home-screen tests share: a fresh preferences folder, the source catalogues, a
// fixed clock, the cloud plug-ins over a temporary embedded store, and the trace lines of the run.
#pragma once

#include "app_assets.h"
#include "preferences_folder.h"
#include "seance_provider.h"
#include "seance_test_access.h"

#include <corvane/date_time.h>
#include <corvane/preferences.h>

#include <cloud_fixture.h>

#include <QStringList>
#include <QTest>

#include <qcorotask.h>

#include <memory>
#include <optional>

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

}  // namespace seance_test
