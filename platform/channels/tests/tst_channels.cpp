// Method and event channels across the engine's messenger, both sides in this process: results, errors with
// their details, the "no-handler" and "unanswered" errors, event streams with their errors, end and cancel.
#include <corvane/channels.h>
#include <corvane/corvane_desktop.h>
#include <corvane/wait_for.h>

#include "build_tree.h"
#include "drain_events.h"

#include <QCoreApplication>
#include <QTest>

#include <qcorotask.h>

#include <thread>

using corvane::ChannelError;
using corvane::EventChannel;
using corvane::EventSink;
using corvane::MethodChannel;
using corvane::MethodResult;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

using corvane::await;

// Gives the ChannelError a call ends with, or nullopt when it succeeds; other exceptions still
// propagate.
std::optional<ChannelError> callError(const MethodChannel& channel, const QString& method, Value args = {}) {
  try {
    await(channel.invoke(method, std::move(args)));
  } catch (const ChannelError& error) {
    return error;
  }
  return std::nullopt;
}

// Calls without waiting (a coroutine lambda's captures would die before it resumes: free functions).
QCoro::Task<> callInto(const MethodChannel& channel, QString method, Value& result, bool& finished) {
  // The task starts at once and runs until the reply wait; the caller keeps it and polls finished.
  result = co_await channel.invoke(method);
  finished = true;
}

// "none" marks success, so code stays nullopt only while the call is still waiting.
QCoro::Task<> callForCode(const MethodChannel& channel, QString method, std::optional<QString>& code) {
  try {
    co_await channel.invoke(method);
    code = QStringLiteral("none");
  } catch (const ChannelError& error) {
    code = error.code();
  }
}

// What a listener saw.
struct Seen {
  // Filled by the callbacks that listenInto installs; done counts end messages.
  std::vector<Value> events;
  std::vector<ChannelError> errors;
  int done = 0;
};

// The callbacks capture seen by reference, so seen must outlive the subscription; each test
// declares it first so that it is destroyed last.
std::unique_ptr<EventChannel::Subscription> listenInto(EventChannel& channel, Seen& seen, Value args = {}) {
  return channel.listen(
      std::move(args), [&seen](const Value& event) { seen.events.push_back(event); },
      [&seen](const ChannelError& error) { seen.errors.push_back(error); }, [&seen] { seen.done++; });
}

}  // namespace

