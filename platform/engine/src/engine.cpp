// The engine and its view controller over Qt Quick: loads the application library, runs its entry point
// with the view, and hands out the messenger and the plug-in registrars.
#include "engine_internal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <shellscalingapi.h>
#endif

Q_LOGGING_CATEGORY(lcEngine, "corvane.engine")
// Silent unless asked for (QT_LOGGING_RULES="corvane.engine.frames.debug=true"): the moment of the first
// frame with content on screen, to read beside Qt's own render-loop traces.
Q_LOGGING_CATEGORY(lcFrames, "corvane.engine.frames", QtInfoMsg)

namespace {

QString fromPathText(const CorvanePathChar* path) {
  if (!path) return {};
#ifdef _WIN32
  return QString::fromWCharArray(path);
#else
  return QString::fromUtf8(path);
#endif
}

PathString toPathText(const QString& path) {
#ifdef _WIN32
  return path.toStdWString();
#else
  return path.toStdString();
#endif
}

// A relative path is taken relative to the program's folder, not to the working folder.
QString resolvePath(const CorvanePathChar* path) {
  const QString text = QDir::fromNativeSeparators(fromPathText(path));
  if (text.isEmpty()) return {};
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(text));
}

void runNextFrameCallback(CorvaneDesktopEngine* engine) {
  CorvaneDesktopOnNextFrameCallback callback = std::exchange(engine->next_frame_callback, nullptr);
  void* user_data = std::exchange(engine->next_frame_user_data, nullptr);
  if (callback) callback(user_data);
}

// The application's content is in the view: its next frame is a real one, never a blank window.
bool hasContent(const CorvaneDesktopEngine* engine) {
  return engine->view && engine->view->status() == QQuickView::Ready && engine->view->rootObject();
}

// The view and every window it lies in are shown.
bool isShown(const CorvaneDesktopEngine* engine) {
  for (const QWindow* window = engine->view; window; window = window->parent()) {
    if (!window->isVisible()) return false;
  }
  return true;
}

void onFrameSwapped(CorvaneDesktopEngine* engine, Frame frame) {
  if (frame == Frame::Blank) return;
  if (frame == Frame::Shown && !std::exchange(engine->shown_content_drawn, true))
    qCDebug(lcFrames) << "first content frame";
  runNextFrameCallback(engine);
}

// The host keeps its window hidden until the first frame. A view with its content that is not on screen
// therefore calls back at once (on the next event-loop turn): the host shows the window, which draws that
// content as its first frame. A frame drawn before, unseen (a child view of a hidden window is exposed and
// draws), would only delay the one on screen. A view on screen calls back after its next frame with content.
void callBackIfHidden(CorvaneDesktopEngine* engine) {
  if (!engine->next_frame_callback || !hasContent(engine) || engine->callback_scheduled) return;
  engine->callback_scheduled = true;
  QTimer::singleShot(0, engine->context.get(), [engine] {
    engine->callback_scheduled = false;
    if (!engine->next_frame_callback || !hasContent(engine)) return;
    if (isShown(engine)) {
      engine->view->update();  // an on-screen frame comes
      return;
    }
    runNextFrameCallback(engine);
  });
}

#ifdef _WIN32
// The host makes the view's native window a child of its own with SetParent. Windows wants a top-level
// window that is re-parented so to carry the child style first (no caption, no frame, WS_CHILD), or it
// keeps its frame inside the host and takes focus and activation as a window of its own.
void prepareAsChildWindow(QQuickView* view) {
  view->setFlags(view->flags() | Qt::FramelessWindowHint);
  const HWND handle = reinterpret_cast<HWND>(view->winId());
  LONG_PTR style = ::GetWindowLongPtrW(handle, GWL_STYLE);
  style &= ~static_cast<LONG_PTR>(WS_POPUP | WS_OVERLAPPEDWINDOW);
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  ::SetWindowLongPtrW(handle, GWL_STYLE, style);
  ::SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
#endif

// A start that cannot go on: the view never shows, the reason is shown, and the host's loop ends with 1.
void failStartup(CorvaneDesktopEngine* engine, const QString& message) {
  engine->next_frame_callback = nullptr;
  const auto end = [] {
#ifdef _WIN32
    ::PostQuitMessage(1);
#endif
    QCoreApplication::exit(1);
    // A host running a loop of its own that neither of these ends (a GLib main loop).
    QTimer::singleShot(std::chrono::seconds(2), [] { std::_Exit(1); });
  };
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return end();
  // Closing the message, the last window, must not end the loop with 0 before it ends with 1.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  auto* box =
      new QMessageBox(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message, QMessageBox::Close);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, box, end);
  box->show();
}

