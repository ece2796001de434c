// C interface of the user-interface engine.
//
// The host program and the plug-ins see the engine only through these functions. Handles are opaque.
// The integer types of the window-message functions are the Win64 layouts of HWND, UINT, WPARAM, LPARAM
// and LRESULT, so a Windows host passes its values unchanged while the header stays portable.
#ifndef CORVANE_DESKTOP_H
#define CORVANE_DESKTOP_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define CORVANE_EXPORT __declspec(dllexport)
#include <wchar.h>
typedef wchar_t CorvanePathChar;  // paths are wide texts on Windows
#else
#define CORVANE_EXPORT __attribute__((visibility("default")))
typedef char CorvanePathChar;  // and UTF-8 elsewhere
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CorvaneDesktopEngine* CorvaneDesktopEngineRef;
typedef struct CorvaneDesktopViewController* CorvaneDesktopViewControllerRef;
typedef struct CorvaneDesktopView* CorvaneDesktopViewRef;
typedef struct CorvaneDesktopMessenger* CorvaneDesktopMessengerRef;
typedef struct CorvaneDesktopPluginRegistrar* CorvaneDesktopPluginRegistrarRef;
typedef struct CorvaneDesktopMessageResponseHandle CorvaneDesktopMessageResponseHandle;

typedef void* CorvaneNativeWindow;      // HWND on Windows, the native window id elsewhere
typedef void* CorvaneNativeMonitor;     // HMONITOR on Windows, a screen elsewhere (null: primary)
typedef uint32_t CorvaneWindowMessage;  // UINT
typedef uintptr_t CorvaneWParam;        // WPARAM
typedef intptr_t CorvaneLParam;         // LPARAM
typedef intptr_t CorvaneLResult;        // LRESULT

typedef struct {
  const CorvanePathChar* assets_path;
  const CorvanePathChar* icu_data_path;
  const CorvanePathChar* aot_library_path;
  // Symbol of the application's entry point in the AOT library; null or empty: the default entry.
  const char* dart_entrypoint;
  int dart_entrypoint_argc;
  const char** dart_entrypoint_argv;  // null when argc is 0
} CorvaneDesktopEngineProperties;

// ---- engine -------------------------------------------------------------------------------------------

// Loads the application library. Null when it cannot be loaded or has no entry point. Relative paths are
// taken relative to the program's folder. A host that has no Qt application object of its own gets one
// made by the engine; its loop must then dispatch the thread's events (a GLib main loop, or the Win32
// message loop).
CORVANE_EXPORT CorvaneDesktopEngineRef CorvaneDesktopEngineCreate(const CorvaneDesktopEngineProperties* properties);
// Releases an engine that was never handed to a view controller. Gives true on success.
CORVANE_EXPORT bool CorvaneDesktopEngineDestroy(CorvaneDesktopEngineRef engine);
CORVANE_EXPORT CorvaneDesktopMessengerRef CorvaneDesktopEngineGetMessenger(CorvaneDesktopEngineRef engine);
CORVANE_EXPORT CorvaneDesktopPluginRegistrarRef CorvaneDesktopEngineGetPluginRegistrar(CorvaneDesktopEngineRef engine,
                                                                                       const char* plugin_name);
typedef void (*CorvaneDesktopOnNextFrameCallback)(void* user_data);
// The callback runs once, on the event-loop thread, after the next frame has been drawn (never inside this
// call). A view that is not on screen yet (its window still hidden) calls back once its content is ready,
// without drawing it unseen: the host shows its window then, and the window's first frame is the content.
// A new callback replaces one still waiting.
CORVANE_EXPORT void CorvaneDesktopEngineSetNextFrameCallback(CorvaneDesktopEngineRef engine,
                                                             CorvaneDesktopOnNextFrameCallback callback,
                                                             void* user_data);
CORVANE_EXPORT void CorvaneDesktopEngineReloadSystemFonts(CorvaneDesktopEngineRef engine);

// ---- view controller and view -------------------------------------------------------------------------

// Creates the view at the given size (physical pixels) and runs the application's entry point. Takes
// ownership of the engine, also on failure. Null on failure.
CORVANE_EXPORT CorvaneDesktopViewControllerRef CorvaneDesktopViewControllerCreate(int width, int height,
                                                                                  CorvaneDesktopEngineRef engine);
// Releases the view and the engine it owns: first the view (with whatever the application parented to it),
// then the plug-ins' destruction handlers, then the messenger (answering every message still waiting).
CORVANE_EXPORT void CorvaneDesktopViewControllerDestroy(CorvaneDesktopViewControllerRef controller);
CORVANE_EXPORT CorvaneDesktopEngineRef
CorvaneDesktopViewControllerGetEngine(CorvaneDesktopViewControllerRef controller);
CORVANE_EXPORT CorvaneDesktopViewRef CorvaneDesktopViewControllerGetView(CorvaneDesktopViewControllerRef controller);
CORVANE_EXPORT void CorvaneDesktopViewControllerForceRedraw(CorvaneDesktopViewControllerRef controller);
// Offers a top-level window message to the engine. True, with *result set, when the engine handled it.
CORVANE_EXPORT bool CorvaneDesktopViewControllerHandleTopLevelWindowProc(CorvaneDesktopViewControllerRef controller,
                                                                         CorvaneNativeWindow window,
                                                                         CorvaneWindowMessage message,
                                                                         CorvaneWParam wparam, CorvaneLParam lparam,
                                                                         CorvaneLResult* result);
