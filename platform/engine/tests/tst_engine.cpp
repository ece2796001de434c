// The engine over its C interface: loading the test application library and running its entry point, the
// failures that give no engine, the first-frame callback, the registrars and the messenger.
#include <corvane/channels.h>
#include <corvane/corvane_desktop.h>
#include <corvane/wait_for.h>

#include "drain_events.h"
#include "view_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <qcorotask.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>

using corvane::ChannelError;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

using corvane::await;

// A method call's error, or nullopt when it succeeded.
std::optional<ChannelError> callError(const corvane::MethodChannel& channel, const QString& method, Value args = {}) {
  // corvane::await blocks on the call's result, so the returned optional reflects the finished
  // call; only ChannelError is caught, and any other exception still fails the test.
  try {
    await(channel.invoke(method, std::move(args)));
  } catch (const ChannelError& error) {
    return error;
  }
  return std::nullopt;
}

// The test application library is looked up beside the test program, not in the working folder;
// initTestCase checks it exists so later tests fail for a real reason.
QString testAppPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/data/app.so"); }

// The returned engine belongs to the caller, who must hand it to CorvaneDesktopEngineDestroy or to
// a view controller. aot_library_path points into `library`, which lives through the create call.
CorvaneDesktopEngineRef createEngine(const QByteArray& library, const char* entry = nullptr) {
  // Value-initialised, so every field not set below starts zero or null.
  CorvaneDesktopEngineProperties properties{};
  properties.assets_path = "data/corvane_assets";
  properties.icu_data_path = "data/icudtl.dat";
  properties.aot_library_path = library.constData();
  properties.dart_entrypoint = entry;
  return CorvaneDesktopEngineCreate(&properties);
}

// Captures what is written to std::cerr while it lives.
class CerrCapture {
 public:
  // _buffer is declared before _previous, so it is already constructed when its buffer is swapped
  // into std::cerr in this initialiser.
  CerrCapture() : _previous(std::cerr.rdbuf(_buffer.rdbuf())) {}
  // The destructor body runs before _buffer is destroyed, so std::cerr never points at a dead
  // buffer.
  ~CerrCapture() { std::cerr.rdbuf(_previous); }
  std::string text() const { return _buffer.str(); }

 private:
  std::stringstream _buffer;
  std::streambuf* _previous;
};

// Filled by recordMessage. `calls` counts deliveries so tests can wait on it, and `handle` keeps
// only the latest message's response handle, overwritten by each delivery.
struct Received {
  QByteArray message;
  QString channel;
  const CorvaneDesktopMessageResponseHandle* handle = nullptr;
  int calls = 0;
  bool on_main_thread = false;
};

// Matches the messenger's callback signature. user_data is the Received given to
// CorvaneDesktopMessengerSetCallback, and the bytes are copied so they can be compared after the
// callback returns.
void recordMessage(CorvaneDesktopMessengerRef, const char* channel, const uint8_t* message, size_t size,
                   const CorvaneDesktopMessageResponseHandle* handle, void* user_data) {
  auto* received = static_cast<Received*>(user_data);
  received->message = QByteArray(reinterpret_cast<const char*>(message), static_cast<qsizetype>(size));
  received->channel = QString::fromUtf8(channel);
  received->handle = handle;
  received->calls++;
  // Checks that delivery happens on the application's thread, where the event loop runs.
  received->on_main_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
}

struct Reply {
  QByteArray data;
  int calls = 0;
  bool on_main_thread = false;
};