void runEntryPoint(CorvaneDesktopEngine* engine) {
  std::vector<const char*> argv;
  for (const std::string& argument : engine->arguments) argv.push_back(argument.c_str());
  try {
    engine->entry_point(engine, static_cast<int>(argv.size()), argv.empty() ? nullptr : argv.data());
  } catch (const std::exception& error) {
    qCCritical(lcEngine) << "the application's entry point failed:" << error.what();
    return failStartup(engine, QString::fromUtf8(error.what()));
  } catch (...) {
    qCCritical(lcEngine) << "the application's entry point failed";
    return failStartup(engine, QStringLiteral("The application's entry point failed."));
  }
  callBackIfHidden(engine);
}

// A host that is not a Qt program (the Windows host runs only its own message loop) has no application
// object: the engine makes the one the interface needs (a QApplication: the charts draw with widgets'
// styles), for the rest of the process. Qt's event dispatcher then runs inside the host's own loop: the
// thread's GLib main context here, the thread's Win32 message queue on Windows.
void ensureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "vorbel";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

void destroyEngine(CorvaneDesktopEngine* engine) {
  // Plug-ins release what they registered, then every message still waiting gets its reply.
  for (auto it = engine->registrars.rbegin(); it != engine->registrars.rend(); ++it) {
    if ((*it)->on_destroyed) (*it)->on_destroyed(it->get());
  }
  engine->messenger->close();
  engine->context.reset();
  // The application library stays loaded: objects and static data of the application may outlive the
  // engine until the process ends.
  delete engine;
}

}  // namespace

