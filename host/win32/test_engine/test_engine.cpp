// A small engine behind the engine's C interface, for testing the Windows host under Wine: the view is a
// plain child window, a frame is one paint of it, and everything the host asks for is recorded.
//
// Switches (environment variables):
//   VORBEL_TEST_FAIL=engine|view            the engine or the view controller cannot be created
//   VORBEL_TEST_FAIL=start                  the application's start fails: at the first frame the engine
//                                           ends the message loop with 1, as CorvaneDesktopEngineFailStartup
//   VORBEL_TEST_DPI=<n>                     every monitor reports this DPI
//   VORBEL_TEST_CLOSE_AFTER_FIRST_FRAME=1   the top-level window is asked to close after the first frame
//   VORBEL_TEST_ENGINE_HANDLES=<message>    the engine handles this top-level message itself (result 7)
#include <corvane/corvane_desktop.h>

#include "recorder.h"

#include <windows.h>

#include <objbase.h>
#include <shellscalingapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <set>
#include <string>
#include <vector>

using test_engine::EnvironmentValue;
using test_engine::Record;
using test_engine::ToUtf8;

// Every engine holds one messenger. The messenger functions below ignore their handle, so only its
// address matters: plug-ins get a non-null handle that is the same for all registrars of one
// engine.
struct CorvaneDesktopMessenger {};

// One is made for each CorvaneDesktopEngineGetPluginRegistrar call, even for a name asked before.
// The engine's vector owns it through a unique_ptr, so the address handed out stays put while the
// vector grows.
struct CorvaneDesktopPluginRegistrar {
  CorvaneDesktopEngine* engine;
  // Set by CorvaneDesktopPluginRegistrarSetDestructionHandler, where the last handler set wins.
  // DestroyEngine calls it once, before the engine is deleted.
  CorvaneDesktopOnPluginRegistrarDestroyed on_destroyed = nullptr;
};

// Made by CorvaneDesktopEngineCreate and listed in live_engines until DestroyEngine. After a view
// controller is created over it, the controller owns it.
struct CorvaneDesktopEngine {
  // A copy of the path given at creation, empty when none was given.
  // CorvaneDesktopEngineGetAssetsPath returns its buffer, valid only while the engine lives.
  std::wstring assets_path;
  CorvaneDesktopMessenger messenger;
  std::vector<std::unique_ptr<CorvaneDesktopPluginRegistrar>> registrars;
  // At most one callback is pending. A new set replaces it, and FrameDrawn clears it before
  // running it, so each set runs at most once.
  CorvaneDesktopOnNextFrameCallback next_frame = nullptr;
  void* next_frame_user_data = nullptr;
};

// Wraps the view's window. CorvaneDesktopViewGetHWND hands it out.
struct CorvaneDesktopView {
  HWND window = nullptr;
};

struct CorvaneDesktopViewController {
  CorvaneDesktopEngine* engine;
  // Held by value, so the pointer from CorvaneDesktopViewControllerGetView points into the
  // controller and dies with it.
  CorvaneDesktopView view;
};

