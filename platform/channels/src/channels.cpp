/*
 * Carries method calls and event streams over the engine's messenger as CBOR maps. MethodChannel
 * registers a HandlerBox as the messenger callback for its name. Each message becomes an
 * EncodedCall, handed to the handler together with a MethodResultImpl, which answers through the
 * message's response handle at most once. invoke suspends on a ReplyAwaiter until the reply
 * callback resumes it, and readReply turns the reply bytes into a value or a ChannelError. For
 * events, the host's HandlerBox keeps one SinkState per stream id, and the application's
 * SubscriptionState starts receiving on "<name>#<stream>" before it sends "listen".
 */
#include <corvane/channels.h>

#include <QLoggingCategory>
#include <QUuid>

#include <coroutine>
#include <map>

Q_LOGGING_CATEGORY(lcChannels, "corvane.channels")

namespace corvane {

namespace {

const QString kMethod = QStringLiteral("method");
const QString kArgs = QStringLiteral("args");
const QString kStream = QStringLiteral("stream");
const QString kOk = QStringLiteral("ok");
const QString kError = QStringLiteral("error");
const QString kEvent = QStringLiteral("event");
const QString kEnd = QStringLiteral("end");

// Only listen and cancel pass a stream, so invoke's calls carry just method and args;
// encodeCall("cancel", "one", id) gives {"method": "cancel", "args": "one", "stream": id}.
QByteArray encodeCall(const QString& method, Value args, const QString& stream = {}) {
  ValueMap call{{kMethod, method}, {kArgs, std::move(args)}};
  if (!stream.isEmpty()) call.insert(kStream, stream);
  return encodeCbor(Value(std::move(call)));
}

Value errorValue(const QString& code, const QString& message, Value details) {
  return ValueMap{{QStringLiteral("code"), code},
                  {QStringLiteral("message"), message},
                  {QStringLiteral("details"), std::move(details)}};
}

// A code that is not text becomes "unknown" and a message that is not text becomes empty, so a
// partial error map still yields a ChannelError.
ChannelError errorFromValue(const Value& error) {
  const Value& code = error[QStringLiteral("code")];
  const Value& message = error[QStringLiteral("message")];
  return ChannelError(code.isString() ? code.toString() : QStringLiteral("unknown"),
                      message.isString() ? message.toString() : QString(), error[QStringLiteral("details")]);
}

// Decodes bytes into a map, or nullopt when they are not a CBOR map.
std::optional<ValueMap> decodeMap(const uint8_t* data, size_t size) {
  // decodeCbor's exceptions are swallowed so that bad bytes in a messenger callback give nullopt
  // instead of leaving the callback by an exception.
  try {
    Value value = decodeCbor(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (value.isMap()) return value.toMap();
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Both sides derive the events channel this way: "test/events" with stream id s becomes
// "test/events#s".
QString eventsChannelName(const QString& channel, const QString& stream) { return channel + u'#' + stream; }

void respond(CorvaneDesktopMessengerRef messenger, const CorvaneDesktopMessageResponseHandle* handle,
             const QByteArray& bytes) {
  CorvaneDesktopMessengerSendResponse(messenger, handle, reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      static_cast<size_t>(bytes.size()));
}

QByteArray successReply(Value result) { return encodeCbor(Value(ValueMap{{kOk, std::move(result)}})); }
QByteArray errorReply(const QString& code, const QString& message, Value details) {
  return encodeCbor(Value(ValueMap{{kError, errorValue(code, message, std::move(details))}}));
}

// Awaits the reply to one message: the raw bytes, or nullopt when the message could not be sent.
class ReplyAwaiter {
 public:
  // The State is shared with the reply callback's own copy, so it can outlive the awaiter.
  ReplyAwaiter(CorvaneDesktopMessengerRef messenger, QByteArray channel, QByteArray message)
      : _state(std::make_shared<State>()),
        _messenger(messenger),
        _channel(std::move(channel)),
        _message(std::move(message)) {}

  // Never ready: the send happens in await_suspend, once the waiter is stored.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> waiter) {
    _state->waiter = waiter;
    // This heap copy of the shared pointer is the messenger's user_data; onReply takes it over and
    // frees it.
    auto* box = new std::shared_ptr<State>(_state);
    if (!CorvaneDesktopMessengerSendWithReply(_messenger, _channel.constData(),
                                              reinterpret_cast<const uint8_t*>(_message.constData()),
                                              static_cast<size_t>(_message.size()), &ReplyAwaiter::onReply, box)) {
      // Not sent, so no callback will free the box or resume the waiter. Both are undone here, and
      // the coroutine continues with reply still nullopt, which readReply reports as no-engine.
      delete box;
      _state->waiter = {};
      return false;  // not sent: resume at once, without a reply
    }
    return true;  // the messenger never replies inside the send call
  }
  std::optional<QByteArray> await_resume() { return std::move(_state->reply); }

 private:
  struct State {
    std::optional<QByteArray> reply;
    std::coroutine_handle<> waiter;
  };
  static void onReply(const uint8_t* data, size_t size, void* user_data) {
    // The unique_ptr frees the box. The local copy keeps State alive while the waiter resumes, and
    // exchange makes the resume happen at most once.
    std::unique_ptr<std::shared_ptr<State>> box(static_cast<std::shared_ptr<State>*>(user_data));
    std::shared_ptr<State> state = *box;
    state->reply = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (auto waiter = std::exchange(state->waiter, {})) waiter.resume();
  }

  std::shared_ptr<State> _state;
  CorvaneDesktopMessengerRef _messenger;
  QByteArray _channel;
  QByteArray _message;
};

// Reads a method reply: the result, or the ChannelError it carries.
Value readReply(const std::optional<QByteArray>& reply, const QString& channel, const QString& method) {
  // Order of checks: not sent gives no-engine, no bytes give no-handler, an "ok" key gives its
  // value (null included), an "error" map is thrown, and anything else, such as {"error": "text"},
  // gives malformed-reply.
  if (!reply) {
    throw ChannelError(
        QStringLiteral("no-engine"),
        QStringLiteral("Cannot call \"%1\" on channel \"%2\": the engine's messenger is gone").arg(method, channel));
  }
  if (reply->isEmpty()) {
    throw ChannelError(QStringLiteral("no-handler"),
                       QStringLiteral("No handler answers \"%1\" on channel \"%2\"").arg(method, channel));
  }
  std::optional<ValueMap> map =
      decodeMap(reinterpret_cast<const uint8_t*>(reply->constData()), static_cast<size_t>(reply->size()));
  if (map && map->contains(kOk)) return map->value(kOk);
  if (map && map->value(kError).isMap()) throw errorFromValue(map->value(kError));
  throw ChannelError(
      QStringLiteral("malformed-reply"),
      QStringLiteral("The reply to \"%1\" on channel \"%2\" is not a channel reply").arg(method, channel));
}

// stream stays empty for plain method calls; the event channel rejects such a call.
struct CallEnvelope {
  QString method;
  Value args;
  QString stream;
};

std::optional<CallEnvelope> readCall(const uint8_t* data, size_t size) {
  std::optional<ValueMap> map = decodeMap(data, size);
  if (!map || !map->value(kMethod).isString()) return std::nullopt;
  const Value& stream = map->value(kStream);
  return CallEnvelope{map->value(kMethod).toString(), map->value(kArgs),
                      stream.isString() ? stream.toString() : QString()};
}

// The call in a message: its method, and its arguments' bytes as encodeCbor writes them (encoded again when
// the message was written otherwise); nullopt when the message is not a method call.
std::optional<EncodedCall> readEncodedCall(const uint8_t* data, size_t size) {
  // When canonicalCborEntries gives the entries, the args item's bytes are kept as they arrived,
  // and a missing args leaves the encoding of an empty Value. Otherwise the message is decoded in
  // full and args is encoded again, so the handler gets encodeCbor's bytes either way.
  if (const auto entries = canonicalCborEntries(QByteArrayView(data, qsizetype(size)))) {
    Value method;
    QByteArray args = encodeCbor(Value());
    for (const CborEntry& entry : *entries) {
      if (entry.key == kMethod)
        method = decodeCbor(entry.item);
      else if (entry.key == kArgs)
        args = entry.item.toByteArray();
    }
    if (!method.isString()) return std::nullopt;
    return EncodedCall{method.toString(), std::move(args)};
  }
  std::optional<CallEnvelope> call = readCall(data, size);
  if (!call) return std::nullopt;
  return EncodedCall{call->method, encodeCbor(call->args)};
}

// _answered turns every answer after the first into a logged no-op. The first one wins, so an
// error followed by a success replies with the error.
class MethodResultImpl : public MethodResult {
 public:
  MethodResultImpl(CorvaneDesktopMessengerRef messenger, const CorvaneDesktopMessageResponseHandle* handle,
                   QString channel, QString method)
      : _messenger(messenger), _handle(handle), _channel(std::move(channel)), _method(std::move(method)) {}
  ~MethodResultImpl() override {
    // A result destroyed unanswered still replies, so invoke ends with "unanswered" instead of
    // waiting.
    if (!_answered) {
      error(QStringLiteral("unanswered"),
            QStringLiteral("The handler of \"%1\" on channel \"%2\" gave no answer").arg(_method, _channel), {});
    }
  }
  void success(Value result) override {
    if (markAnswered()) respond(_messenger, _handle, successReply(std::move(result)));
  }
  void error(const QString& code, const QString& message, Value details) override {
    if (markAnswered()) respond(_messenger, _handle, errorReply(code, message, std::move(details)));
  }

 private:
  bool markAnswered() {
    if (_answered) {
      qCWarning(lcChannels).noquote() << "a second answer to" << _method << "on" << _channel << "is dropped";
      return false;
    }
    _answered = true;
    return true;
  }

  CorvaneDesktopMessengerRef _messenger;
  const CorvaneDesktopMessageResponseHandle* _handle;
  QString _channel, _method;
  bool _answered = false;
};

}  // namespace

// ---- ChannelError ----------------------------------------------------------------------------------------

ChannelError::ChannelError(QString code, QString message, Value details)
    : _code(std::move(code)), _message(std::move(message)), _details(std::move(details)) {
  // Built once so that what() returns a pointer valid as long as the error: "not-found" and "No
  // such document" give "not-found: No such document".
  _what = (_code + QStringLiteral(": ") + _message).toUtf8();
}

const char* ChannelError::what() const noexcept { return _what.constData(); }

// ---- MethodChannel ---------------------------------------------------------------------------------------

struct MethodChannel::HandlerBox {
  // Its address is the messenger's user_data, so the callback must be removed or replaced before
  // the box is freed.
  EncodedHandler handler;
  QString name;

  static void onMessage(CorvaneDesktopMessengerRef messenger, const char*, const uint8_t* message, size_t message_size,
                        const CorvaneDesktopMessageResponseHandle* response_handle, void* user_data) {
    auto* box = static_cast<HandlerBox*>(user_data);
    std::optional<EncodedCall> call = readEncodedCall(message, message_size);
    // A message that is not a call gets malformed-call at once and never reaches the handler.
    if (!call) {
      respond(messenger, response_handle,
              errorReply(QStringLiteral("malformed-call"),
                         QStringLiteral("A message on channel \"%1\" is not a method call").arg(box->name), {}));
      return;
    }
    EncodedHandler handler = box->handler;  // the handler may replace itself while it runs
    // Copied because the call is moved into the handler while the name is still needed for the
    // log.
    const QString method = call->method;
    // A result the handler neither answers nor keeps dies when the handler returns and answers
    // "unanswered"; an exception from the handler is only logged.
    auto result = std::make_unique<MethodResultImpl>(messenger, response_handle, box->name, method);
    try {
      handler(std::move(*call), std::move(result));
    } catch (const std::exception& error) {
      qCWarning(lcChannels).noquote() << "the handler of" << method << "on" << box->name << "threw:" << error.what();
    }
  }
};

MethodChannel::MethodChannel(CorvaneDesktopMessengerRef messenger, QString name)
    : _messenger(messenger), _name(std::move(name)) {}

// A channel that never had a handler removes nothing, so an application-side channel with the
// host's name leaves the host's handler in place.
MethodChannel::~MethodChannel() { setMethodCallHandler(nullptr); }

void MethodChannel::setMethodCallHandler(Handler handler) {
  // The wrapper decodes the arguments on the delivering thread, then passes the same result on.
  if (!handler) return setEncodedCallHandler(nullptr);
  setEncodedCallHandler([handler = std::move(handler)](EncodedCall call, std::unique_ptr<MethodResult> result) {
    handler(call.method, decodeCbor(call.args), std::move(result));
  });
}

void MethodChannel::setEncodedCallHandler(EncodedHandler handler) {
  const QByteArray channel = _name.toUtf8();
  if (!handler) {
    if (_handler) CorvaneDesktopMessengerSetCallback(_messenger, channel.constData(), nullptr, nullptr);
    _handler.reset();
    return;
  }
  auto box = std::make_unique<HandlerBox>(HandlerBox{std::move(handler), _name});
  // Registered before the assignment below frees the old box, so the messenger never points at a
  // freed box.
  CorvaneDesktopMessengerSetCallback(_messenger, channel.constData(), &HandlerBox::onMessage, box.get());
  _handler = std::move(box);
}

QCoro::Task<Value> MethodChannel::invoke(const QString& method, Value args) const {
  // Everything used after the wait is copied first: the caller's texts and this channel may be gone by then.
  const QString channel = _name;
  const QString method_name = method;
  std::optional<QByteArray> reply =
      co_await ReplyAwaiter(_messenger, channel.toUtf8(), encodeCall(method_name, std::move(args)));
  co_return readReply(reply, channel, method_name);
}

// ---- EventChannel ----------------------------------------------------------------------------------------

namespace {

// The host's side of one stream: inert once cancelled, ended or its handler is gone.
struct SinkState {
  // Shared by the streams map and the EventSinkImpl. active is cleared by endOfStream, a cancel, a
  // repeated listen of the same id, a refusal and the HandlerBox's destruction; after that, send
  // drops everything.
  CorvaneDesktopMessengerRef messenger;
  QByteArray events_channel;
  bool active = true;

  void send(Value message) {
    if (!active) return;
    const QByteArray bytes = encodeCbor(message);
    CorvaneDesktopMessengerSend(messenger, events_channel.constData(),
                                reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
  }
};

class EventSinkImpl : public EventSink {
 public:
  explicit EventSinkImpl(std::shared_ptr<SinkState> state) : _state(std::move(state)) {}
  void success(Value event) override { _state->send(ValueMap{{kEvent, std::move(event)}}); }
  void error(const QString& code, const QString& message, Value details) override {
    _state->send(ValueMap{{kError, errorValue(code, message, std::move(details))}});
  }
  // The end goes out before the sink turns inactive, so it is the last message from this sink.
  void endOfStream() override {
    _state->send(ValueMap{{kEnd, true}});
    _state->active = false;
  }

 private:
  std::shared_ptr<SinkState> _state;
};

// The application's side of one stream.
struct SubscriptionState {
  // The events callback holds a raw pointer to this state, so stopReceiving clears that callback;
  // finished also tells the destructor not to send a cancel.
  CorvaneDesktopMessengerRef messenger;
  QString channel;
  QString stream;
  Value args;
  EventChannel::OnEvent on_event;
  EventChannel::OnError on_error;
  EventChannel::OnDone on_done;
  bool finished = false;  // ended, failed or cancelled: nothing more reaches the callbacks

  QByteArray eventsChannel() const { return eventsChannelName(channel, stream).toUtf8(); }
  void stopReceiving() {
    finished = true;
    CorvaneDesktopMessengerSetCallback(messenger, eventsChannel().constData(), nullptr, nullptr);
  }

  static void onMessage(CorvaneDesktopMessengerRef, const char*, const uint8_t* message, size_t message_size,
                        const CorvaneDesktopMessageResponseHandle*, void* user_data) {
    auto* state = static_cast<SubscriptionState*>(user_data);
    if (state->finished) return;
    std::optional<ValueMap> map = decodeMap(message, message_size);
    if (!map) {
      qCWarning(lcChannels).noquote() << "a message on the event stream of" << state->channel << "is not an event";
      return;
    }
    // "event" wins over "error", which wins over "end"; other maps are ignored. An error leaves
    // the stream open, so later events still arrive.
    if (map->contains(kEvent)) {
      if (state->on_event) state->on_event(map->value(kEvent));
    } else if (map->value(kError).isMap()) {
      if (state->on_error) state->on_error(errorFromValue(map->value(kError)));
    } else if (map->contains(kEnd)) {
      // Stopping first marks the stream finished, so destroying the subscription later sends no
      // cancel.
      state->stopReceiving();
      if (state->on_done) state->on_done();
    }
  }

  static void onListenReply(const uint8_t* data, size_t size, void* user_data) {
    std::unique_ptr<std::shared_ptr<SubscriptionState>> box(
        static_cast<std::shared_ptr<SubscriptionState>*>(user_data));
    std::shared_ptr<SubscriptionState> state = *box;
    // Already cancelled by its destructor: the late reply is ignored.
    if (state->finished) return;
    try {
      // The optional always holds a value here, so no-engine cannot occur; a success value is
      // discarded.
      readReply(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), state->channel,
                QStringLiteral("listen"));
    } catch (const ChannelError& error) {
      // A failed listen reports only the error; on_done is not called.
      state->stopReceiving();
      if (state->on_error) state->on_error(error);
    }
  }
};

class SubscriptionImpl : public EventChannel::Subscription {
 public:
  explicit SubscriptionImpl(std::shared_ptr<SubscriptionState> state) : _state(std::move(state)) {}
  // Only a running stream is cancelled. The callbacks are removed first so nothing reaches them,
  // and the cancel repeats the listen arguments and stream id without awaiting a reply.
  ~SubscriptionImpl() override {
    if (!_state->finished) {
      _state->stopReceiving();
      const QByteArray channel = _state->channel.toUtf8();
      const QByteArray call = encodeCall(QStringLiteral("cancel"), _state->args, _state->stream);
      CorvaneDesktopMessengerSendWithReply(_state->messenger, channel.constData(),
                                           reinterpret_cast<const uint8_t*>(call.constData()),
                                           static_cast<size_t>(call.size()), nullptr, nullptr);
    }
  }

 private:
  std::shared_ptr<SubscriptionState> _state;
};

}  // namespace

struct EventChannel::HandlerBox {
  StreamHandler handler;
  QString name;
  std::map<QString, std::shared_ptr<SinkState>> streams;

  // Sinks the handler still holds go inert once the handler is removed or replaced.
  ~HandlerBox() {
    for (auto& [id, sink] : streams) sink->active = false;
  }

  static void onMessage(CorvaneDesktopMessengerRef messenger, const char*, const uint8_t* message, size_t message_size,
                        const CorvaneDesktopMessageResponseHandle* response_handle, void* user_data) {
    auto* box = static_cast<HandlerBox*>(user_data);
    std::optional<CallEnvelope> call = readCall(message, message_size);
    if (!call || call->stream.isEmpty() ||
        (call->method != QLatin1String("listen") && call->method != QLatin1String("cancel"))) {
      respond(messenger, response_handle,
              errorReply(
                  QStringLiteral("malformed-call"),
                  QStringLiteral("A message on event channel \"%1\" is neither listen nor cancel").arg(box->name), {}));
      return;
    }
    StreamHandler handler = box->handler;  // copied: the handler may replace itself while it runs
    std::optional<ChannelError> refusal;
    if (call->method == QLatin1String("listen")) {
      // A listen that repeats a stream id replaces the old stream, whose sink goes inert.
      if (auto previous = box->streams.find(call->stream); previous != box->streams.end()) {
        previous->second->active = false;
        box->streams.erase(previous);
      }
      auto sink =
          std::make_shared<SinkState>(SinkState{messenger, eventsChannelName(box->name, call->stream).toUtf8(), true});
      // Registered before onListen runs, so events sent during the listen go out to the listener,
      // whose callback is already in place.
      box->streams[call->stream] = sink;
      if (handler.onListen) refusal = handler.onListen(call->args, std::make_unique<EventSinkImpl>(sink));
      // A refused stream is deactivated and forgotten; the refusal becomes the error reply.
      if (refusal) {
        sink->active = false;
        box->streams.erase(call->stream);
      }
    } else {
      // The stream stops even if onCancel refuses, which only changes the reply; onCancel runs
      // even for an unknown id.
      if (auto stream = box->streams.find(call->stream); stream != box->streams.end()) {
        stream->second->active = false;
        box->streams.erase(stream);
      }
      if (handler.onCancel) refusal = handler.onCancel(call->args);
    }
    respond(messenger, response_handle,
            refusal ? errorReply(refusal->code(), refusal->message(), refusal->details()) : successReply({}));
  }
};

EventChannel::EventChannel(CorvaneDesktopMessengerRef messenger, QString name)
    : _messenger(messenger), _name(std::move(name)) {}

EventChannel::~EventChannel() { setStreamHandler(std::nullopt); }

void EventChannel::setStreamHandler(std::optional<StreamHandler> handler) {
  const QByteArray channel = _name.toUtf8();
  if (!handler) {
    if (_handler) CorvaneDesktopMessengerSetCallback(_messenger, channel.constData(), nullptr, nullptr);
    _handler.reset();
    return;
  }
  // As for method channels, the new box is registered first; freeing the old one deactivates all
  // its sinks.
  auto box = std::make_unique<HandlerBox>();
  box->handler = std::move(*handler);
  box->name = _name;
  CorvaneDesktopMessengerSetCallback(_messenger, channel.constData(), &HandlerBox::onMessage, box.get());
  _handler = std::move(box);
}

std::unique_ptr<EventChannel::Subscription> EventChannel::listen(Value args, OnEvent onEvent, OnError onError,
                                                                 OnDone onDone) {
  auto state = std::make_shared<SubscriptionState>();
  state->messenger = _messenger;
  state->channel = _name;
  // A fresh UUID for each listening keeps several listeners on one channel apart.
  state->stream = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // Kept because the cancel sends the listen arguments again, while args is moved into the call
  // below.
  state->args = args;
  state->on_event = std::move(onEvent);
  state->on_error = std::move(onError);
  state->on_done = std::move(onDone);
  // Events are received before listening starts, so that none sent during the listen is missed.
  CorvaneDesktopMessengerSetCallback(_messenger, state->eventsChannel().constData(), &SubscriptionState::onMessage,
                                     state.get());
  const QByteArray channel = _name.toUtf8();
  const QByteArray call = encodeCall(QStringLiteral("listen"), std::move(args), state->stream);
  auto* box = new std::shared_ptr<SubscriptionState>(state);
  if (!CorvaneDesktopMessengerSendWithReply(_messenger, channel.constData(),
                                            reinterpret_cast<const uint8_t*>(call.constData()),
                                            static_cast<size_t>(call.size()), &SubscriptionState::onListenReply, box)) {
    delete box;
    state->finished = true;  // the messenger is gone: nothing to receive and nothing to cancel
  }
  return std::make_unique<SubscriptionImpl>(std::move(state));
}

}  // namespace corvane