// Each test gets a fresh engine, and both sides of every channel share its one messenger.
class ChannelsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    CorvaneDesktopEngineProperties properties{};
    // Kept in a local because properties only points into its bytes.
    const QByteArray library = corvane::testing::inBuildFolder(TEST_APP_PATH).toLocal8Bit();
    properties.aot_library_path = library.constData();
    _engine = CorvaneDesktopEngineCreate(&properties);
    QVERIFY(_engine);
    _messenger = CorvaneDesktopEngineGetMessenger(_engine);
  }
  void cleanup() {
    // A test that destroyed the engine itself clears _engine, so cleanup skips it.
    if (_engine) QVERIFY(CorvaneDesktopEngineDestroy(_engine));
    _engine = nullptr;
  }

  void methodCallGivesTheResult() {
    // Host and application channels share a name. Only the host installs a handler, so destroying
    // the application channel leaves that handler in place.
    MethodChannel host(_messenger, QStringLiteral("test/methods"));
    QString seen_method;
    Value seen_args;
    host.setMethodCallHandler([&](const QString& method, const Value& args, std::unique_ptr<MethodResult> result) {
      seen_method = method;
      seen_args = args;
      // Keys out of sorted order, a Timestamp and a double check that order, type and value
      // survive the round trip.
      result->success(ValueMap{
          {QStringLiteral("z"), 1}, {QStringLiteral("a"), corvane::Timestamp{1234567}}, {QStringLiteral("d"), 2.0}});
    });
    MethodChannel app(_messenger, QStringLiteral("test/methods"));
    // Non-ASCII text, a value beyond 32 bits (2^40 = 1099511627776) and null.
    const Value args = ValueList{QStringLiteral("é"), int64_t{1} << 40, nullptr};
    const Value result = await(app.invoke(QStringLiteral("compute"), args));
    QCOMPARE(seen_method, QStringLiteral("compute"));
    QCOMPARE(seen_args, args);
    QCOMPARE(result, Value(ValueMap{{QStringLiteral("z"), 1},
                                    {QStringLiteral("a"), corvane::Timestamp{1234567}},
                                    {QStringLiteral("d"), 2.0}}));
    // entries() keeps insertion order, so the first key is "z" although "a" sorts first.
    QCOMPARE(result.toMap().entries().front().first, QStringLiteral("z"));  // order kept
    QVERIFY(result[QStringLiteral("d")].isDouble());
    // A call without args sends null, which the handler records in seen_args.
    QCOMPARE(await(app.invoke(QStringLiteral("compute"))), result);
    QVERIFY(seen_args.isNull());
  }

  void errorCarriesCodeMessageAndDetails() {
    MethodChannel host(_messenger, QStringLiteral("test/methods"));
    host.setMethodCallHandler([](const QString&, const Value& args, std::unique_ptr<MethodResult> result) {
      result->error(QStringLiteral("not-found"), QStringLiteral("No such document"), args);
      result->success(1);  // a second answer is dropped
    });
    MethodChannel app(_messenger, QStringLiteral("test/methods"));
    const Value details = ValueMap{{QStringLiteral("path"), QStringLiteral("users/u1")}};
    // The handler echoes the arguments as the error's details, so the details must come back
    // equal.
    std::optional<ChannelError> error = callError(app, QStringLiteral("get"), details);
    QVERIFY(error);
    QCOMPARE(error->code(), QStringLiteral("not-found"));
    QCOMPARE(error->message(), QStringLiteral("No such document"));
    QCOMPARE(error->details(), details);
    // what() joins code and message with a colon and a space.
    QCOMPARE(QByteArray(error->what()), QByteArray("not-found: No such document"));
  }

  void callWithoutHandlerFailsWithNoHandler() {
    MethodChannel locale(_messenger, QStringLiteral("corvane/locale"));
    // Nothing in this process handles the channel, so the messenger's empty reply becomes
    // no-handler, and the message names the method.
    std::optional<ChannelError> error = callError(locale, QStringLiteral("getSystemLocale"));
    QVERIFY(error);
    QCOMPARE(error->code(), QStringLiteral("no-handler"));
    QVERIFY(error->message().contains(QStringLiteral("getSystemLocale")));

    // A handler removed (or its channel object gone) leaves the channel unhandled again.
    {
      // The scope ends with host destroyed, which removes its callback.
      MethodChannel host(_messenger, QStringLiteral("test/gone"));
      host.setMethodCallHandler(
          [](const QString&, const Value&, std::unique_ptr<MethodResult> result) { result->success(true); });
      MethodChannel app(_messenger, QStringLiteral("test/gone"));
      QCOMPARE(await(app.invoke(QStringLiteral("x"))), Value(true));
    }
    MethodChannel app(_messenger, QStringLiteral("test/gone"));
    QCOMPARE(callError(app, QStringLiteral("x"))->code(), QStringLiteral("no-handler"));
  }

  void droppedResultAnswersUnanswered() {
    MethodChannel host(_messenger, QStringLiteral("test/methods"));
    std::unique_ptr<MethodResult> kept;
    host.setMethodCallHandler([&](const QString& method, const Value&, std::unique_ptr<MethodResult> result) {
      // Any other method leaves the result to die with the handler call, which answers
      // "unanswered".
      if (method == QLatin1String("keep")) kept = std::move(result);  // answered later
    });
    MethodChannel app(_messenger, QStringLiteral("test/methods"));
    std::optional<ChannelError> error = callError(app, QStringLiteral("drop"));
    QVERIFY(error);
    QCOMPARE(error->code(), QStringLiteral("unanswered"));
    QVERIFY(error->message().contains(QStringLiteral("drop")));

    // An answer given later, outside the handler, arrives.
    bool finished = false;
    Value later;
    // The task is held so the call stays alive while the test answers it later, from outside the
    // handler.
    auto task = callInto(app, QStringLiteral("keep"), later, finished);
    QTRY_VERIFY(kept);
    // The handler has run, but the call is still waiting for the kept result.
    QVERIFY(!finished);
    kept->success(QStringLiteral("later"));
    QTRY_VERIFY(finished);
    QCOMPARE(later, Value(QStringLiteral("later")));
  }

  void callWaitingWhenTheEngineGoesFailsAndLateAnswersAreHarmless() {
    MethodChannel host(_messenger, QStringLiteral("test/methods"));
    std::unique_ptr<MethodResult> kept;
    host.setMethodCallHandler(
        [&](const QString&, const Value&, std::unique_ptr<MethodResult> result) { kept = std::move(result); });
    MethodChannel app(_messenger, QStringLiteral("test/methods"));
    std::optional<QString> code;
    // The call is in flight when the engine is destroyed below.
    auto task = callForCode(app, QStringLiteral("slow"), code);
    QTRY_VERIFY(kept);
    QVERIFY(CorvaneDesktopEngineDestroy(_engine));
    _engine = nullptr;
    // Checked without waiting: destroying the engine has already ended the waiting call with
    // no-handler.
    QCOMPARE(code, std::optional<QString>(QStringLiteral("no-handler")));
    kept->success(1);  // the messenger is gone: nothing happens
    kept.reset();
    // With the messenger gone, the send itself fails, giving no-engine rather than no-handler.
    std::optional<ChannelError> after = callError(app, QStringLiteral("slow"));
    QVERIFY(after);
    QCOMPARE(after->code(), QStringLiteral("no-engine"));
  }

  void eventStreamDeliversEventsErrorsAndEnd() {
    EventChannel host(_messenger, QStringLiteral("test/events"));
    Value listen_args;
    std::unique_ptr<EventSink> sink;
    host.setStreamHandler(EventChannel::StreamHandler{
        [&](const Value& args, std::unique_ptr<EventSink> new_sink) -> std::optional<ChannelError> {
          listen_args = args;
          new_sink->success(QStringLiteral("first"));  // sent during the listen: not missed
          sink = std::move(new_sink);
          return std::nullopt;
        },
        {}});
    EventChannel app(_messenger, QStringLiteral("test/events"));
    Seen seen;
    // The listen arguments are the text "user-1", which onListen sees as they were sent.
    auto subscription = listenInto(app, seen, QStringLiteral("user-1"));
    QTRY_VERIFY(sink);
    QCOMPARE(listen_args, Value(QStringLiteral("user-1")));
    sink->success(ValueMap{{QStringLiteral("uid"), QStringLiteral("u1")}});
    // An error event carries details 42 and does not end the stream: the null event after it still
    // arrives.
    sink->error(QStringLiteral("token-expired"), QStringLiteral("The token expired"), 42);
    sink->success(nullptr);
    sink->endOfStream();
    // Dropped by the sink after endOfStream, so seen.events stays at three.
    sink->success(QStringLiteral("after the end"));
    QTRY_COMPARE(seen.done, 1);
    QCOMPARE(seen.events, (std::vector<Value>{QStringLiteral("first"),
                                              ValueMap{{QStringLiteral("uid"), QStringLiteral("u1")}}, Value()}));
    QCOMPARE(seen.errors.size(), size_t{1});
    QCOMPARE(seen.errors[0].code(), QStringLiteral("token-expired"));
    QCOMPARE(seen.errors[0].message(), QStringLiteral("The token expired"));
    QCOMPARE(seen.errors[0].details(), Value(42));
    // Lets anything late be delivered before the count is checked again.
    corvane::testing::drainEvents();
    QCOMPARE(seen.events.size(), size_t{3});
  }

  void cancellingStopsTheStreamAndSeveralListenersAreApart() {
    EventChannel host(_messenger, QStringLiteral("test/events"));
    std::vector<std::unique_ptr<EventSink>> sinks;
    std::vector<Value> cancelled;
    host.setStreamHandler(
        EventChannel::StreamHandler{[&](const Value&, std::unique_ptr<EventSink> sink) -> std::optional<ChannelError> {
                                      sinks.push_back(std::move(sink));
                                      return std::nullopt;
                                    },
                                    [&](const Value& args) -> std::optional<ChannelError> {
                                      cancelled.push_back(args);
                                      return std::nullopt;
                                    }});
    EventChannel app(_messenger, QStringLiteral("test/events"));
    Seen first, second;
    auto one = listenInto(app, first, QStringLiteral("one"));
    auto two = listenInto(app, second, QStringLiteral("two"));
    // Both listens must reach the handler before any sink is used.
    QTRY_COMPARE(sinks.size(), size_t{2});
    sinks[0]->success(1);
    sinks[1]->success(2);
    // Waited for separately, since the two streams arrive as independent messages.
    QTRY_COMPARE(second.events.size(), size_t{1});
    QTRY_COMPARE(first.events.size(), size_t{1});
    QCOMPARE(first.events[0], Value(1));
    QCOMPARE(second.events[0], Value(2));

    one.reset();  // cancels the first stream only
    QTRY_COMPARE(cancelled.size(), size_t{1});
    QCOMPARE(cancelled[0], Value(QStringLiteral("one")));
    sinks[0]->success(10);  // inert after the cancel
    // The second stream still delivers, which shows the cancel touched only its own stream id.
    sinks[1]->success(20);
    QTRY_COMPARE(second.events.size(), size_t{2});
    QCOMPARE(first.events.size(), size_t{1});
    // A cancel is not an end, so on_done never ran.
    QCOMPARE(first.done, 0);

    // Removing the stream handler leaves the remaining sink inert.
    host.setStreamHandler(std::nullopt);
    // Removing the handler deactivated this sink, so the drain below finds nothing new.
    sinks[1]->success(30);
    corvane::testing::drainEvents();
    QCOMPARE(second.events.size(), size_t{2});
  }

  void refusedOrUnhandledListenReachesTheErrorCallback() {
    EventChannel host(_messenger, QStringLiteral("test/events"));
    host.setStreamHandler(EventChannel::StreamHandler{
        [](const Value&, std::unique_ptr<EventSink>) -> std::optional<ChannelError> {
          // The refusal's code, message and details reach the listener's error callback unchanged.
          return ChannelError(QStringLiteral("not-signed-in"), QStringLiteral("Sign in first"), QStringLiteral("d"));
        },
        {}});
    EventChannel app(_messenger, QStringLiteral("test/events"));
    Seen refused;
    auto subscription = listenInto(app, refused);
    QTRY_COMPARE(refused.errors.size(), size_t{1});
    QCOMPARE(refused.errors[0].code(), QStringLiteral("not-signed-in"));
    QCOMPARE(refused.errors[0].message(), QStringLiteral("Sign in first"));
    QCOMPARE(refused.errors[0].details(), Value(QStringLiteral("d")));

    // No handler on this channel: the listen's empty reply gives no-handler, and done stays 0
    // since a failed listen never calls on_done.
    EventChannel nobody(_messenger, QStringLiteral("test/nobody"));
    Seen unhandled;
    auto other = listenInto(nobody, unhandled);
    QTRY_COMPARE(unhandled.errors.size(), size_t{1});
    QCOMPARE(unhandled.errors[0].code(), QStringLiteral("no-handler"));
    QCOMPARE(unhandled.done, 0);
  }

  void malformedMessagesGetAnError() {
    MethodChannel host(_messenger, QStringLiteral("test/methods"));
    host.setMethodCallHandler(
        [](const QString&, const Value&, std::unique_ptr<MethodResult> result) { result->success(); });
    // Bytes that are not a method call are sent through sendBytes, bypassing MethodChannel. The
    // host answers malformed-call itself, and its handler never runs.
    const Value decoded = corvane::decodeCbor(sendBytes("test/methods", QByteArray("\xff\x00garbage", 9)));
    QCOMPARE(decoded[QStringLiteral("error")][QStringLiteral("code")], Value(QStringLiteral("malformed-call")));
  }

  // A handler given the arguments undecoded gets them as encodeCbor writes them, however the caller wrote
  // them, and may answer from another thread.
  void encodedHandlerGetsTheArgumentsBytesAndAnswersFromAnyThread() {
    MethodChannel host(_messenger, QStringLiteral("test/encoded"));
    std::vector<corvane::EncodedCall> calls;
    std::vector<std::thread> answering;
    // Each call is recorded, then answered from a new thread that owns the moved result, as the
    // header allows.
    host.setEncodedCallHandler([&](corvane::EncodedCall call, std::unique_ptr<MethodResult> result) {
      calls.push_back(call);
      answering.emplace_back(
          [args = call.args, result = std::move(result)] { result->success(corvane::decodeCbor(args)); });
    });
    MethodChannel app(_messenger, QStringLiteral("test/encoded"));
    const Value args = ValueMap{{QStringLiteral("path"), QStringLiteral("é/1")},
                                {QStringLiteral("data"), ValueMap{{QStringLiteral("at"), corvane::Timestamp{-5}}}}};
    // The answering thread echoes the decoded args, so the reply equals what was sent.
    QCOMPARE(await(app.invoke(QStringLiteral("set"), args)), args);
    // The same call with lengths left open, as another encoder may write it.
    const QByteArray open(
        "\xbf\x66method\x63set\x64"
        "args\x9f\x01\x02\xff\xff",
        22);
    // Sent raw because invoke would write definite lengths; the handler must still receive
    // encodeCbor's bytes.
    const Value reply = corvane::decodeCbor(sendBytes("test/encoded", open));
    QCOMPARE(reply[QStringLiteral("ok")], Value(ValueList{1, 2}));
    // Joined so that every answering thread has finished before the channel and the vectors go.
    for (std::thread& thread : answering) thread.join();
    // Two calls reached the handler: the invoke and the raw message.
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(calls[0].method, QStringLiteral("set"));
    QCOMPARE(calls[0].args, corvane::encodeCbor(args));
    QCOMPARE(calls[1].args, corvane::encodeCbor(ValueList{1, 2}));
  }

 private:
  // Sends a message of the caller's own bytes and gives the reply's.
  QByteArray sendBytes(const char* channel, const QByteArray& message) {
    // reply lives on this stack frame, so the function waits for the callback before returning; a
    // refused send, or no reply within qWaitFor's timeout, ends the run.
    struct Reply {
      QByteArray data;
      bool done = false;
    } reply;
    if (!CorvaneDesktopMessengerSendWithReply(
            _messenger, channel, reinterpret_cast<const uint8_t*>(message.constData()), message.size(),
            [](const uint8_t* data, size_t size, void* user_data) {
              // A captureless lambda converts to the plain function pointer the messenger takes;
              // the Reply comes back through user_data.
              auto* r = static_cast<Reply*>(user_data);
              r->data = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
              r->done = true;
            },
            &reply))
      qFatal("the messenger refused a message");
    if (!QTest::qWaitFor([&] { return reply.done; })) qFatal("no reply on %s", channel);
    return reply.data;
  }

  CorvaneDesktopEngineRef _engine = nullptr;
  CorvaneDesktopMessengerRef _messenger = nullptr;
};

// A GUI-less QCoreApplication supplies the event loop on which replies and events arrive.
QTEST_GUILESS_MAIN(ChannelsTest)
#include "tst_channels.moc"
