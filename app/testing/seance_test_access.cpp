#include "seance_test_access.h"

namespace seance_test {

void waitForStart(const SeanceProvider& provider) {
  if (!QTest::qWaitFor([&] { return SeanceProviderTestAccess::initialLoadFinished(provider); }, 10000))
    QTest::qFail("the engine's start-up load never ended", __FILE__, __LINE__);
}

std::unique_ptr<SeanceProvider> startedProvider(bool withCatalogue) {
  auto provider = SeanceProviderTestAccess::make();
  waitForStart(*provider);
  if (withCatalogue) await(provider->loadExercises("en"));
  return provider;
}

}  // namespace seance_test
