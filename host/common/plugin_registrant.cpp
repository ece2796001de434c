/*
 * Registers every plug-in linked into the host: for each row of a fixed table it asks the engine
 * for the registrar of the plug-in's name and passes that registrar to the plug-in's registration
 * function.
 */
#include "plugin_registrant.h"

#include "view_controller.h"

namespace vorbel {

namespace {
struct PluginRow {
  const char* registrar_name;
  void (*register_with_registrar)(CorvaneDesktopPluginRegistrarRef);
};
}  // namespace

void RegisterAllPlugins(CorvaneDesktopEngineRef engine) {
  // The order of the rows is the order of registration.
  const PluginRow plugins[] = {
      {"CloudFirestorePluginCApi", CloudFirestorePluginCApiRegisterWithRegistrar},
      {"FirebaseAuthPluginCApi", FirebaseAuthPluginCApiRegisterWithRegistrar},
      {"FirebaseCorePluginCApi", FirebaseCorePluginCApiRegisterWithRegistrar},
      {"SecureStoragePlugin", SecureStoragePluginRegisterWithRegistrar},
      {"UrlLauncherPlugin", UrlLauncherPluginRegisterWithRegistrar},
  };
  for (const PluginRow& plugin : plugins) {
    plugin.register_with_registrar(CorvaneDesktopEngineGetPluginRegistrar(engine, plugin.registrar_name));
  }
}

// Forwards to the overload above with the engine's raw handle.
void RegisterAllPlugins(Engine& engine) { RegisterAllPlugins(engine.handle()); }

}  // namespace vorbel
