#include "plugin_test_engine.h"

#include <corvane/messenger.h>

#include <QtGlobal>

namespace corvane::testing {

PluginTestEngine::PluginTestEngine(const std::vector<std::pair<const char*, RegisterPlugin>>& plugins) {
  CorvaneDesktopEngineProperties properties{};
  properties.assets_path = "data/corvane_assets";
  properties.icu_data_path = "data/icudtl.dat";
  properties.aot_library_path = CORVANE_TEST_APP;
  _engine = CorvaneDesktopEngineCreate(&properties);
  if (!_engine) qFatal("the test engine cannot be created from %s", CORVANE_TEST_APP);
  for (const auto& [name, registerPlugin] : plugins)
    registerPlugin(CorvaneDesktopEngineGetPluginRegistrar(_engine, name));
  setMessenger(CorvaneDesktopEngineGetMessenger(_engine));
}

PluginTestEngine::~PluginTestEngine() { CorvaneDesktopEngineDestroy(_engine); }

}  // namespace corvane::testing