// A reply of size 0 gives an empty QByteArray, which the tests read as the answer of a channel
// with no handler.
void recordReply(const uint8_t* data, size_t size, void* user_data) {
  auto* reply = static_cast<Reply*>(user_data);
  reply->data = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  reply->calls++;
  reply->on_main_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Returns the messenger's own result: true when the message was accepted, false once its engine is
// gone.
bool send(CorvaneDesktopMessengerRef messenger, const char* channel, const QByteArray& message, Reply* reply) {
  return CorvaneDesktopMessengerSendWithReply(messenger, channel, reinterpret_cast<const uint8_t*>(message.constData()),
                                              static_cast<size_t>(message.size()), &recordReply, reply);
}

// The destruction handler gets no user data, hence this global; the registrar test clears it right
// before destroying its engine.
std::vector<std::string> destroyed_registrars;
void recordDestroyed(CorvaneDesktopPluginRegistrarRef registrar) {
  // The registrar's messenger is still there while its plug-in releases what it registered.
  destroyed_registrars.push_back(CorvaneDesktopPluginRegistrarGetMessenger(registrar) ? "with messenger" : "none");
}

}  // namespace

// QTEST_MAIN runs initTestCase first, then each private slot as one test.
class EngineTest : public QObject {
  Q_OBJECT

 private slots:
  // Stops the whole run at once, naming the expected path, when the library is absent.
  void initTestCase() { QVERIFY2(QFile::exists(testAppPath()), qPrintable(testAppPath())); }

