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
      : channel_(messenger, channel_names::kDocumentStore) {
    channel_.setMethodCallHandler([](const QString& method, const Value& args, std::unique_ptr<MethodResult> result) {
      CloudBackend* backend = DefaultApp::instance().backend();
      if (!backend) return answerNoApp(*result);
      backend->callDocuments(method, args, answerTo(std::move(result)));
    });
  }

 private:
  MethodChannel channel_;
};

}  // namespace
}  // namespace corvane::cloud

extern "C" void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<corvane::cloud::DocumentStorePlugin>::add(registrar);
}
