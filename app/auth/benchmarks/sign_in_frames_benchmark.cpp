// What a sign-in through the form costs the interface, on the X server (xvfb-run): over several sign-ins,
// from the press on the submit button to 300 ms after the home screen's first frame, the longest the
// interface thread went without a turn of its event loop (while the progress shows, and from the signed-in
// state on), the longest it was held by a frame (from its animations to the end of the frame's
// synchronisation with the render thread), the longest gap between two frames, and how long after the
// press the signed-in state and that first frame came. Prints figures (medians); it judges nothing.
#include "app_assets.h"
#include "auth_screen.h"
#include "auth_test_support.h"
#include "built_assets.h"
#include "qml_engine_setup.h"
#include "router.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>
#include <corvane/wait_for.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Run {
  double longestProgressTurnGapMs = 0;
  double longestSwitchTurnGapMs = 0;
  double longestFrameHoldMs = 0;
  double longestFrameGapMs = 0;
  double signedInMs = 0;
  double homeFrameMs = 0;
};

Run signInOnce(QQuickView& view, AuthFixture& fixture) {
  if (!QTest::qWaitFor([&] { return findFirst<AuthScreenState>(view.rootObject()) != nullptr; }, 10000)) {
    std::fprintf(stderr, "no sign-in screen\n");
    std::exit(1);
  }
  auto* form = qobject_cast<QQuickItem*>(findNamed(view.rootObject(), "otherLoginOptions"));
  QTest::mouseClick(&view, Qt::LeftButton, {}, form->mapToScene(QPointF(20, 20)).toPoint());
  AuthScreenState* state = findFirst<AuthScreenState>(view.rootObject());
  state->setEmail(QStringLiteral("ana@example.com"));
  state->setPassword(QStringLiteral("secret1"));
  QTest::qWait(500);  // the opened form drawn and settled

  Run run;
  QElapsedTimer clock;
  qint64 lastTurn = 0;
  qint64 lastFrame = -1;
  qint64 homeFrame = -1;
  bool signedIn = false;
  QTimer turns;
  turns.setInterval(1);
  turns.setTimerType(Qt::PreciseTimer);
  QObject::connect(&turns, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    double& longest = signedIn ? run.longestSwitchTurnGapMs : run.longestProgressTurnGapMs;
    longest = std::max(longest, (now - lastTurn) / 1e6);
    lastTurn = now;
  });
  // Frames are counted where they end, on the render thread when it has one.
  std::atomic<qint64> frameAt{-1};
  std::atomic<qint64> animatedAt{-1};
  std::atomic<qint64> longestHold{0};
  std::atomic<qint64> routedAt{-1};
  std::atomic<qint64> homeSyncedAt{-1};
  std::vector<QMetaObject::Connection> connections;
  connections.push_back(QObject::connect(
      &view, &QQuickWindow::frameSwapped, &view, [&] { frameAt = clock.nsecsElapsed(); }, Qt::DirectConnection));
  connections.push_back(QObject::connect(
      &view, &QQuickWindow::afterAnimating, &view, [&] { animatedAt = clock.nsecsElapsed(); }, Qt::DirectConnection));
  connections.push_back(QObject::connect(
      &view, &QQuickWindow::afterSynchronizing, &view,
      [&] {
        const qint64 now = clock.nsecsElapsed();
        if (animatedAt >= 0) longestHold = std::max<qint64>(longestHold, now - animatedAt);
        if (routedAt >= 0 && homeSyncedAt < 0 && animatedAt > routedAt) homeSyncedAt = now;
      },
      Qt::DirectConnection));
  connections.push_back(QObject::connect(AppRouter::router(), &PathRouter::locationChanged, [&] {
    if (!signedIn && AppRouter::router()->location() != QStringLiteral("/login")) {
      signedIn = true;
      run.signedInMs = clock.nsecsElapsed() / 1e6;
      routedAt = clock.nsecsElapsed();
    }
  }));
  auto* submit = qobject_cast<QQuickItem*>(findNamed(view.rootObject(), "submitButton"));
  clock.start();
  turns.start();
  QTest::mouseClick(&view, Qt::LeftButton, {}, submit->mapToScene(submit->boundingRect().center()).toPoint());
  QElapsedTimer deadline;
  deadline.start();
  while (deadline.elapsed() < 20000 && (homeFrame < 0 || clock.nsecsElapsed() - homeFrame < 300'000'000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 frame = frameAt;
    if (frame != lastFrame) {
      if (lastFrame >= 0) run.longestFrameGapMs = std::max(run.longestFrameGapMs, (frame - lastFrame) / 1e6);
      lastFrame = frame;
      if (homeFrame < 0 && homeSyncedAt >= 0 && frame > homeSyncedAt) {
        homeFrame = frame;
        run.homeFrameMs = frame / 1e6;
      }
    }
  }
  for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
  turns.stop();
  run.longestFrameHoldMs = longestHold / 1e6;
  corvane::await(fixture.auth().signOut());
  if (!QTest::qWaitFor([] { return AppRouter::router()->location() == QStringLiteral("/login"); }, 10000)) {
    std::fprintf(stderr, "not signed out\n");
    std::exit(1);
  }
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "needs an X display (run it under xvfb-run)\n");
    return 2;
  }
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QApplication application(argc, argv);
  AppAssets::setRoot(builtAssetsDir());
  AuthFixture fixture;
  DialogService::instance().setAnswerer({});
  AppRouter::init();
  const corvane::User user = fixture.cloud.signUp(QStringLiteral("ana@example.com"));
  // Three saved workouts: the home screen shows its cards, as a returning user's does.
  for (int i = 0; i < 3; ++i)
    corvane::await(
        corvane::DocumentStore::instance()
            .collection("users")
            .doc(user.uid)
            .collection("seances")
            .doc(QString::number(i))
            .set({{"date",
                   corvane::LocalDateTime::fromMillisSinceEpoch(1'700'000'000'000 + i * 86'400'000).toTimestamp()},
                  {"type", "legs"}}));
  corvane::await(fixture.auth().signOut());

  QQuickView view;
  prepareQmlEngine(*view.engine());
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(1280, 720);
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) return 1;

  std::vector<double> progressGaps, switchGaps, frameHolds, frameGaps, signedIn, homeFrames;
  for (int i = 0; i < runs; ++i) {
    const Run run = signInOnce(view, fixture);
    std::printf(
        "sign-in %d: longest turn gap %.1f ms in progress, %.1f ms to home, longest frame hold %.1f ms, "
        "longest frame gap %.1f ms, signed in at %.0f ms, home's first frame at %.0f ms\n",
        i + 1, run.longestProgressTurnGapMs, run.longestSwitchTurnGapMs, run.longestFrameHoldMs, run.longestFrameGapMs,
        run.signedInMs, run.homeFrameMs);
    progressGaps.push_back(run.longestProgressTurnGapMs);
    switchGaps.push_back(run.longestSwitchTurnGapMs);
    frameHolds.push_back(run.longestFrameHoldMs);
    frameGaps.push_back(run.longestFrameGapMs);
    signedIn.push_back(run.signedInMs);
    homeFrames.push_back(run.homeFrameMs);
  }
  std::printf(
      "medians of %d sign-ins: longest turn gap %.1f ms in progress, %.1f ms to home, longest frame hold %.1f ms, "
      "longest frame gap %.1f ms, signed in at %.0f ms, home's first frame at %.0f ms\n",
      runs, median(progressGaps), median(switchGaps), median(frameHolds), median(frameGaps), median(signedIn),
      median(homeFrames));
  return 0;
}
