/*
 * Gives tests an engine that has finished starting, and a record of its change signals.
 * startedProvider builds the engine through SeanceProviderTestAccess, waits on its start-up flag
 * and can load the English catalogue. EngineSignals ties one recorder to seven no-argument
 * signals.
 */
#include "seance_test_access.h"

namespace seance_test {

void waitForStart(const SeanceProvider& provider) {
  // Polls for up to 10 s. On timeout it records a failure at this file and line, then returns.
  if (!QTest::qWaitFor([&] { return SeanceProviderTestAccess::initialLoadFinished(provider); }, 10000))
    QTest::qFail("the engine's start-up load never ended", __FILE__, __LINE__);
}

std::unique_ptr<SeanceProvider> startedProvider(bool withCatalogue) {
  auto provider = SeanceProviderTestAccess::make();
  waitForStart(*provider);
  if (withCatalogue) await(provider->loadExercises("en"));
  return provider;
}

EngineSignals::EngineSignals(SeanceProvider& provider) {
  const auto record = [&](void (SeanceProvider::*signal)(), const char* name) {
    // With _context as the receiver, every connection is dropped when the recorder is destroyed.
    QObject::connect(&provider, signal, &_context, [this, name] { _fired << QString::fromLatin1(name); });
  };
  record(&SeanceProvider::exercisesChanged, "exercises");
  record(&SeanceProvider::cardioExercisesChanged, "cardio");
  record(&SeanceProvider::phasesChanged, "phases");
  record(&SeanceProvider::muscleGroupsChanged, "muscleGroups");
  record(&SeanceProvider::catalogueChanged, "catalogue");
  record(&SeanceProvider::seanceDateChanged, "date");
  record(&SeanceProvider::timesChanged, "times");
}

QStringList EngineSignals::fired() const {
  QStringList names = _fired;
  names.removeDuplicates();
  names.sort();
  return names;
}

}  // namespace seance_test
