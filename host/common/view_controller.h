// The host's objects over the engine's C interface: the engine object, the view and the view
// controller that a host window owns. Portable: the Linux runner and the Windows host share them.
#pragma once

#include <corvane/corvane_desktop.h>

#include "project_description.h"

#include <functional>
#include <memory>
#include <optional>

namespace vorbel {

// The host's engine object: the engine handle and its messenger. It destroys the engine only while it
// still owns it; once handed to a view controller, the engine belongs to the controller.
class Engine {
 public:
  // Fills the engine properties from the description and calls CorvaneDesktopEngineCreate. The handle is
  // null when the engine cannot start; that is not examined here (creating the view controller fails).
  explicit Engine(const ProjectDescription& project);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  CorvaneDesktopEngineRef handle() const { return _engine; }
  CorvaneDesktopMessengerRef messenger() const { return _messenger; }
  CorvaneDesktopPluginRegistrarRef GetRegistrarForPlugin(const char* plugin_name) const;

  // Stores the action with this object; the engine calls back once after its next frame, on the event-loop
  // thread, and the action runs once and is then discarded.
  void SetNextFrameCallback(std::function<void()> action);
  void ReloadSystemFonts();

  // Gives up ownership (the view controller takes the engine).
  CorvaneDesktopEngineRef RelinquishEngine();

 private:
  static void OnNextFrame(void* user_data);

  CorvaneDesktopEngineRef _engine = nullptr;
  CorvaneDesktopMessengerRef _messenger = nullptr;
  bool owns_engine_ = true;
  std::function<void()> next_frame_action_;
};

// The view: its handle and its native window.
class View {
 public:
  explicit View(CorvaneDesktopViewRef view) : _view(view) {}
  CorvaneDesktopViewRef handle() const { return _view; }
  // HWND on Windows; the native window id elsewhere.
  CorvaneNativeWindow GetNativeWindow() const { return CorvaneDesktopViewGetHWND(_view); }

 private:
  CorvaneDesktopViewRef _view;
};

class ViewController {
 public:
  // Creates the engine from the description, hands it to CorvaneDesktopViewControllerCreate with the client
  // size (physical pixels) and takes the view. On failure writes "Failed to create view controller." and a
  // line end to standard error; the object then exists without a controller handle and without a view.
  ViewController(int width, int height, const ProjectDescription& project);
  // Destroys the controller (and with it the engine's view and the engine), then the view object, then the
  // engine object (which does not destroy the handed-over engine).
  ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  explicit operator bool() const { return _controller != nullptr; }
  CorvaneDesktopViewControllerRef handle() const { return _controller; }
  Engine* engine() const { return _engine.get(); }
  View* view() const { return _view.get(); }  // null on failure

  void ForceRedraw();
  // Offers a top-level window message to the engine: its result when the engine handled it.
  std::optional<CorvaneLResult> HandleTopLevelWindowProc(CorvaneNativeWindow window, CorvaneWindowMessage message,
                                                         CorvaneWParam wparam, CorvaneLParam lparam);

 private:
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<View> _view;
  CorvaneDesktopViewControllerRef _controller = nullptr;
};

}  // namespace vorbel