extern "C" {

CorvaneDesktopEngineRef CorvaneDesktopEngineCreate(const CorvaneDesktopEngineProperties* properties) {
  if (!properties) return nullptr;
  ensureApplication();
  const QString library_path = resolvePath(properties->aot_library_path);
  if (library_path.isEmpty()) {
    qCWarning(lcEngine) << "no application library given";
    return nullptr;
  }
  auto engine = std::make_unique<CorvaneDesktopEngine>();
  engine->library.setFileName(library_path);
  if (!engine->library.load()) {
    qCWarning(lcEngine).noquote() << "cannot load the application library:" << engine->library.errorString();
    return nullptr;
  }
  const char* symbol = properties->dart_entrypoint && *properties->dart_entrypoint ? properties->dart_entrypoint
                                                                                   : CORVANE_DEFAULT_ENTRY_POINT;
  engine->entry_point = reinterpret_cast<CorvaneAppEntryPoint>(engine->library.resolve(symbol));
  if (!engine->entry_point) {
    qCWarning(lcEngine).noquote() << "the application library" << library_path << "has no entry point" << symbol;
    engine->library.unload();
    return nullptr;
  }
  engine->assets_path = toPathText(QDir::toNativeSeparators(resolvePath(properties->assets_path)));
  engine->icu_data_path = toPathText(QDir::toNativeSeparators(resolvePath(properties->icu_data_path)));
  for (int i = 0; i < properties->dart_entrypoint_argc && properties->dart_entrypoint_argv; ++i) {
    const char* argument = properties->dart_entrypoint_argv[i];
    engine->arguments.emplace_back(argument ? argument : "");
  }
  engine->messenger = corvane::engine::Messenger::create();
  engine->context = std::make_unique<QObject>();
  return engine.release();
}

bool CorvaneDesktopEngineDestroy(CorvaneDesktopEngineRef engine) {
  if (!engine) return false;
  if (engine->controller) {
    qCWarning(lcEngine) << "an engine that belongs to a view controller goes with the controller";
    return false;
  }
  destroyEngine(engine);
  return true;
}

CorvaneDesktopMessengerRef CorvaneDesktopEngineGetMessenger(CorvaneDesktopEngineRef engine) {
  return engine ? engine->messenger->ref() : nullptr;
}

CorvaneDesktopPluginRegistrarRef CorvaneDesktopEngineGetPluginRegistrar(CorvaneDesktopEngineRef engine,
                                                                        const char* plugin_name) {
  if (!engine || !plugin_name) return nullptr;
  for (const auto& registrar : engine->registrars) {
    if (registrar->name == plugin_name) return registrar.get();
  }
  auto registrar = std::make_unique<CorvaneDesktopPluginRegistrar>();
  registrar->engine = engine;
  registrar->name = plugin_name;
  engine->registrars.push_back(std::move(registrar));
  return engine->registrars.back().get();
}

void CorvaneDesktopEngineSetNextFrameCallback(CorvaneDesktopEngineRef engine,
                                              CorvaneDesktopOnNextFrameCallback callback, void* user_data) {
  if (!engine) return;
  engine->next_frame_callback = callback;
  engine->next_frame_user_data = user_data;
  callBackIfHidden(engine);
}

void CorvaneDesktopEngineReloadSystemFonts(CorvaneDesktopEngineRef) {
  // Qt follows the system's fonts itself.
}

void* CorvaneDesktopEngineGetQuickView(CorvaneDesktopEngineRef engine) {
  return engine ? engine->view.data() : nullptr;
}

const CorvanePathChar* CorvaneDesktopEngineGetAssetsPath(CorvaneDesktopEngineRef engine) {
  return engine ? engine->assets_path.c_str() : nullptr;
}

void CorvaneDesktopEngineFailStartup(CorvaneDesktopEngineRef engine, const char* message) {
  if (engine) failStartup(engine, QString::fromUtf8(message ? message : ""));
}

CorvaneDesktopViewControllerRef CorvaneDesktopViewControllerCreate(int width, int height,
                                                                   CorvaneDesktopEngineRef engine) {
  if (!engine) return nullptr;
  if (engine->controller) {
    qCWarning(lcEngine) << "the engine already belongs to a view controller";
    return nullptr;
  }
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    qCWarning(lcEngine) << "the view needs a QGuiApplication or QApplication";
    destroyEngine(engine);
    return nullptr;
  }

  auto controller = std::make_unique<CorvaneDesktopViewController>();
  controller->engine = engine;
  engine->controller = controller.get();

  auto* window = new QQuickView;
  controller->window = window;
  controller->view.window = window;
  engine->view = window;
  window->setResizeMode(QQuickView::SizeRootObjectToView);
#ifdef _WIN32
  prepareAsChildWindow(window);
#endif
  const qreal ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0;
  window->resize(qRound(std::max(width, 1) / ratio), qRound(std::max(height, 1) / ratio));
  // With a threaded render loop both signals come from the render thread; the interface thread waits while
  // a frame synchronises, so the frame's state is read then. A frame counts once it drew the content (a
  // child window of a hidden host window draws too, unseen); the event loop gets it queued.
  QObject::connect(
      window, &QQuickWindow::beforeSynchronizing, engine->context.get(),
      [engine] {
        engine->synced_frame = !hasContent(engine) ? Frame::Blank : isShown(engine) ? Frame::Shown : Frame::Hidden;
      },
      Qt::DirectConnection);
  QObject::connect(
      window, &QQuickWindow::frameSwapped, engine->context.get(),
      [engine] {
        const Frame frame = engine->synced_frame;
        QMetaObject::invokeMethod(
            engine->context.get(), [engine, frame] { onFrameSwapped(engine, frame); }, Qt::QueuedConnection);
      },
      Qt::DirectConnection);
  // The application may set its content after its entry point returns (after asynchronous start-up steps).
  // A view not on screen calls back as its content is set: by the next event-loop turn the view's pending
  // frame may already have drawn that content unseen, and the window's first frame on screen would come
  // after it.
  QObject::connect(window, &QQuickView::statusChanged, engine->context.get(), [engine] {
    if (engine->next_frame_callback && hasContent(engine) && !isShown(engine))
      runNextFrameCallback(engine);
    else
      callBackIfHidden(engine);
  });

  // The host registers its plug-ins right after this returns: the entry point runs after them.
  QTimer::singleShot(0, engine->context.get(), [engine] { runEntryPoint(engine); });
  return controller.release();
}

void CorvaneDesktopViewControllerDestroy(CorvaneDesktopViewControllerRef controller) {
  if (!controller) return;
  CorvaneDesktopEngine* engine = controller->engine;
  // The view first (the application's interface goes with it), then the engine. The host may have made the
  // view a child of its own window and destroyed that already: the guarded pointer then is null.
  delete controller->window.data();
  controller->view.window = nullptr;
  engine->controller = nullptr;
  destroyEngine(engine);
  delete controller;
}

