#include "view_controller.h"

#include <iostream>
#include <string>
#include <vector>

namespace vorbel {

Engine::Engine(const ProjectDescription& project) {
  // The texts stay alive in the description (and the pointer list here) until the call returns.
  std::vector<const char*> argv;
  argv.reserve(project.entry_point_arguments().size());
  for (const std::string& argument : project.entry_point_arguments()) argv.push_back(argument.c_str());

  CorvaneDesktopEngineProperties properties{};
  properties.assets_path = project.assets_path().c_str();
  properties.icu_data_path = project.icu_data_path().c_str();
  properties.aot_library_path = project.aot_library_path().c_str();
  properties.dart_entrypoint = project.entry_point().c_str();
  properties.dart_entrypoint_argc = static_cast<int>(argv.size());
  properties.dart_entrypoint_argv = argv.empty() ? nullptr : argv.data();

  engine_ = CorvaneDesktopEngineCreate(&properties);
  messenger_ = CorvaneDesktopEngineGetMessenger(engine_);
}

Engine::~Engine() {
  if (owns_engine_ && engine_) CorvaneDesktopEngineDestroy(engine_);
}

CorvaneDesktopPluginRegistrarRef Engine::GetRegistrarForPlugin(const char* plugin_name) const {
  return CorvaneDesktopEngineGetPluginRegistrar(engine_, plugin_name);
}

void Engine::SetNextFrameCallback(std::function<void()> action) {
  next_frame_action_ = std::move(action);
  CorvaneDesktopEngineSetNextFrameCallback(engine_, &Engine::OnNextFrame, this);
}

void Engine::OnNextFrame(void* user_data) {
  auto* self = static_cast<Engine*>(user_data);
  std::function<void()> action = std::move(self->next_frame_action_);
  self->next_frame_action_ = nullptr;
  if (action) action();
}

void Engine::ReloadSystemFonts() { CorvaneDesktopEngineReloadSystemFonts(engine_); }

CorvaneDesktopEngineRef Engine::RelinquishEngine() {
  owns_engine_ = false;
  return engine_;
}

ViewController::ViewController(int width, int height, const ProjectDescription& project)
    : engine_(std::make_unique<Engine>(project)) {
  controller_ = CorvaneDesktopViewControllerCreate(width, height, engine_->RelinquishEngine());
  if (!controller_) {
    std::cerr << "Failed to create view controller." << std::endl;
    return;
  }
  view_ = std::make_unique<View>(CorvaneDesktopViewControllerGetView(controller_));
}

ViewController::~ViewController() {
  if (controller_) CorvaneDesktopViewControllerDestroy(controller_);
  view_.reset();
  engine_.reset();
}

void ViewController::ForceRedraw() {
  if (controller_) CorvaneDesktopViewControllerForceRedraw(controller_);
}

std::optional<CorvaneLResult> ViewController::HandleTopLevelWindowProc(CorvaneNativeWindow window,
                                                                       CorvaneWindowMessage message,
                                                                       CorvaneWParam wparam, CorvaneLParam lparam) {
  if (!controller_) return std::nullopt;
  CorvaneLResult result = 0;
  if (CorvaneDesktopViewControllerHandleTopLevelWindowProc(controller_, window, message, wparam, lparam, &result))
    return result;
  return std::nullopt;
}

}  // namespace vorbel