  void runsTheEntryPointWithItsArgumentsAndTheView() {
    // Relative paths go by the program's folder, whatever the working folder.
    QTemporaryDir elsewhere;
    // Only the controller's construction happens in the temporary folder, so the relative data
    // paths must be resolved then.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    vorbel::ProjectDescription project(VORBEL_PATH("data"));
    project.set_entry_point_arguments({"héllo wörld", "--flag", "日本語"});
    vorbel::ViewController controller(400, 300, project);
    // Restored before any QVERIFY, since a failing QVERIFY returns from the test and would
    // otherwise leave later tests in the temporary folder.
    QDir::setCurrent(previous);
    QVERIFY(controller);
    QVERIFY(controller.view());

    // The engine hands the view out as an opaque pointer; it is cast back here.
    auto* view = static_cast<QQuickView*>(CorvaneDesktopEngineGetQuickView(controller.engine()->handle()));
    QVERIFY(view);
    // Not inside the creation: the host registers its plug-ins first, and the entry point runs on the loop.
    QVERIFY(!view->rootObject());
    // Spins the event loop until the entry point has set the content.
    QTRY_VERIFY(view->rootObject());
    QCOMPARE(view->rootObject()->objectName(), QStringLiteral("testRoot"));
    QCOMPARE(view->resizeMode(), QQuickView::SizeRootObjectToView);
    // The controller's size is in device pixels: at a device pixel ratio of 2 the view reports
    // 200x150, and times 2 gives 400x300.
    QCOMPARE(view->size() * view->devicePixelRatio(), QSize(400, 300));
    QCOMPARE(controller.view()->GetNativeWindow(), reinterpret_cast<CorvaneNativeWindow>(view->winId()));
    QVERIFY(controller.view()->GetNativeWindow());

    corvane::MethodChannel app(controller.engine()->messenger(), QStringLiteral("corvane_test/app"));
    // The non-ASCII arguments come back unchanged, and argv is not null when arguments are given.
    QCOMPARE(await(app.invoke(QStringLiteral("arguments"))),
             Value(ValueList{QStringLiteral("héllo wörld"), QStringLiteral("--flag"), QStringLiteral("日本語")}));
    QCOMPARE(await(app.invoke(QStringLiteral("argvWasNull"))), Value(false));
    // The application sees the assets folder as an absolute path under the program's folder, with
    // native separators.
    QCOMPARE(await(app.invoke(QStringLiteral("assets"))),
             Value(QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                            QStringLiteral("/data/corvane_assets"))));
  }

  // With no arguments set, the entry point gets a null argv and the application reports an empty
  // list.
  void withoutArgumentsTheEntryPointGetsNoList() {
    vorbel::ViewController controller(200, 100, vorbel::ProjectDescription(VORBEL_PATH("data")));
    QVERIFY(controller);
    corvane::MethodChannel app(controller.engine()->messenger(), QStringLiteral("corvane_test/app"));
    QCOMPARE(await(app.invoke(QStringLiteral("arguments"))), Value(ValueList{}));
    QCOMPARE(await(app.invoke(QStringLiteral("argvWasNull"))), Value(true));
  }

  // Paths are the base folder, a slash and the name: "./x/../data/" gives "./x/../data//app.so",
  // with the doubled slash kept.
  void projectDescriptionJoinsAsWritten() {
    const vorbel::ProjectDescription data(VORBEL_PATH("data"));
    QCOMPARE(data.assets_path(), vorbel::PathString(VORBEL_PATH("data/corvane_assets")));
    QCOMPARE(data.icu_data_path(), vorbel::PathString(VORBEL_PATH("data/icudtl.dat")));
    QCOMPARE(data.aot_library_path(), vorbel::PathString(VORBEL_PATH("data/app.so")));
    QVERIFY(data.entry_point().empty());
    QVERIFY(data.entry_point_arguments().empty());
    // No normalising: the base folder is taken as written.
    const vorbel::ProjectDescription odd(VORBEL_PATH("./x/../data/"));
    QCOMPARE(odd.aot_library_path(), vorbel::PathString(VORBEL_PATH("./x/../data//app.so")));
  }

  void callsAcrossTheApplicationLibrary() {
    vorbel::ViewController controller(200, 100, vorbel::ProjectDescription(VORBEL_PATH("data")));
    QVERIFY(controller);
    corvane::MethodChannel app(controller.engine()->messenger(), QStringLiteral("corvane_test/app"));

    const Value document = ValueMap{{QStringLiteral("b"), 1},
                                    {QStringLiteral("a"), 2.5},
                                    {QStringLiteral("list"), ValueList{true, nullptr, QStringLiteral("x")}}};
    // A map with keys in non-sorted order and a list mixing true, null and a text must come back
    // equal to what was sent.
    QCOMPARE(await(app.invoke(QStringLiteral("echo"), document)), document);

    // The application's "fail" method answers with an error whose details are the arguments it was
    // called with.
    std::optional<ChannelError> failure = callError(app, QStringLiteral("fail"), document);
    QVERIFY(failure);
    QCOMPARE(failure->code(), QStringLiteral("test-failure"));
    QCOMPARE(failure->message(), QStringLiteral("It failed as asked"));
    QCOMPARE(failure->details(), document);

    // The application takes "drop" without answering, and the caller gets an "unanswered" error
    // rather than waiting forever.
    std::optional<ChannelError> unanswered = callError(app, QStringLiteral("drop"));
    QVERIFY(unanswered);
    QCOMPARE(unanswered->code(), QStringLiteral("unanswered"));

    // The application's own call on the locale channel, which nobody handles, fails with "no-handler".
    QTRY_COMPARE(await(app.invoke(QStringLiteral("localeError"))), Value(QStringLiteral("no-handler")));
  }

  // Without a library neither a bare Engine nor a controller gets a handle, and the controller
  // prints exactly one line.
  void missingLibraryGivesNoEngineAndTheErrorLine() {
    QTemporaryDir empty;
    const std::string base = empty.path().toStdString();
    vorbel::Engine engine{vorbel::ProjectDescription(base)};
    QVERIFY(!engine.handle());
    QVERIFY(!engine.messenger());

    // Started after the bare Engine, so only the controller's output is compared; any extra text
    // would break the exact match.
    CerrCapture capture;
    vorbel::ViewController controller(200, 100, vorbel::ProjectDescription(base));
    QVERIFY(!controller);
    QVERIFY(!controller.view());
    QCOMPARE(capture.text(), std::string("Failed to create view controller.\n"));
  }

  // Each bad input must give a null engine or controller: a file that is not a library, an empty
  // path, null properties, an unknown entry name and a null engine.
  void brokenLibraryOrMissingEntryPointGivesNoEngine() {
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("app.so")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a shared library");
    broken.close();
    QVERIFY(!createEngine(broken.fileName().toUtf8()));
    QVERIFY(!createEngine(QByteArray()));
    QVERIFY(!CorvaneDesktopEngineCreate(nullptr));
    QVERIFY(!createEngine(testAppPath().toUtf8(), "NoSuchEntryPoint"));
    QVERIFY(!CorvaneDesktopViewControllerCreate(100, 100, nullptr));

    // Naming the default entry point works like passing none; Destroy returns true for an engine
    // no controller owns.
    CorvaneDesktopEngineRef named = createEngine(testAppPath().toUtf8(), CORVANE_DEFAULT_ENTRY_POINT);
    QVERIFY(named);
    QVERIFY(CorvaneDesktopEngineDestroy(named));
  }

  void firstFrameCallbackRunsOnceOnTheEventLoop() {
    vorbel::ViewController controller(200, 100, vorbel::ProjectDescription(VORBEL_PATH("data")));
    QVERIFY(controller);
    auto* view = static_cast<QQuickView*>(CorvaneDesktopEngineGetQuickView(controller.engine()->handle()));
    // The view stays hidden after creation; in this test only the callback shows it.
    QVERIFY(!view->isVisible());

    int calls = 0;
    bool on_main_thread = false;
    controller.engine()->SetNextFrameCallback([&] {
      calls++;
      on_main_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
      view->show();  // what the host does
    });
    // ForceRedraw only asks for a frame, and the callback is queued to the event loop, so it has
    // not run when the call returns.
    controller.ForceRedraw();
    QCOMPARE(calls, 0);  // never inside the call
    QTRY_COMPARE(calls, 1);
    QVERIFY(on_main_thread);
    QTRY_VERIFY(view->isExposed());
    // Connected after the view is exposed, so the spy waits for the frame of the next redraw.
    QSignalSpy swapped(view, &QQuickWindow::frameSwapped);
    controller.ForceRedraw();
    QVERIFY(swapped.wait());  // the frame that would have called it again
    // Runs queued events, so a second call that was posted would have happened before the
    // comparison.
    corvane::testing::drainEvents();
    QCOMPARE(calls, 1);

    // A callback set while the view is on screen comes after its next frame.
    int later = 0;
    // Setting a callback again arms it for one more frame; the first one fired only once.
    controller.engine()->SetNextFrameCallback([&] { later++; });
    controller.ForceRedraw();
    QTRY_COMPARE(later, 1);
  }

  // With --content-later the application sets its root object later, so frames drawn meanwhile
  // have no content.
  void firstFrameCallbackWaitsForTheContent() {
    vorbel::ProjectDescription project(VORBEL_PATH("data"));
    project.set_entry_point_arguments({"--content-later"});
    vorbel::ViewController controller(200, 100, project);
    QVERIFY(controller);
    auto* view = static_cast<QQuickView*>(CorvaneDesktopEngineGetQuickView(controller.engine()->handle()));
    view->show();  // frames come, without content yet
    QVERIFY(QTest::qWaitForWindowExposed(view));

    int calls = 0;
    bool had_content = false;
    controller.engine()->SetNextFrameCallback([&] {
      calls++;
      had_content = view->rootObject() != nullptr;
    });
    QSignalSpy swapped(view, &QQuickWindow::frameSwapped);
    controller.ForceRedraw();
    QVERIFY(swapped.wait());  // a frame without the content
    // After a frame without content has been swapped and queued events run, the callback still has
    // not been called.
    corvane::testing::drainEvents();
    QCOMPARE(calls, 0);
    QTRY_COMPARE(calls, 1);
    // When the callback does come, the content is already there.
    QVERIFY(had_content);
  }

  // As the runner does: the view is a shown child of the host's window, which stays hidden until the first
  // frame. Such a child is exposed and would draw its content unseen first: the callback comes before any
  // frame with the content, so that the first one is drawn on screen.
  void firstFrameCallbackInAHiddenHostWindowComesBeforeTheContentIsDrawn() {
    vorbel::ProjectDescription project(VORBEL_PATH("data"));
    project.set_entry_point_arguments({"--content-later"});
    vorbel::ViewController controller(200, 100, project);
    QVERIFY(controller);
    auto* view = static_cast<QQuickView*>(CorvaneDesktopEngineGetQuickView(controller.engine()->handle()));
    QWindow host;
    host.resize(200, 100);
    host.create();
    // The view becomes a child window of `host`, which is created but not shown; the child itself
    // is made visible.
    view->setParent(&host);
    view->setVisible(true);

    // Read while the interface thread waits for the frame to synchronise.
    std::atomic<int> content_frames = 0;
    // A direct connection runs the lambda on the thread that synchronises the frame, so the
    // counter is atomic.
    QObject::connect(
        view, &QQuickWindow::beforeSynchronizing, view,
        [&] {
          if (view->rootObject()) content_frames++;
        },
        Qt::DirectConnection);
    // -1 means the callback has not run yet; the wait below allows up to 10 seconds for it.
    int content_frames_before_callback = -1;
    controller.engine()->SetNextFrameCallback([&] {
      content_frames_before_callback = content_frames;
      host.show();
    });
    QTRY_VERIFY_WITH_TIMEOUT(content_frames_before_callback >= 0, 10000);
    QVERIFY(view->rootObject());
    // No frame with content was synchronised before the callback showed the host.
    QCOMPARE(content_frames_before_callback, 0);
    QTRY_VERIFY(content_frames > 0);  // the window's first frame, on screen
  }

  // Once a controller is created with an engine, Destroy refuses it and returns false; destroying
  // the controller releases the engine too.
  void engineHandedToAControllerBelongsToIt() {
    CorvaneDesktopEngineRef engine = createEngine(testAppPath().toUtf8());
    QVERIFY(engine);
    CorvaneDesktopViewControllerRef controller = CorvaneDesktopViewControllerCreate(100, 100, engine);
    QVERIFY(controller);
    QCOMPARE(CorvaneDesktopViewControllerGetEngine(controller), engine);
    QVERIFY(!CorvaneDesktopEngineDestroy(engine));
    // For this message and a null window handle the controller reports that it did not handle it.
    QVERIFY(!CorvaneDesktopViewControllerHandleTopLevelWindowProc(controller, nullptr, 0x0010, 0, 0, nullptr));
    CorvaneDesktopViewControllerDestroy(controller);
  }

  // One registrar per name, and the same name gives the same registrar. Each registrar's messenger
  // is the engine's, and destroying the engine calls every destruction handler exactly once.
  void registrarsPerPluginAndTheirDestructionHandlers() {
    CorvaneDesktopEngineRef engine = createEngine(testAppPath().toUtf8());
    QVERIFY(engine);
    CorvaneDesktopPluginRegistrarRef first = CorvaneDesktopEngineGetPluginRegistrar(engine, "FirstPlugin");
    CorvaneDesktopPluginRegistrarRef second = CorvaneDesktopEngineGetPluginRegistrar(engine, "SecondPlugin");
    QVERIFY(first && second && first != second);
    QCOMPARE(CorvaneDesktopEngineGetPluginRegistrar(engine, "FirstPlugin"), first);
    QCOMPARE(CorvaneDesktopPluginRegistrarGetMessenger(first), CorvaneDesktopEngineGetMessenger(engine));
    CorvaneDesktopPluginRegistrarSetDestructionHandler(first, &recordDestroyed);
    CorvaneDesktopPluginRegistrarSetDestructionHandler(second, &recordDestroyed);
    // Cleared right before the destroy, so only this engine's two handlers are counted.
    destroyed_registrars.clear();
    QVERIFY(CorvaneDesktopEngineDestroy(engine));
    QCOMPARE(destroyed_registrars, (std::vector<std::string>{"with messenger", "with messenger"}));
  }

  // A message on a channel nobody listens on is still answered, later, on the event loop, with no
  // bytes.
  void messageOnAnUnhandledChannelGetsAnEmptyReply() {
    CorvaneDesktopEngineRef engine = createEngine(testAppPath().toUtf8());
    CorvaneDesktopMessengerRef messenger = CorvaneDesktopEngineGetMessenger(engine);
    QVERIFY(messenger);
    Reply reply;
    QVERIFY(send(messenger, "nobody/here", "ping", &reply));
    QCOMPARE(reply.calls, 0);  // never inside the send call
    QTRY_COMPARE(reply.calls, 1);
    QVERIFY(reply.data.isEmpty());
    QVERIFY(reply.on_main_thread);

    // A method call on a channel with no handler fails with "no-handler", and its message names
    // the channel.
    corvane::MethodChannel locale(messenger, QStringLiteral("corvane/locale"));
    std::optional<ChannelError> error = callError(locale, QStringLiteral("getSystemLocale"));
    QVERIFY(error);
    QCOMPARE(error->code(), QStringLiteral("no-handler"));
    QVERIFY(error->message().contains(QStringLiteral("corvane/locale")));
    QVERIFY(CorvaneDesktopEngineDestroy(engine));
  }

  // The messenger keeps its own copies of messages and answers. A message is answered at most
  // once, and replies always arrive on the event loop.
  void messagesAreCopiedAndAnsweredOnce() {
    CorvaneDesktopEngineRef engine = createEngine(testAppPath().toUtf8());
    CorvaneDesktopMessengerRef messenger = CorvaneDesktopEngineGetMessenger(engine);
    Received received;
    CorvaneDesktopMessengerSetCallback(messenger, "test/copy", &recordMessage, &received);

    QByteArray message("original");
    Reply reply;
    QVERIFY(send(messenger, "test/copy", message, &reply));
    // Overwriting the caller's buffer after the send must not change what the handler receives.
    message.fill('x');  // the messenger has its own copy
    QCOMPARE(received.calls, 0);
    QTRY_COMPARE(received.calls, 1);
    QCOMPARE(received.message, QByteArray("original"));
    QCOMPARE(received.channel, QStringLiteral("test/copy"));
    QVERIFY(received.on_main_thread);

    QByteArray answer("answer");
    CorvaneDesktopMessengerSendResponse(messenger, received.handle,
                                        reinterpret_cast<const uint8_t*>(answer.constData()),
                                        static_cast<size_t>(answer.size()));
    // Overwriting the answer's buffer after responding must not change the reply delivered below.
    answer.fill('y');
    CorvaneDesktopMessengerSendResponse(messenger, received.handle, nullptr, 0);  // a second answer is dropped
    QCOMPARE(reply.calls, 0);
    QTRY_COMPARE(reply.calls, 1);
    QCOMPARE(reply.data, QByteArray("answer"));
    corvane::testing::drainEvents();
    // After queued events have run, the dropped second answer still has not reached the reply
    // callback.
    QCOMPARE(reply.calls, 1);

    // A message without reply reaches the handler too; a response to it goes nowhere.
    QVERIFY(CorvaneDesktopMessengerSend(messenger, "test/copy", reinterpret_cast<const uint8_t*>("one-way"), 7));
    // 7 is the byte length of "one-way"; its delivery bumps the count to 2.
    QTRY_COMPARE(received.calls, 2);
    QCOMPARE(received.message, QByteArray("one-way"));
    CorvaneDesktopMessengerSendResponse(messenger, received.handle, nullptr, 0);

    // A response from another thread arrives on the event loop.
    Reply threaded;
    QVERIFY(send(messenger, "test/copy", "from a worker", &threaded));
    QTRY_COMPARE(received.calls, 3);
    // The response is sent from a worker thread, but the reply callback still runs on the main
    // thread.
    std::thread worker([&] {
      CorvaneDesktopMessengerSendResponse(messenger, received.handle, reinterpret_cast<const uint8_t*>("done"), 4);
    });
    worker.join();
    QTRY_COMPARE(threaded.calls, 1);
    QCOMPARE(threaded.data, QByteArray("done"));
    QVERIFY(threaded.on_main_thread);

    // Without its handler, the channel answers empty.
    CorvaneDesktopMessengerSetCallback(messenger, "test/copy", nullptr, nullptr);
    // After the callback is cleared the channel answers empty, and the old handler is not called,
    // so received.calls stays at 3.
    Reply unhandled;
    QVERIFY(send(messenger, "test/copy", "again", &unhandled));
    QTRY_COMPARE(unhandled.calls, 1);
    QVERIFY(unhandled.data.isEmpty());
    QCOMPARE(received.calls, 3);
    QVERIFY(CorvaneDesktopEngineDestroy(engine));
  }

  // Destroying the engine settles every outstanding reply before it returns. A message the handler
  // never answered gets an empty reply, a queued answer is still delivered, and a message not yet
  // delivered gets an empty reply without reaching the handler.
  void unansweredMessagesGetAnEmptyReplyWhenTheEngineGoes() {
    CorvaneDesktopEngineRef engine = createEngine(testAppPath().toUtf8());
    CorvaneDesktopMessengerRef messenger = CorvaneDesktopEngineGetMessenger(engine);
    Received received;
    CorvaneDesktopMessengerSetCallback(messenger, "test/drop", &recordMessage, &received);
    Reply dropped, answered, undelivered;
    QVERIFY(send(messenger, "test/drop", "kept waiting", &dropped));
    QTRY_COMPARE(received.calls, 1);
    // Kept because the next delivery overwrites received.handle.
    const CorvaneDesktopMessageResponseHandle* dropped_handle = received.handle;
    QVERIFY(send(messenger, "test/drop", "answered", &answered));
    QTRY_COMPARE(received.calls, 2);
    CorvaneDesktopMessengerSendResponse(messenger, received.handle, reinterpret_cast<const uint8_t*>("late"), 4);
    QVERIFY(send(messenger, "test/drop", "never delivered", &undelivered));

    QVERIFY(CorvaneDesktopEngineDestroy(engine));
    // Plain QCOMPARE, not QTRY: the replies must already have arrived when Destroy returns.
    QCOMPARE(dropped.calls, 1);
    QVERIFY(dropped.data.isEmpty());
    QCOMPARE(answered.calls, 1);
    QCOMPARE(answered.data, QByteArray("late"));
    QCOMPARE(undelivered.calls, 1);
    QVERIFY(undelivered.data.isEmpty());
    QCOMPARE(received.calls, 2);

    // Afterwards the handles are inert.
    CorvaneDesktopMessengerSendResponse(messenger, dropped_handle, reinterpret_cast<const uint8_t*>("x"), 1);
    Reply after;
    // Once the engine is destroyed the messenger refuses sends, and responding or setting a
    // callback on it does nothing.
    QVERIFY(!send(messenger, "test/drop", "after", &after));
    CorvaneDesktopMessengerSetCallback(messenger, "test/drop", &recordMessage, &received);
    corvane::testing::drainEvents();
    QCOMPARE(after.calls, 0);
    QCOMPARE(dropped.calls, 1);
  }

  // With a null monitor the DPI is the primary screen's logical DPI, rounded; CORVANE_TEST_DPI
  // overrides it, here with 144.
  void dpiOfTheScreenOrTheTestOverride() {
    QCOMPARE(CorvaneDesktopGetDpiForMonitor(nullptr),
             static_cast<unsigned int>(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch())));
    qputenv("CORVANE_TEST_DPI", "144");
    QCOMPARE(CorvaneDesktopGetDpiForMonitor(nullptr), 144u);
    qunsetenv("CORVANE_TEST_DPI");
    CorvaneDesktopResyncOutputStreams();
  }
};

// The moc output is included here because EngineTest, a Q_OBJECT, is declared in this source file.
QTEST_MAIN(EngineTest)
#include "tst_engine.moc"
