// "FirebaseCorePluginCApi": initialises the default cloud application.
#include "../call.h"
#include "../default_app.h"

#include <corvane/channels.h>
#include <corvane/plugin_channels.h>
#include <corvane/plugin_instances.h>

namespace corvane::cloud {
namespace {

class CloudCorePlugin {
 public:
  explicit CloudCorePlugin(CorvaneDesktopMessengerRef messenger) : _channel(messenger, channel_names::kCloudCore) {
    _channel.setMethodCallHandler([](const QString& method, const Value& args, std::unique_ptr<MethodResult> result) {
      // Only initializeApp is served; any other method is refused as unimplemented.
      if (method != "initializeApp") return result->error("unimplemented", "Unknown method " + method);
      try {
        // The options come from the arguments' "options" entry. A CallFailure from reading them or
        // from initialising is answered with its code and message, but its details are not passed
        // on.
        DefaultApp::instance().initialize(CloudOptions::fromValue(args["options"]));
        // The answer always names the default application.
        result->success(ValueMap{{"name", "[DEFAULT]"}});
      } catch (const CallFailure& failure) {
        result->error(failure.error().code, failure.error().message);
      }
    });
  }
  // Destroying the plugin releases the default application.
  ~CloudCorePlugin() { DefaultApp::instance().release(); }

 private:
  MethodChannel _channel;
};

}  // namespace
}  // namespace corvane::cloud

extern "C" void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<corvane::cloud::CloudCorePlugin>::add(registrar);
}
