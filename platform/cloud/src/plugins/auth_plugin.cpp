// "FirebaseAuthPluginCApi": the authentication channel and the event channels of the sign-in state and
// of the identity token, served by the default application's backend.
#include "../default_app.h"
#include "answer.h"

#include <corvane/plugin_channels.h>
#include <corvane/plugin_instances.h>

#include <QObject>

namespace corvane::cloud {
namespace {

// One event channel carrying the signed-in user: the current one when a listener arrives, then each change.
class UserStream {
 public:
  UserStream(CorvaneDesktopMessengerRef messenger, const char* name) : channel_(messenger, name) {
    channel_.setStreamHandler(EventChannel::StreamHandler{
        [this](const Value&, std::unique_ptr<EventSink> sink) -> std::optional<ChannelError> {
          CloudBackend* backend = DefaultApp::instance().backend();
          if (!backend) return ChannelError("no-app", "No cloud application has been initialised.");
          sink_ = std::shared_ptr<EventSink>(std::move(sink));
          backend->callAuth("currentUser", {}, [sink = std::weak_ptr<EventSink>(sink_)](CallOutcome outcome) {
            if (auto s = sink.lock(); s && std::holds_alternative<Value>(outcome)) s->success(std::get<Value>(outcome));
          });
          return std::nullopt;
        },
        [this](const Value&) -> std::optional<ChannelError> {
          sink_.reset();
          return std::nullopt;
        }});
  }
  ~UserStream() { channel_.setStreamHandler(std::nullopt); }

  void send(const Value& user) {
    if (sink_) sink_->success(user);
  }

  void fail(const CallError& error) {
    if (sink_) sink_->error(error.code, error.message, error.details);
  }

 private:
  EventChannel channel_;
  std::shared_ptr<EventSink> sink_;
};

class AuthPlugin {
 public:
  explicit AuthPlugin(CorvaneDesktopMessengerRef messenger)
      : channel_(messenger, channel_names::kAuth),
        state_(messenger, channel_names::kAuthState),
        idToken_(messenger, channel_names::kAuthIdToken) {
    channel_.setMethodCallHandler([](const QString& method, const Value& args, std::unique_ptr<MethodResult> result) {
      CloudBackend* backend = DefaultApp::instance().backend();
      if (!backend) return answerNoApp(*result);
      backend->callAuth(method, args, answerTo(std::move(result)));
    });
    connection_ = QObject::connect(&DefaultApp::instance(), &DefaultApp::userChanged, [this](const Value& user) {
      state_.send(user);
      idToken_.send(user);
    });
    // A session that ends without a sign-out call reaches the listeners as an error event saying why.
    const auto tell = [this](const CallError& reason) {
      state_.fail(reason);
      idToken_.fail(reason);
    };
    failure_ = QObject::connect(&DefaultApp::instance(), &DefaultApp::backendFailed, tell);
    signedOut_ = QObject::connect(&DefaultApp::instance(), &DefaultApp::signedOut, tell);
  }
  ~AuthPlugin() {
    QObject::disconnect(connection_);
    QObject::disconnect(failure_);
    QObject::disconnect(signedOut_);
  }

 private:
  MethodChannel channel_;
  UserStream state_;
  UserStream idToken_;
  QMetaObject::Connection connection_;
  QMetaObject::Connection failure_;
  QMetaObject::Connection signedOut_;
};

}  // namespace
}  // namespace corvane::cloud

extern "C" void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<corvane::cloud::AuthPlugin>::add(registrar);
}
