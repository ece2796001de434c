// Stand-in for the URL-launcher plug-in while platform/url_launcher does not provide it.
#include "plugin_registrant.h"

extern "C" void UrlLauncherPluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef) {}
