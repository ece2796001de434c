// The main window: a Win32Window filled with the engine's view.
#pragma once

#include "win32_window.h"

#include <project_description.h>
#include <view_controller.h>

#include <memory>

class CorvaneWindow : public Win32Window {
 public:
  explicit CorvaneWindow(const vorbel::ProjectDescription& project);
  ~CorvaneWindow() override;

 protected:
  // Offers every message to the engine first.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  // Starts the engine with a view of the client area's size, registers the plug-ins, makes the view the
  // content and shows the window once the engine has drawn its first frame.
  bool CompleteCreation() override;
  void ReleaseContent() override;

 private:
  vorbel::ProjectDescription project;
  std::unique_ptr<vorbel::ViewController> viewController;
};
