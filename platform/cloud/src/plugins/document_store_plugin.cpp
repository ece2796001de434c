// "CloudFirestorePluginCApi": the document store's channel, served by the default application's backend.
#include "../default_app.h"
#include "answer.h"

#include <corvane/plugin_channels.h>
#include <corvane/plugin_instances.h>

namespace corvane::cloud {
namespace {

class DocumentStorePlugin {
 public:
  explicit DocumentStorePlugin(CorvaneDesktopMessengerRef messenger)
      : _channel(messenger, channel_names::kDocumentStore) {
    // The arguments go to the backend undecoded: a document is most of a call, and the backend reads it on
    // its own thread, keeping what it can of it as it came.
    _channel.setEncodedCallHandler([](EncodedCall call, std::unique_ptr<MethodResult> result) {
      CloudBackend* backend = DefaultApp::instance().backend();
      if (!backend) return answerNoApp(*result);
      backend->callDocuments(call.method, std::move(call.args), answerTo(std::move(result)));
    });
  }

 private:
  MethodChannel _channel;
};

}  // namespace
}  // namespace corvane::cloud

extern "C" void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<corvane::cloud::DocumentStorePlugin>::add(registrar);
}
