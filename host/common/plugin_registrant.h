// The plug-ins' registration functions and RegisterAllPlugins. Each registration function takes
// the registrar the engine gives for the plug-in's name and registers the plug-in's channels on it.
#pragma once

#include <corvane/corvane_desktop.h>

// The host program exports the registration functions of the plug-ins linked into it under their names.
#if defined(_WIN32)
#define VORBEL_HOST_EXPORT __declspec(dllexport)
#else
#define VORBEL_HOST_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The three cloud plug-ins, linked into the host.
VORBEL_HOST_EXPORT void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
VORBEL_HOST_EXPORT void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
VORBEL_HOST_EXPORT void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
// The secure-storage plug-in (registrar name "SecureStoragePlugin").
void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
// The URL-launcher plug-in (registrar name "UrlLauncherPlugin").
void UrlLauncherPluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}  // extern "C"

namespace vorbel {

class Engine;

// Registers the five plug-ins in their fixed order, each with the registrar of its name. No outcome is
// examined between the calls.
void RegisterAllPlugins(CorvaneDesktopEngineRef engine);
void RegisterAllPlugins(Engine& engine);

}  // namespace vorbel
#endif
