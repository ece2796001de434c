// Method and event channels over the engine's messenger. Used by both sides: the application's clients
// and the host's plug-ins. Every argument, result and event is a corvane::Value, CBOR-encoded.
//
// Method call envelope:   {"method": text, "args": value}
// Success reply:          {"ok": value}
// Error reply:            {"error": {"code": text, "message": text, "details": value}}
// Empty reply (no bytes): the channel has no handler -> ChannelError with code "no-handler".
// Event channels: the listener calls "listen"/"cancel" on the channel (args: the listen arguments), with
// one more key in the call envelope, "stream": text, naming this listening (several may listen at once).
// The handler sends that stream's events as messages without reply on the channel "<name>#<stream>":
// {"event": value} | {"error": {...}} | {"end": true}. (One messenger serves both sides, so each direction
// needs its own channel name.) Cancelling, ending, or removing the handler stops the stream.
// Replies and events arrive on the event loop. A MethodResult or an EventSink used after its engine went away
// does nothing (the messenger is gone and ignores it); a call waiting then fails with "no-handler".
#pragma once

#include <corvane/corvane_desktop.h>
#include <corvane/value.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace corvane {

// An error reply: the code the callers switch on, a message, optional details.
class ChannelError : public std::exception {
 public:
  ChannelError(QString code, QString message, Value details = {});
  const char* what() const noexcept override;
  const QString& code() const { return _code; }
  const QString& message() const { return _message; }
  const Value& details() const { return _details; }

 private:
  QString _code, _message;
  Value _details;
  QByteArray _what;
};

// Answers one method call exactly once, from any thread. Dropping it unanswered sends an "unanswered" error.
class MethodResult {
 public:
  virtual ~MethodResult() = default;
  virtual void success(Value result = {}) = 0;
  virtual void error(const QString& code, const QString& message, Value details = {}) = 0;
};

// A method call with its arguments as they came: one CBOR item, exactly as encodeCbor writes them.
struct EncodedCall {
  QString method;
  QByteArray args;
};

class MethodChannel {
 public:
  using Handler = std::function<void(const QString& method, const Value& args, std::unique_ptr<MethodResult> result)>;
  // For a handler that decodes the arguments elsewhere (on a thread of its own) or keeps parts of them encoded.
  using EncodedHandler = std::function<void(EncodedCall call, std::unique_ptr<MethodResult> result)>;

  MethodChannel(CorvaneDesktopMessengerRef messenger, QString name);
  ~MethodChannel();  // removes its handler
  MethodChannel(const MethodChannel&) = delete;
  MethodChannel& operator=(const MethodChannel&) = delete;

  const QString& name() const { return _name; }
  // Calls a method; the result, or a ChannelError, arrives on the event loop.
  QCoro::Task<Value> invoke(const QString& method, Value args = {}) const;
  // Installs the handler (null removes it).
  void setMethodCallHandler(Handler handler);
  void setEncodedCallHandler(EncodedHandler handler);

 private:
  CorvaneDesktopMessengerRef _messenger;
  QString _name;
  struct HandlerBox;
  std::unique_ptr<HandlerBox> _handler;
};

// The sending side of an event stream, given to a stream handler on "listen".
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void success(Value event) = 0;
  virtual void error(const QString& code, const QString& message, Value details = {}) = 0;
  virtual void endOfStream() = 0;
};

class EventChannel {
 public:
  struct StreamHandler {
    // Returns an error to refuse the listen; nullopt to accept.
    std::function<std::optional<ChannelError>(const Value& args, std::unique_ptr<EventSink> sink)> onListen;
    std::function<std::optional<ChannelError>(const Value& args)> onCancel;
  };
  // Receiving side: a subscription; destroying it cancels.
  class Subscription {
   public:
    virtual ~Subscription() = default;
  };
  using OnEvent = std::function<void(const Value& event)>;
  using OnError = std::function<void(const ChannelError& error)>;
  using OnDone = std::function<void()>;

  EventChannel(CorvaneDesktopMessengerRef messenger, QString name);
  ~EventChannel();

  void setStreamHandler(std::optional<StreamHandler> handler);  // host side
  // Application side: starts listening; the callbacks run on the event loop.
  std::unique_ptr<Subscription> listen(Value args, OnEvent onEvent, OnError onError = {}, OnDone onDone = {});

 private:
  CorvaneDesktopMessengerRef _messenger;
  QString _name;
  struct HandlerBox;
  std::unique_ptr<HandlerBox> _handler;
};

}  // namespace corvane
