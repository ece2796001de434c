// Stand-ins for the three cloud plug-ins while platform/cloud does not provide them: they register nothing.
#include "plugin_registrant.h"

extern "C" {
void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef) {}
void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef) {}
void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef) {}
}
