// What the tests look at inside the engine, and an engine started for a test.
#pragma once

#include <corvane/wait_for.h>
#include "seance_provider.h"

#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

// What the tests look at inside the engine.
struct SeanceProviderTestAccess {
  // An engine of the test's own, outside any scope.
  static std::unique_ptr<SeanceProvider> make() { return std::unique_ptr<SeanceProvider>(new SeanceProvider()); }
  static bool initialLoadFinished(const SeanceProvider& p) { return p._loaded; }
  static bool timersRunning(const SeanceProvider& p) {
    return p._timer && p._timer->isActive() && p._autoSaveTimer && p._autoSaveTimer->isActive();
  }
  static void tick(SeanceProvider& p) { p._tick(); }
  static bool presetFromSource(const SeanceProvider& p) { return p._isPresetLoadedFromSource; }
  static const std::optional<OrderedMap<bool>>& storedStates(const SeanceProvider& p) {
    return p._rawMuscleGroupStatesFromDraft;
  }
  // Where engines made from now on take their timers; gives the source used until now.
  static TimerSource exchangeTimerSource(TimerSource source) {
    return std::exchange(SeanceProvider::_timerSource, std::move(source));
  }
};

namespace seance_test {

using corvane::await;

// Waits for the engine's start-up load to end, with or without error.
void waitForStart(const SeanceProvider& provider);

// A new engine after its start-up load, with the English catalogue unless told otherwise.
std::unique_ptr<SeanceProvider> startedProvider(bool withCatalogue = true);

// Which of an engine's change signals fired since it was made or cleared (the ticker's included), each
// named once, sorted.
class EngineSignals {
 public:
  explicit EngineSignals(SeanceProvider& provider);
  QStringList fired() const;
  void clear() { _fired.clear(); }

 private:
  QObject _context;
  QStringList _fired;
};

}  // namespace seance_test