CorvaneDesktopEngineRef CorvaneDesktopViewControllerGetEngine(CorvaneDesktopViewControllerRef controller) {
  return controller ? controller->engine : nullptr;
}

CorvaneDesktopViewRef CorvaneDesktopViewControllerGetView(CorvaneDesktopViewControllerRef controller) {
  return controller ? &controller->view : nullptr;
}

void CorvaneDesktopViewControllerForceRedraw(CorvaneDesktopViewControllerRef controller) {
  if (controller && controller->window) controller->window->update();
}

bool CorvaneDesktopViewControllerHandleTopLevelWindowProc(CorvaneDesktopViewControllerRef, CorvaneNativeWindow,
                                                          CorvaneWindowMessage, CorvaneWParam, CorvaneLParam,
                                                          CorvaneLResult*) {
  return false;  // Qt handles its own windows' messages; nothing comes to the engine this way
}

CorvaneNativeWindow CorvaneDesktopViewGetHWND(CorvaneDesktopViewRef view) {
  if (!view || !view->window) return nullptr;
  return reinterpret_cast<CorvaneNativeWindow>(view->window->winId());
}

unsigned int CorvaneDesktopGetDpiForMonitor(CorvaneNativeMonitor monitor) {
  bool ok = false;
  const unsigned int forced = qEnvironmentVariableIntValue("CORVANE_TEST_DPI", &ok);
  if (ok && forced > 0) return forced;
#ifdef _WIN32
  // The host's monitor is an HMONITOR, which Qt's screens do not name: Windows answers for it, and for the
  // primary monitor when there is none.
  HMONITOR handle =
      monitor ? static_cast<HMONITOR>(monitor) : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  UINT dpi_x = 96;
  UINT dpi_y = 96;
  if (::GetDpiForMonitor(handle, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) != S_OK || dpi_x == 0) return 96;
  return dpi_x;
#else
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 96;
  QScreen* screen = QGuiApplication::primaryScreen();
  for (QScreen* candidate : QGuiApplication::screens()) {
    if (candidate == monitor) screen = candidate;
  }
  if (!screen) return 96;
  const int dpi = qRound(screen->logicalDotsPerInch());
  return dpi > 0 ? static_cast<unsigned int>(dpi) : 96;
#endif
}

bool CorvaneDesktopMessengerSend(CorvaneDesktopMessengerRef messenger, const char* channel, const uint8_t* message,
                                 size_t message_size) {
  auto target = corvane::engine::Messenger::fromRef(messenger);
  return target && target->send(channel, message, message_size, nullptr, nullptr);
}

bool CorvaneDesktopMessengerSendWithReply(CorvaneDesktopMessengerRef messenger, const char* channel,
                                          const uint8_t* message, size_t message_size, CorvaneDesktopBinaryReply reply,
                                          void* user_data) {
  auto target = corvane::engine::Messenger::fromRef(messenger);
  return target && target->send(channel, message, message_size, reply, user_data);
}

void CorvaneDesktopMessengerSendResponse(CorvaneDesktopMessengerRef messenger,
                                         const CorvaneDesktopMessageResponseHandle* handle, const uint8_t* data,
                                         size_t data_size) {
  if (auto target = corvane::engine::Messenger::fromRef(messenger)) target->sendResponse(handle, data, data_size);
}

void CorvaneDesktopMessengerSetCallback(CorvaneDesktopMessengerRef messenger, const char* channel,
                                        CorvaneDesktopMessageCallback callback, void* user_data) {
  if (auto target = corvane::engine::Messenger::fromRef(messenger)) target->setCallback(channel, callback, user_data);
}

CorvaneDesktopMessengerRef CorvaneDesktopPluginRegistrarGetMessenger(CorvaneDesktopPluginRegistrarRef registrar) {
  return registrar ? registrar->engine->messenger->ref() : nullptr;
}

void CorvaneDesktopPluginRegistrarSetDestructionHandler(CorvaneDesktopPluginRegistrarRef registrar,
                                                        CorvaneDesktopOnPluginRegistrarDestroyed callback) {
  if (registrar) registrar->on_destroyed = callback;
}

}  // extern "C"