CORVANE_EXPORT CorvaneNativeWindow CorvaneDesktopViewGetHWND(CorvaneDesktopViewRef view);

// ---- process-wide helpers -----------------------------------------------------------------------------

// DPI of a monitor; 96 is 100 %. A null monitor means the primary one.
CORVANE_EXPORT unsigned int CorvaneDesktopGetDpiForMonitor(CorvaneNativeMonitor monitor);
// Makes the engine's own output follow a console attached after start.
CORVANE_EXPORT void CorvaneDesktopResyncOutputStreams(void);

// ---- messenger ----------------------------------------------------------------------------------------
// Named channels carrying byte messages. Handlers and reply callbacks run on the event-loop thread, never
// inside the send call. The messenger copies every payload; callers keep ownership of what they pass.
// Sending and responding may be done from any thread. When the engine goes away, every message still waiting
// is answered (with its response when one was given, with an empty reply otherwise); afterwards the
// messenger handle and the response handles are inert: calls on them do nothing and sends give false.
// One messenger serves the application and the host alike: a channel name has one handler.

typedef void (*CorvaneDesktopBinaryReply)(const uint8_t* data, size_t data_size, void* user_data);
typedef void (*CorvaneDesktopMessageCallback)(CorvaneDesktopMessengerRef messenger, const char* channel,
                                              const uint8_t* message, size_t message_size,
                                              const CorvaneDesktopMessageResponseHandle* response_handle,
                                              void* user_data);

CORVANE_EXPORT bool CorvaneDesktopMessengerSend(CorvaneDesktopMessengerRef messenger, const char* channel,
                                                const uint8_t* message, size_t message_size);
// The reply arrives once. A channel without a handler replies with an empty message (data_size 0), which
// the codecs read as "no handler".
CORVANE_EXPORT bool CorvaneDesktopMessengerSendWithReply(CorvaneDesktopMessengerRef messenger, const char* channel,
                                                         const uint8_t* message, size_t message_size,
                                                         CorvaneDesktopBinaryReply reply, void* user_data);
// Answers a message; each response handle is used exactly once (a handler that never answers gets an
// empty reply sent for it when its handle is dropped by the engine's destruction).
CORVANE_EXPORT void CorvaneDesktopMessengerSendResponse(CorvaneDesktopMessengerRef messenger,
                                                        const CorvaneDesktopMessageResponseHandle* handle,
                                                        const uint8_t* data, size_t data_size);
// Installs (or, with a null callback, removes) the handler of a channel.
CORVANE_EXPORT void CorvaneDesktopMessengerSetCallback(CorvaneDesktopMessengerRef messenger, const char* channel,
                                                       CorvaneDesktopMessageCallback callback, void* user_data);

// ---- plug-in registrar --------------------------------------------------------------------------------

typedef void (*CorvaneDesktopOnPluginRegistrarDestroyed)(CorvaneDesktopPluginRegistrarRef registrar);
CORVANE_EXPORT CorvaneDesktopMessengerRef
CorvaneDesktopPluginRegistrarGetMessenger(CorvaneDesktopPluginRegistrarRef registrar);
// Runs when the engine goes away, so that a plug-in can release what it registered.
CORVANE_EXPORT void CorvaneDesktopPluginRegistrarSetDestructionHandler(
    CorvaneDesktopPluginRegistrarRef registrar, CorvaneDesktopOnPluginRegistrarDestroyed callback);

// ---- application side ---------------------------------------------------------------------------------
// The application library exports an entry point of this type. The engine calls it once, on the event
// loop's first turn after the view controller was created: after the host has registered its plug-ins.
// The engine handle gives the application its messenger and its view. An entry point that throws fails
// the start as CorvaneDesktopEngineFailStartup does.

typedef void (*CorvaneAppEntryPoint)(CorvaneDesktopEngineRef engine, int argc, const char** argv);
#define CORVANE_DEFAULT_ENTRY_POINT "CorvaneAppMain"

// The Qt Quick window of the view (a QQuickView*), for the application to load its interface into. Null
// until the view controller exists. Objects the application parents to it go away with the view.
CORVANE_EXPORT void* CorvaneDesktopEngineGetQuickView(CorvaneDesktopEngineRef engine);
// The assets folder, resolved against the program's folder (absolute, native separators).
CORVANE_EXPORT const CorvanePathChar* CorvaneDesktopEngineGetAssetsPath(CorvaneDesktopEngineRef engine);
// Ends a start that cannot go on, whatever the host: the view never shows, `message` (UTF-8, plain text)
// is shown in a message window, and once that is closed the host's loop ends with exit code 1 (a Qt event
// loop, or the Win32 message loop through WM_QUIT); a host whose loop does not end then, ends with 1.
CORVANE_EXPORT void CorvaneDesktopEngineFailStartup(CorvaneDesktopEngineRef engine, const char* message);

#ifdef __cplusplus
}
#endif

#endif  // CORVANE_DESKTOP_H
