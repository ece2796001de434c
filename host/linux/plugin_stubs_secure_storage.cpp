// Stand-in for the secure-storage plug-in while platform/secure_storage does not provide it.
#include "plugin_registrant.h"

extern "C" void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef) {}
