// Prints what the workout screen costs (the real root and shell under X, signed in over the embedded store):
//  - the process's resident memory with the screen showing 0, 10 and 30 exercises of 10 sets, once their
//    frames are drawn;
//  - one notification of the phase ticker (the 1-second rebuild while a phase runs), median, 95th
//    percentile and worst of 200 ticks, with 30 exercises and with none: the engine's tick with every
//    binding it moves; the latency from the tick to its frame on screen (polish, layout, the frame drawn in
//    software); and the worst gap of a 1 ms heartbeat timer while the ticks run, the longest the interface
//    thread was held;
//  - a burst of 50 keystrokes typed into the notes, one every 30 ms: each keystroke's own time (its draft
//    save's local write included), the gaps of the 1 ms heartbeat until the last keystroke is in the local
//    draft, and how long until the cloud draft holds it;
//  - one draft save's part on the interface thread beside the whole awaited save.
// Every wait runs the event loop, which sleeps only until its next timer: QTest::qWait and qWaitFor sleep
// 10 ms between their rounds, which a heartbeat would report as a stall. Build it with optimisation
// (Release) for figures worth comparing.
#include "bench_timing.h"
#include "qml_engine_setup.h"
#include "router.h"
#include "seance_page.h"
#include "seance_test_support.h"
#include "theme_provider.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

#include "qml_find.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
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

// Runs the event loop until `done` holds, asking it every `everyMs` from a timer of the loop itself.
bool runUntil(const std::function<bool()>& done, int timeoutMs, int everyMs = 1) {
  if (done()) return true;
  QEventLoop loop;
  QTimer check;
  check.setTimerType(Qt::PreciseTimer);
  check.setInterval(everyMs);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.exit(0);
  });
  QTimer::singleShot(timeoutMs, &loop, [&] { loop.exit(1); });
  check.start();
  return loop.exec() == 0;
}

// The frames the window has put on screen, counted where the scene graph swaps them (its render thread,
// when it has one), with the time of the last.
struct FrameClock {
  explicit FrameClock(QQuickWindow& window) {
    clock.start();
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [this] {
          lastSwapNs.store(clock.nsecsElapsed());
          frames.fetch_add(1);
        },
        Qt::DirectConnection);
  }
  // Until the window has drawn what changed and then stayed still for 50 ms.
  void settle() {
    int seen = frames.load();
    QElapsedTimer still;
    still.start();
    runUntil(
        [&] {
          if (frames.load() != seen) {
            seen = frames.load();
            still.restart();
          }
          return still.elapsed() >= 50;
        },
        5000);
  }
  QElapsedTimer clock;
  std::atomic<int> frames{0};
  std::atomic<qint64> lastSwapNs{0};
};

double residentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return 0;
}