namespace {

constexpr wchar_t kViewClassName[] = L"CorvaneTestEngineView";
// A private message in the application range, posted by ForceRedraw to draw a frame outside the
// WM_PAINT cycle.
constexpr UINT kDrawFrame = WM_APP + 1;
// The result written for a message the engine takes; the main window tests expect exactly this
// value back from SendMessageW.
constexpr CorvaneLResult kHandledResult = 7;

// Tracked by pointer identity. A handle is erased before it is deleted, so any later call with it
// fails IsLive.
std::set<CorvaneDesktopEngine*> live_engines;
std::set<CorvaneDesktopViewController*> live_controllers;

// Every call is checked against the live handles, so that a host using a released one shows in the record.
bool IsLive(CorvaneDesktopEngine* engine, const char* function) {
  if (live_engines.count(engine)) return true;
  Record(std::string("error ") + function + " got an engine that is not live");
  return false;
}

bool IsLive(CorvaneDesktopViewController* controller, const char* function) {
  if (live_controllers.count(controller)) return true;
  Record(std::string("error ") + function + " got a view controller that is not live");
  return false;
}

std::string PointerText(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

// The destruction handlers run first, while the engine and its registrars still exist. The
// registrars are then freed with the engine's vector.
void DestroyEngine(CorvaneDesktopEngine* engine) {
  for (auto& registrar : engine->registrars) {
    if (registrar->on_destroyed) registrar->on_destroyed(registrar.get());
  }
  live_engines.erase(engine);
  delete engine;
}

// Finds the module that holds this function from the function's own address, so the view class is
// registered for that module and not for the program. Because the reference count is left
// unchanged, nothing has to be freed.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// Whether the process is attached to a console (its screen buffer can be opened).
bool HasConsole() {
  // Opening the console screen buffer succeeds only when a console is attached; the handle is
  // closed again at once.
  HANDLE output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(output);
  return true;
}

// The host's window as it stands at the first frame: its title, and its place and size on the screen.
std::string HostWindowLine(HWND top_level) {
  // The buffer holds 63 characters and a terminating null, so a longer title is cut short.
  wchar_t title[64] = {};
  ::GetWindowTextW(top_level, title, 64);
  RECT frame{};
  ::GetWindowRect(top_level, &frame);
  // For example, a rectangle from (10, 10) to (1290, 730) gives "origin=10,10 size=1280x720".
  return "host-window title=" + ToUtf8(title) + " origin=" + std::to_string(frame.left) + "," +
         std::to_string(frame.top) + " size=" + std::to_string(frame.right - frame.left) + "x" +
         std::to_string(frame.bottom - frame.top);
}

// A frame: the view painted in one colour. The pending next-frame callback runs after it.
void FrameDrawn(HWND view, HDC context) {
  RECT area;
  ::GetClientRect(view, &area);
  HBRUSH brush = ::CreateSolidBrush(RGB(0x30, 0x30, 0x38));
  ::FillRect(context, &area, brush);
  ::DeleteObject(brush);

  // ViewControllerCreate stores the controller here. Before that it is null, and a paint then only
  // fills.
  auto* controller = reinterpret_cast<CorvaneDesktopViewController*>(::GetWindowLongPtrW(view, GWLP_USERDATA));
  if (!controller || !controller->engine->next_frame) return;
  CorvaneDesktopOnNextFrameCallback callback = controller->engine->next_frame;
  // Cleared before the callback runs, so a callback that sets a new one keeps it, and a paint
  // started from inside the callback does not run the old one again.
  controller->engine->next_frame = nullptr;
  HWND top_level = ::GetAncestor(view, GA_ROOT);
  // On a failed start the callback is dropped without running, so the window stays hidden. The 1
  // given to PostQuitMessage becomes the message loop's exit code.
  if (EnvironmentValue(L"VORBEL_TEST_FAIL") == L"start") {
    Record("start-failed");
    ::PostQuitMessage(1);
    return;
  }
  // Taken before the callback, so the record shows that the callback itself made the window
  // visible (visible-before=0 visible-after=1).
  const bool visible_before = ::IsWindowVisible(top_level);
  Record(HostWindowLine(top_level));
  callback(controller->engine->next_frame_user_data);
  Record("next-frame visible-before=" + std::to_string(visible_before) +
         " visible-after=" + std::to_string(::IsWindowVisible(top_level) != 0));
  // Posted rather than sent, so the close is handled only after this paint has returned.
  if (EnvironmentValue(L"VORBEL_TEST_CLOSE_AFTER_FIRST_FRAME") == L"1") ::PostMessageW(top_level, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK ViewProcedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // BeginPaint validates the update region; without it, WM_PAINT would keep arriving.
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC context = ::BeginPaint(view, &paint);
      FrameDrawn(view, context);
      ::EndPaint(view, &paint);
      return 0;
    }
    // Draws through GetDC, which also works for a hidden window that never receives WM_PAINT.
    case kDrawFrame: {
      HDC context = ::GetDC(view);
      FrameDrawn(view, context);
      ::ReleaseDC(view, context);
      return 0;
    }
  }
  return ::DefWindowProcW(view, message, wparam, lparam);
}

HWND CreateViewWindow(int width, int height) {
  // The function-local static registers the class once per process, on the first call. A failed
  // registration is remembered, so later calls also return null without trying again.
  static const bool registered = [] {
    WNDCLASSW view_class{};
    view_class.lpfnWndProc = ViewProcedure;
    view_class.hInstance = ThisModule();
    view_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    view_class.lpszClassName = kViewClassName;
    return ::RegisterClassW(&view_class) != 0;
  }();
  if (!registered) return nullptr;
  // Message-only until the host makes it the child of its window.
  return ::CreateWindowExW(0, kViewClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
                           HWND_MESSAGE, nullptr, ThisModule(), nullptr);
}

}  // namespace

