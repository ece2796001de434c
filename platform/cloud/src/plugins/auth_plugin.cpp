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
  // Listening requires an initialised app. The new sink replaces any earlier one, then the backend
  // is asked for the current user so the listener starts with it.
  UserStream(CorvaneDesktopMessengerRef messenger, const char* name) : _channel(messenger, name) {
    _channel.setStreamHandler(EventChannel::StreamHandler{
        [this](const Value&, std::unique_ptr<EventSink> sink) -> std::optional<ChannelError> {
          CloudBackend* backend = DefaultApp::instance().backend();
          if (!backend) return ChannelError("no-app", "No cloud application has been initialised.");
          _sink = std::shared_ptr<EventSink>(std::move(sink));
          // Only a weak pointer is captured. If the listener cancels, or a later listen replaces
          // the sink, before the backend answers, the answer is dropped. A failed currentUser call
          // sends nothing.
          backend->callAuth("currentUser", {}, [sink = std::weak_ptr<EventSink>(_sink)](CallOutcome outcome) {
            if (auto s = sink.lock(); s && std::holds_alternative<Value>(outcome)) s->success(std::get<Value>(outcome));
          });
          return std::nullopt;
        },
        [this](const Value&) -> std::optional<ChannelError> {
          _sink.reset();
          return std::nullopt;
        }});
  }
  // The handlers capture this, so they are removed before the stream is destroyed.
  ~UserStream() { _channel.setStreamHandler(std::nullopt); }

  void send(const Value& user) {
    if (_sink) _sink->success(user);
  }

  void fail(const CallError& error) {
    if (_sink) _sink->error(error.code, error.message, error.details);
  }

 private:
  EventChannel _channel;
  std::shared_ptr<EventSink> _sink;
};

class AuthPlugin {
 public:
  explicit AuthPlugin(CorvaneDesktopMessengerRef messenger)
      : _channel(messenger, channel_names::kAuth),
        _state(messenger, channel_names::kAuthState),
        _idToken(messenger, channel_names::kAuthIdToken) {
    // Each auth call goes to the current backend with its arguments unchanged. With no app
    // initialised, it is answered with no-app at once.
    _channel.setMethodCallHandler([](const QString& method, const Value& args, std::unique_ptr<MethodResult> result) {
      CloudBackend* backend = DefaultApp::instance().backend();
      if (!backend) return answerNoApp(*result);
      backend->callAuth(method, args, answerTo(std::move(result)));
    });
    // Both streams get every user change, so the identity-token stream also carries the user value
    // rather than a token.
    _connection = QObject::connect(&DefaultApp::instance(), &DefaultApp::userChanged, [this](const Value& user) {
      _state.send(user);
      _idToken.send(user);
    });
    // A session that ends without a sign-out call reaches the listeners as an error event saying why.
    const auto tell = [this](const CallError& reason) {
      _state.fail(reason);
      _idToken.fail(reason);
    };
    // A backend failure and a sign-out that no call asked for share the same handler, so both
    // streams receive an error event with the reason.
    _failure = QObject::connect(&DefaultApp::instance(), &DefaultApp::backendFailed, tell);
    _signedOut = QObject::connect(&DefaultApp::instance(), &DefaultApp::signedOut, tell);
  }
  // Every connection captures this, so all of them are broken before the plugin goes; otherwise
  // DefaultApp's signals would reach a destroyed plugin.
  ~AuthPlugin() {
    QObject::disconnect(_connection);
    QObject::disconnect(_failure);
    QObject::disconnect(_signedOut);
  }

 private:
  MethodChannel _channel;
  UserStream _state;
  UserStream _idToken;
  QMetaObject::Connection _connection;
  QMetaObject::Connection _failure;
  QMetaObject::Connection _signedOut;
};

}  // namespace
}  // namespace corvane::cloud

extern "C" void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar) {
  corvane::PluginInstances<corvane::cloud::AuthPlugin>::add(registrar);
}
