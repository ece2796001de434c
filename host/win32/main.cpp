#include "corvane_window.h"
#include "utils.h"

#include <project_description.h>

#include <windows.h>

#include <objbase.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent()) AttachDebugConsole();

  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  vorbel::ProjectDescription project(L"data");
  project.set_entry_point_arguments(CommandLineArgsUtf8());

  CorvaneWindow window(project);
  const Win32Window::Point origin{10, 10};
  const Win32Window::Size size{1280, 720};
  // On failure COM is not left: the process ends right after.
  if (!window.CreateHostWindow(L"vorbel", origin, size)) return 1;
  window.SetQuitWhenClosed(true);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }

  ::CoUninitialize();
  // 0 once the window is closed; 1 when the engine ended a start that failed.
  return static_cast<int>(message.wParam);
}
