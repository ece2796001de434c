#include "corvane_window.h"

#include <plugin_registrant.h>

CorvaneWindow::CorvaneWindow(const vorbel::ProjectDescription& project) : project(project) {}

CorvaneWindow::~CorvaneWindow() { viewController.reset(); }

LRESULT CorvaneWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // A controller whose creation failed has handed its engine over and lost it: nothing to talk to.
  const bool engine_running = viewController && *viewController;
  if (engine_running) {
    if (auto result = viewController->HandleTopLevelWindowProc(window, message, wparam, lparam)) return *result;
    if (message == WM_FONTCHANGE) viewController->engine()->ReloadSystemFonts();
  }
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}

bool CorvaneWindow::CompleteCreation() {
  if (!Win32Window::CompleteCreation()) return false;
  const RECT frame = ClientAreaRect();
  viewController =
      std::make_unique<vorbel::ViewController>(frame.right - frame.left, frame.bottom - frame.top, project);
  if (!viewController->engine() || !viewController->view()) return false;
  vorbel::RegisterAllPlugins(*viewController->engine());
  SetContentWindow(static_cast<HWND>(viewController->view()->GetNativeWindow()));
  viewController->engine()->SetNextFrameCallback([this] { ShowHostWindow(); });
  viewController->ForceRedraw();
  return true;
}

void CorvaneWindow::ReleaseContent() {
  if (viewController) {
    // Cleared first: messages sent while the engine goes down no longer reach it.
    std::unique_ptr<vorbel::ViewController> released = std::move(viewController);
    released.reset();
  }
}
