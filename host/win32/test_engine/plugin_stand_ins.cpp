// Stand-ins for the five plug-ins' registration functions: each records its call and the registrar it got,
// so that tests can match it with the registrar the engine gave for the plug-in's name.
#include <plugin_registrant.h>

#include "recorder.h"

#include <cstdio>
#include <string>

namespace {
void RecordRegistration(const char* function, CorvaneDesktopPluginRegistrarRef registrar) {
  char pointer[32];
  std::snprintf(pointer, sizeof pointer, "%p", static_cast<void*>(registrar));
  test_engine::Record(std::string("register ") + function + " " + pointer);
}
}  // namespace

extern "C" {

void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  RecordRegistration("CloudFirestorePluginCApiRegisterWithRegistrar", registrar);
}

void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  RecordRegistration("FirebaseAuthPluginCApiRegisterWithRegistrar", registrar);
}

void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  RecordRegistration("FirebaseCorePluginCApiRegisterWithRegistrar", registrar);
}

void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  RecordRegistration("SecureStoragePluginRegisterWithRegistrar", registrar);
}

void UrlLauncherPluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  RecordRegistration("UrlLauncherPluginRegisterWithRegistrar", registrar);
}

}  // extern "C"