void fill(SeanceProvider& seance, int from, int to, int sets) {
  for (int e = from; e < to; ++e) {
    Exercise exercise{QStringLiteral("2024-03-05 10:%1:00.000000").arg(e, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Exercise %1").arg(e),
                      {}};
    for (int s = 0; s < sets; ++s) exercise.sets.push_back(ExerciseSet{10, 20.0 + s, false, std::nullopt, 8, false});
    await(seance.addExercise(exercise));
  }
}

struct TickerCost {
  Figures notification, toFrame, heartbeat;
};

// Each tick: the notification with the bindings it moves, then the loop runs until the frame showing it is
// on screen; the window is left still before the next.
TickerCost tickerCost(SeanceProvider& seance, FrameClock& frames) {
  std::vector<double> notification, toFrame, worstGaps;
  bench::Heartbeat heartbeat;
  for (int i = 0; i < 200; ++i) {
    frames.settle();
    corvane::Clock::advance(std::chrono::seconds(1));
    const int before = frames.frames.load();
    heartbeat.start();
    const qint64 start = frames.clock.nsecsElapsed();
    SeanceProviderTestAccess::tick(seance);
    notification.push_back((frames.clock.nsecsElapsed() - start) / 1e6);
    if (!runUntil([&] { return frames.frames.load() > before; }, 5000)) qFatal("a tick drew no frame");
    toFrame.push_back((frames.lastSwapNs.load() - start) / 1e6);
    // A beat or two more, so that the gap spanning the frame has ended.
    runUntil([&] { return frames.clock.nsecsElapsed() - frames.lastSwapNs.load() >= 2'000'000; }, 1000);
    worstGaps.push_back(heartbeat.stop());
  }
  return {of(notification), of(toFrame), of(worstGaps)};
}

void printFigures(const char* what, const Figures& f, const Figures& empty) {
  std::printf("%s: %.3f / %.3f / %.3f ms (empty workout: %.3f / %.3f / %.3f)\n", what, f.median, f.p95, f.worst,
              empty.median, empty.p95, empty.worst);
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
  const QString uid = env.signIn("bench@example.com");
  AppRouter::setSignedInUser(corvane::AuthClient::instance().currentUser());
  SeanceProvider& seance = *scope->lookup<SeanceProvider>();
  waitForStart(seance);

  prepareQmlEngine(*view.engine());
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(720, 1100);
  FrameClock frames(view);
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) qFatal("the window never showed");
  AppRouter::router()->go("/home");
  AppRouter::router()->go("/seance");
  SeancePageState* state = nullptr;
  const bool opened = runUntil(
      [&] {
        QObject* page =
            findObject(view.contentItem(), [](QObject* o) { return o->property("state").value<SeancePageState*>(); });
        state = page ? page->property("state").value<SeancePageState*>() : nullptr;
        return state && !state->isLoading();
      },
      30000, 10);
  if (!opened) qFatal("the workout screen never opened");

  await(seance.startPhase(1));
  frames.settle();
  const double rssEmpty = residentMegabytes();
  const TickerCost empty = tickerCost(seance, frames);
  fill(seance, 0, 10, 10);
  frames.settle();
  const double rssTen = residentMegabytes();
  fill(seance, 10, 30, 10);
  frames.settle();
  const double rssThirty = residentMegabytes();
  const TickerCost full = tickerCost(seance, frames);

  // The burst: keystrokes posted by a timer, the heartbeat measuring how late the loop runs it.
  auto* notes = qobject_cast<QQuickItem*>(findNamed(view.contentItem(), "notesField"));
  notes->forceActiveFocus();
  std::vector<double> keystrokes;
  bench::Heartbeat heartbeat;
  TraceLog::clear();
  QTimer typist;
  typist.setTimerType(Qt::PreciseTimer);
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
  if (!runUntil([&] { return keystrokes.size() == 50; }, 30000)) qFatal("the burst never ended");
  const double typed = burst.nsecsElapsed() / 1e6;
  const QString allTyped(50, 'a');
  // The last save holds the last keystroke.
  const bool saved = runUntil([&] { return env.localDraft().value_or("").contains(allTyped); }, 60000, 5);
  if (!saved) qFatal("the last keystroke never reached the draft");
  const double allSaved = burst.nsecsElapsed() / 1e6;
  heartbeat.stop();
  const Figures gap = of(heartbeat.gaps());
  const bool inCloud =
      runUntil([&] { return env.cloudDraft(uid).data.value("notes").toDisplayString().contains(allTyped); }, 60000, 20);
  if (!inCloud) qFatal("the last keystroke never reached the cloud draft");
  const double cloudSaved = burst.nsecsElapsed() / 1e6;
  const Figures key = of(keystrokes);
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

  std::printf("Workout screen, 720 x 1100 (median / 95th percentile / worst)\n");
  std::printf(
      "  resident memory: %.1f MB empty, %.1f MB with 10 exercises x 10 sets, %.1f MB with 30 "
      "(30 against empty: %.2fx, held to at most 1.30x)\n",
      rssEmpty, rssTen, rssThirty, rssThirty / rssEmpty);
  std::printf("  with 30 exercises x 10 sets on screen:\n");
  printFigures("  one ticker notification with its bindings", full.notification, empty.notification);
  printFigures("    from the notification to its frame on screen (polish, layout, the frame drawn in software)",
               full.toFrame, empty.toFrame);
  printFigures("    1 ms heartbeat meanwhile, worst gap of each tick", full.heartbeat, empty.heartbeat);
  std::printf("  50 keystrokes in the notes, one per 30 ms, each with the events it runs: %.3f / %.3f / %.3f ms\n",
              key.median, key.p95, key.worst);
  std::printf("    1 ms heartbeat meanwhile, gap between beats: %.3f / %.3f / %.3f ms\n", gap.median, gap.p95,
              gap.worst);
  std::printf(
      "    typed in %.0f ms; %d draft saves; the last keystroke in the local draft after %.0f ms, in the "
      "cloud draft after %.0f ms\n",
      typed, burstSaves, allSaved, cloudSaved);
  std::printf(
      "  one draft save: interface thread until its first wait %.3f / %.3f / %.3f ms; awaited whole "
      "%.3f / %.3f / %.3f ms\n",
      saveSync.median, saveSync.p95, saveSync.worst, saveWhole.median, saveWhole.p95, saveWhole.worst);
  return 0;
}
