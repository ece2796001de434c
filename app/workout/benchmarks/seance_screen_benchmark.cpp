// Prints what the workout screen costs the interface thread with a workout of 30 exercises of 10 sets on
// screen (the real root and shell under X, signed in over the embedded store):
//  - a burst of 50 keystrokes typed into the notes, one every 30 ms: each keystroke's own time (its draft
//    save's local write included), the longest that a 1 ms heartbeat timer waited meanwhile, and how long
//    until the last keystroke's draft reached the cloud store;
//  - one notification of the phase ticker (the 1-second rebuild while a phase runs): the engine's tick with
//    every binding it moves, then the events it posts (polish, layout), median and worst of 200 ticks;
//    beside it, the same with an empty workout.
// Build it with optimisation (Release) for figures worth comparing.
#include "qml_engine_setup.h"
#include "router.h"
#include "seance_page.h"
#include "seance_test_support.h"
#include "theme_provider.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

#include "qml_find.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace seance_test;

namespace {

struct Figures {
  double median = 0, p95 = 0, worst = 0;
};

Figures of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

void fill(SeanceProvider& seance, int exercises, int sets) {
  for (int e = 0; e < exercises; ++e) {
    Exercise exercise{QStringLiteral("2024-03-05 10:%1:00.000000").arg(e, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Exercise %1").arg(e),
                      {}};
    for (int s = 0; s < sets; ++s) exercise.sets.push_back(ExerciseSet{10, 20.0 + s, false, std::nullopt, 8, false});
    await(seance.addExercise(exercise));
  }
}

// The notification with the bindings it moves, then the events it leaves (polish, layout and, with
// software rendering under Xvfb, the frame drawn on this thread).
std::pair<Figures, Figures> tickerCost(SeanceProvider& seance) {
  std::vector<double> notification, after;
  for (int i = 0; i < 200; ++i) {
    corvane::Clock::advance(std::chrono::seconds(1));
    QElapsedTimer timer;
    timer.start();
    SeanceProviderTestAccess::tick(seance);
    notification.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    QTest::qWait(20);  // a frame's worth of the event loop, measured without the idle waits below
    after.push_back(timer.nsecsElapsed() / 1e6 - 20);
  }
  return {of(notification), of(after)};
}

}  // namespace

int main(int argc, char** argv) {
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QGuiApplication app(argc, argv);
  AppLocalizations::load(nullptr, QLocale("en"));
  Environment env;  // keeps the engine's traces to itself
  QQuickView view;
  auto* scope = new HolderScope();
  scope->setParent(&view);
  env.signIn("bench@example.com");
  AppRouter::setSignedInUser(corvane::AuthClient::instance().currentUser());
  SeanceProvider& seance = *scope->lookup<SeanceProvider>();
  waitForStart(seance);

  prepareQmlEngine(*view.engine());
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(720, 1100);
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) qFatal("the window never showed");
  AppRouter::router()->go("/home");
  AppRouter::router()->go("/seance");
  SeancePageState* state = nullptr;
  const bool opened = QTest::qWaitFor([&] {
    QObject* page =
        findObject(view.contentItem(), [](QObject* o) { return o->property("state").value<SeancePageState*>(); });
    state = page ? page->property("state").value<SeancePageState*>() : nullptr;
    return state && !state->isLoading();
  });
  if (!opened) qFatal("the workout screen never opened");

  await(seance.startPhase(1));
  QTest::qWait(200);
  const auto [empty, emptyAfter] = tickerCost(seance);
  fill(seance, 30, 10);
  QTest::qWait(500);
  const auto [full, fullAfter] = tickerCost(seance);

  // The burst: keystrokes posted by a timer, a heartbeat measuring how late the loop runs it.
  auto* notes = qobject_cast<QQuickItem*>(findNamed(view.contentItem(), "notesField"));
  notes->forceActiveFocus();
  std::vector<double> keystrokes;
  std::vector<double> gaps;
  QElapsedTimer sinceBeat;
  sinceBeat.start();
  QTimer heartbeat;
  heartbeat.setInterval(1);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    gaps.push_back(sinceBeat.nsecsElapsed() / 1e6);
    sinceBeat.restart();
  });
  TraceLog::clear();
  QTimer typist;
  typist.setInterval(30);
  QObject::connect(&typist, &QTimer::timeout, [&] {
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&view, Qt::Key_A);
    keystrokes.push_back(timer.nsecsElapsed() / 1e6);
    if (keystrokes.size() == 50) typist.stop();
  });
  heartbeat.start();
  typist.start();
  QElapsedTimer burst;
  burst.start();
  if (!QTest::qWaitFor([&] { return keystrokes.size() == 50; }, 30000)) qFatal("the burst never ended");
  const double typed = burst.nsecsElapsed() / 1e6;
  // The last save holds the last keystroke.
  const bool saved = QTest::qWaitFor([&] { return env.localDraft().value_or("").contains(QString(50, 'a')); }, 60000);
  if (!saved) qFatal("the last keystroke never reached the draft");
  const double allSaved = burst.nsecsElapsed() / 1e6;
  QTest::qWait(1000);  // the last cloud write
  heartbeat.stop();
  const Figures key = of(keystrokes);
  const Figures gap = of(gaps);
  const int burstSaves = static_cast<int>(TraceLog::count("Draft saved to Firestore."));

  // What one draft save holds the interface thread for: its part before its first wait (the local
  // preference write included), beside the whole awaited save.
  std::vector<double> syncPart, whole;
  for (int i = 0; i < 30; ++i) {
    QElapsedTimer timer;
    timer.start();
    QCoro::Task<> save = seance.saveDraftToAllStorages();
    syncPart.push_back(timer.nsecsElapsed() / 1e6);
    await(std::move(save));
    whole.push_back(timer.nsecsElapsed() / 1e6);
  }
  const Figures saveSync = of(syncPart), saveWhole = of(whole);

  std::printf("Workout screen, 30 exercises x 10 sets on screen (median / 95th percentile / worst)\n");
  std::printf(
      "  one ticker notification with its bindings: %.3f / %.3f / %.3f ms (empty workout: %.3f / %.3f / %.3f)\n",
      full.median, full.p95, full.worst, empty.median, empty.p95, empty.worst);
  std::printf(
      "    the events after it within 20 ms (polish, layout, the frame drawn in software): %.3f / %.3f / %.3f ms "
      "(empty workout: %.3f / %.3f / %.3f)\n",
      fullAfter.median, fullAfter.p95, fullAfter.worst, emptyAfter.median, emptyAfter.p95, emptyAfter.worst);
  std::printf("  50 keystrokes in the notes, one per 30 ms, each with the events it runs: %.3f / %.3f / %.3f ms\n",
              key.median, key.p95, key.worst);
  std::printf("    1 ms heartbeat meanwhile, gap between beats: %.3f / %.3f / %.3f ms\n", gap.median, gap.p95,
              gap.worst);
  std::printf("    typed in %.0f ms; %d draft saves; the last keystroke in the local draft after %.0f ms\n", typed,
              burstSaves, allSaved);
  std::printf(
      "  one draft save: interface thread until its first wait %.3f / %.3f / %.3f ms; awaited whole "
      "%.3f / %.3f / %.3f ms\n",
      saveSync.median, saveSync.p95, saveSync.worst, saveWhole.median, saveWhole.p95, saveWhole.worst);
  return 0;
}
