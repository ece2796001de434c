/*
 * Creates the engine from a project description and then hands it to a view controller. Engine
 * destroys its handle only while it still owns it; RelinquishEngine ends that ownership, and
 * ViewController calls it when it passes the handle to the controller it creates. Engine also
 * keeps a one-shot action to run on the next frame.
 */
#include "view_controller.h"

#include <iostream>
#include <string>
#include <vector>

namespace vorbel {

Engine::Engine(const ProjectDescription& project) {
  // The texts stay alive in the description (and the pointer list here) until the call returns.
  std::vector<const char*> argv;
  // The pointers point into the description's strings, so the description has to live until the
  // engine has been created.
  argv.reserve(project.entry_point_arguments().size());
  for (const std::string& argument : project.entry_point_arguments()) argv.push_back(argument.c_str());

  CorvaneDesktopEngineProperties properties{};
  properties.assets_path = project.assets_path().c_str();
  properties.icu_data_path = project.icu_data_path().c_str();
  properties.aot_library_path = project.aot_library_path().c_str();
  properties.dart_entrypoint = project.entry_point().c_str();
  properties.dart_entrypoint_argc = static_cast<int>(argv.size());
  // Passes no argument array at all when there are no arguments.
  properties.dart_entrypoint_argv = argv.empty() ? nullptr : argv.data();

  _engine = CorvaneDesktopEngineCreate(&properties);
  _messenger = CorvaneDesktopEngineGetMessenger(_engine);
}

Engine::~Engine() {
  // Destroys the handle only if it was never given away.
  if (owns_engine_ && _engine) CorvaneDesktopEngineDestroy(_engine);
}

CorvaneDesktopPluginRegistrarRef Engine::GetRegistrarForPlugin(const char* plugin_name) const {
  return CorvaneDesktopEngineGetPluginRegistrar(_engine, plugin_name);
}

void Engine::SetNextFrameCallback(std::function<void()> action) {
  next_frame_action_ = std::move(action);
  // A second call before the frame comes replaces the pending action.
  CorvaneDesktopEngineSetNextFrameCallback(_engine, &Engine::OnNextFrame, this);
}

void Engine::OnNextFrame(void* user_data) {
  auto* self = static_cast<Engine*>(user_data);
  // Moves the action out and clears the member before running it, so it runs only once and may
  // itself set a new next-frame action without that one being erased.
  std::function<void()> action = std::move(self->next_frame_action_);
  self->next_frame_action_ = nullptr;
  if (action) action();
}

void Engine::ReloadSystemFonts() { CorvaneDesktopEngineReloadSystemFonts(_engine); }

CorvaneDesktopEngineRef Engine::RelinquishEngine() {
  owns_engine_ = false;
  return _engine;
}

ViewController::ViewController(int width, int height, const ProjectDescription& project)
    : _engine(std::make_unique<Engine>(project)) {
  // The handle is given away as the controller is created; if creation fails, _controller stays
  // null and _view is never set, and the other methods check _controller.
  _controller = CorvaneDesktopViewControllerCreate(width, height, _engine->RelinquishEngine());
  if (!_controller) {
    std::cerr << "Failed to create view controller." << std::endl;
    return;
  }
  _view = std::make_unique<View>(CorvaneDesktopViewControllerGetView(_controller));
}

ViewController::~ViewController() {
  // The controller goes first, then the view, then the engine object.
  if (_controller) CorvaneDesktopViewControllerDestroy(_controller);
  _view.reset();
  _engine.reset();
}

void ViewController::ForceRedraw() {
  if (_controller) CorvaneDesktopViewControllerForceRedraw(_controller);
}

std::optional<CorvaneLResult> ViewController::HandleTopLevelWindowProc(CorvaneNativeWindow window,
                                                                       CorvaneWindowMessage message,
                                                                       CorvaneWParam wparam, CorvaneLParam lparam) {
  // An empty result means the controller did not handle the message; a value comes back only when
  // it did.
  if (!_controller) return std::nullopt;
  CorvaneLResult result = 0;
  if (CorvaneDesktopViewControllerHandleTopLevelWindowProc(_controller, window, message, wparam, lparam, &result))
    return result;
  return std::nullopt;
}

}  // namespace vorbel
