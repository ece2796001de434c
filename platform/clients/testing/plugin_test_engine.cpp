/*
 * Builds a headless engine from the test application library in the build folder, registers each
 * named plug-in with the registrar of that name, then hands the engine's messenger to the clients;
 * the destructor destroys the engine.
 */
#include "plugin_test_engine.h"

#include <corvane/messenger.h>

#include "build_tree.h"

#include <QtGlobal>

namespace corvane::testing {

PluginTestEngine::PluginTestEngine(const std::vector<std::pair<const char*, RegisterPlugin>>& plugins) {
  CorvaneDesktopEngineProperties properties{};
  properties.assets_path = "data/corvane_assets";
  properties.icu_data_path = "data/icudtl.dat";
  // Kept in a local so that the pointer stored in properties stays valid through
  // CorvaneDesktopEngineCreate.
  const QByteArray library = inBuildFolder(CORVANE_TEST_APP).toLocal8Bit();
  properties.aot_library_path = library.constData();
  _engine = CorvaneDesktopEngineCreate(&properties);
  if (!_engine) qFatal("the test engine cannot be created from %s", library.constData());
  for (const auto& [name, registerPlugin] : plugins)
    registerPlugin(CorvaneDesktopEngineGetPluginRegistrar(_engine, name));
  setMessenger(CorvaneDesktopEngineGetMessenger(_engine));
}

PluginTestEngine::~PluginTestEngine() { CorvaneDesktopEngineDestroy(_engine); }

}  // namespace corvane::testing