extern "C" {

// The properties are recorded before any failure switch is checked, so a failed creation still
// leaves its line. A null entry point is written as "(null)".
CorvaneDesktopEngineRef CorvaneDesktopEngineCreate(const CorvaneDesktopEngineProperties* properties) {
  std::string line = "engine-create assets=" + ToUtf8(properties->assets_path) +
                     " icu=" + ToUtf8(properties->icu_data_path) + " aot=" + ToUtf8(properties->aot_library_path) +
                     " entry=" + (properties->dart_entrypoint ? properties->dart_entrypoint : "(null)") +
                     " argc=" + std::to_string(properties->dart_entrypoint_argc) +
                     " argv=" + (properties->dart_entrypoint_argv ? "list" : "null");
  Record(line);
  // When argc is above zero, argv and each of its entries must be non-null.
  for (int i = 0; i < properties->dart_entrypoint_argc; ++i)
    Record("arg " + std::to_string(i) + "=" + properties->dart_entrypoint_argv[i]);

  APTTYPE apartment;
  APTTYPEQUALIFIER qualifier;
  // When COM is not initialized on this thread, CoGetApartmentType does not return S_OK, and the
  // line says "other".
  const bool in_sta = ::CoGetApartmentType(&apartment, &qualifier) == S_OK &&
                      (apartment == APTTYPE_STA || apartment == APTTYPE_MAINSTA);
  Record(std::string("apartment ") + (in_sta ? "single-threaded" : "other"));
  Record(std::string("console ") + (HasConsole() ? "attached" : "none"));

  // Fails after recording, with nothing allocated.
  if (EnvironmentValue(L"VORBEL_TEST_FAIL") == L"engine") return nullptr;
  auto* engine = new CorvaneDesktopEngine;
  engine->assets_path = properties->assets_path ? properties->assets_path : L"";
  live_engines.insert(engine);
  return engine;
}

bool CorvaneDesktopEngineDestroy(CorvaneDesktopEngineRef engine) {
  // Recorded before the liveness check, so a call with a released engine appears as well.
  Record("engine-destroy");
  if (!IsLive(engine, "CorvaneDesktopEngineDestroy")) return false;
  DestroyEngine(engine);
  return true;
}

// The null check comes before IsLive, so a null engine returns null without an error line.
CorvaneDesktopMessengerRef CorvaneDesktopEngineGetMessenger(CorvaneDesktopEngineRef engine) {
  // The host asks for the messenger of every engine it creates, also of one that did not start.
  if (!engine) return nullptr;
  if (!IsLive(engine, "CorvaneDesktopEngineGetMessenger")) return nullptr;
  return &engine->messenger;
}

CorvaneDesktopPluginRegistrarRef CorvaneDesktopEngineGetPluginRegistrar(CorvaneDesktopEngineRef engine,
                                                                        const char* plugin_name) {
  if (!IsLive(engine, "CorvaneDesktopEngineGetPluginRegistrar")) return nullptr;
  engine->registrars.push_back(std::make_unique<CorvaneDesktopPluginRegistrar>(CorvaneDesktopPluginRegistrar{engine}));
  CorvaneDesktopPluginRegistrar* registrar = engine->registrars.back().get();
  // plugin_name must be non-null; it is joined into the line as it stands.
  Record(std::string("registrar ") + plugin_name + " " + PointerText(registrar));
  return registrar;
}

void CorvaneDesktopEngineSetNextFrameCallback(CorvaneDesktopEngineRef engine,
                                              CorvaneDesktopOnNextFrameCallback callback, void* user_data) {
  if (!IsLive(engine, "CorvaneDesktopEngineSetNextFrameCallback")) return;
  // Passing a null callback clears any pending one.
  engine->next_frame = callback;
  engine->next_frame_user_data = user_data;
}

void CorvaneDesktopEngineReloadSystemFonts(CorvaneDesktopEngineRef engine) {
  if (!IsLive(engine, "CorvaneDesktopEngineReloadSystemFonts")) return;
  Record("reload-system-fonts");
}

CorvaneDesktopViewControllerRef CorvaneDesktopViewControllerCreate(int width, int height,
                                                                   CorvaneDesktopEngineRef engine) {
  // A null engine gets a line of its own instead of an error line.
  if (!engine) {
    Record("view-controller-create failed: no engine");
    return nullptr;
  }
  if (!IsLive(engine, "CorvaneDesktopViewControllerCreate")) return nullptr;
  HWND window = EnvironmentValue(L"VORBEL_TEST_FAIL") == L"view" ? nullptr : CreateViewWindow(width, height);
  if (!window) {
    Record("view-controller-create failed: no view");
    // Once it is handed over, the engine belongs to this call even when the view fails. The host
    // must not destroy it again; the tests check that no engine-destroy line appears.
    DestroyEngine(engine);  // the engine was handed over
    return nullptr;
  }
  auto* controller = new CorvaneDesktopViewController{engine, {window}};
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
  live_controllers.insert(controller);
  Record("view-controller-create " + std::to_string(width) + "x" + std::to_string(height));
  return controller;
}

void CorvaneDesktopViewControllerDestroy(CorvaneDesktopViewControllerRef controller) {
  Record("view-controller-destroy");
  if (!IsLive(controller, "CorvaneDesktopViewControllerDestroy")) return;
  // Taken off the live set first, so any later call with this pointer records an error.
  live_controllers.erase(controller);
  // The view may already be gone, for example when it was destroyed as a child of the host's
  // top-level window.
  if (::IsWindow(controller->view.window)) ::DestroyWindow(controller->view.window);
  // The engine goes with its controller. No engine-destroy line is written, because
  // CorvaneDesktopEngineDestroy is not called.
  DestroyEngine(controller->engine);
  delete controller;
}

CorvaneDesktopEngineRef CorvaneDesktopViewControllerGetEngine(CorvaneDesktopViewControllerRef controller) {
  if (!IsLive(controller, "CorvaneDesktopViewControllerGetEngine")) return nullptr;
  return controller->engine;
}

CorvaneDesktopViewRef CorvaneDesktopViewControllerGetView(CorvaneDesktopViewControllerRef controller) {
  if (!IsLive(controller, "CorvaneDesktopViewControllerGetView")) return nullptr;
  return &controller->view;
}

void CorvaneDesktopViewControllerForceRedraw(CorvaneDesktopViewControllerRef controller) {
  // The frame is drawn only when the host's message loop dispatches the posted message.
  if (!IsLive(controller, "CorvaneDesktopViewControllerForceRedraw")) return;
  // A hidden window gets no WM_PAINT, so the frame is drawn from a posted message, as an engine that
  // renders on its own schedule would.
  ::PostMessageW(controller->view.window, kDrawFrame, 0, 0);
}

bool CorvaneDesktopViewControllerHandleTopLevelWindowProc(CorvaneDesktopViewControllerRef controller,
                                                          CorvaneNativeWindow, CorvaneWindowMessage message,
                                                          CorvaneWParam, CorvaneLParam, CorvaneLResult* result) {
  if (!IsLive(controller, "CorvaneDesktopViewControllerHandleTopLevelWindowProc")) return false;
  const std::wstring handled = EnvironmentValue(L"VORBEL_TEST_ENGINE_HANDLES");
  // The variable is read as a decimal number, and text that is not a number reads as 0. For
  // example, "5" (WM_SIZE) makes this return true for every WM_SIZE, with any other message passed
  // on.
  if (handled.empty() || std::wcstoul(handled.c_str(), nullptr, 10) != message) return false;
  Record("handled-message " + std::to_string(message));
  *result = kHandledResult;
  return true;
}

CorvaneNativeWindow CorvaneDesktopViewGetHWND(CorvaneDesktopViewRef view) { return view ? view->window : nullptr; }

unsigned int CorvaneDesktopGetDpiForMonitor(CorvaneNativeMonitor monitor) {
  const std::wstring forced = EnvironmentValue(L"VORBEL_TEST_DPI");
  // The forced value is returned for every monitor without any check; text that is not a number
  // gives 0.
  if (!forced.empty()) return std::wcstoul(forced.c_str(), nullptr, 10);
  UINT dpi_x = 96;
  UINT dpi_y = 96;
  // When the query fails, 96 is returned. Only the horizontal DPI is reported.
  if (::GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y) != S_OK) return 96;
  return dpi_x;
}

void CorvaneDesktopResyncOutputStreams(void) { Record("resync-output-streams"); }

// ---- messenger and registrar: the host itself sends nothing; plug-ins here only record ------------------

bool CorvaneDesktopMessengerSend(CorvaneDesktopMessengerRef, const char*, const uint8_t*, size_t) { return false; }

// The send functions always report failure, since no message sent here has a receiver.
bool CorvaneDesktopMessengerSendWithReply(CorvaneDesktopMessengerRef, const char*, const uint8_t*, size_t,
                                          CorvaneDesktopBinaryReply, void*) {
  return false;
}

void CorvaneDesktopMessengerSendResponse(CorvaneDesktopMessengerRef, const CorvaneDesktopMessageResponseHandle*,
                                         const uint8_t*, size_t) {}

void CorvaneDesktopMessengerSetCallback(CorvaneDesktopMessengerRef, const char*, CorvaneDesktopMessageCallback, void*) {
}

CorvaneDesktopMessengerRef CorvaneDesktopPluginRegistrarGetMessenger(CorvaneDesktopPluginRegistrarRef registrar) {
  // Every registrar of one engine yields the same messenger address; a null registrar gives null.
  return registrar ? &registrar->engine->messenger : nullptr;
}

void CorvaneDesktopPluginRegistrarSetDestructionHandler(CorvaneDesktopPluginRegistrarRef registrar,
                                                        CorvaneDesktopOnPluginRegistrarDestroyed callback) {
  if (registrar) registrar->on_destroyed = callback;
}

// Always returns null.
void* CorvaneDesktopEngineGetQuickView(CorvaneDesktopEngineRef) { return nullptr; }

const CorvanePathChar* CorvaneDesktopEngineGetAssetsPath(CorvaneDesktopEngineRef engine) {
  // A null or released engine returns null and leaves an error line.
  return IsLive(engine, "CorvaneDesktopEngineGetAssetsPath") ? engine->assets_path.c_str() : nullptr;
}

}  // extern "C"
