/*
 * Wraps one top-level host window: registers a shared window class on demand, creates the window
 * at a position and size scaled by the monitor's DPI, and routes its messages to the owning
 * object. WindowProcedure stores the object pointer passed through CreateWindowExW in
 * GWLP_USERDATA at WM_NCCREATE and forwards later messages to HandleMessage. HandleMessage keeps
 * the content child sized and focused, follows DPI changes and reapplies the title-bar theme. A
 * count of living Win32Window objects decides when DestroyHostWindow unregisters the class. The
 * theme is read from the user's AppsUseLightTheme registry value and applied through the
 * replaceable SetWindowAttribute pointer.
 */
#include "win32_window.h"

#include <corvane/corvane_desktop.h>

#include <dwmapi.h>

namespace {

constexpr wchar_t kWindowClassName[] = L"CORVANE_RUNNER_WIN32_WINDOW";
constexpr int kIconResource = 101;
constexpr DWORD kUseImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE, missing in older SDK headers

// Counts Win32Window objects, not windows: the destructor decrements it before its final
// DestroyHostWindow, so only the last object to go unregisters the class.
int OpenWindowCount = 0;

bool& WindowClassRegistration() {
  // Lets RegisterClassW run once until DestroyHostWindow unregisters the class and clears the
  // flag.
  static bool registered = false;
  return registered;
}

void RegisterWindowClass() {
  if (WindowClassRegistration()) return;
  WNDCLASSW window_class{};
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = Win32Window::WindowProcedure;
  window_class.hInstance = ::GetModuleHandleW(nullptr);
  window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResource));
  window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kWindowClassName;
  ::RegisterClassW(&window_class);
  WindowClassRegistration() = true;
}

// Lets the frame scale with the monitor's DPI where the system has the call (Windows 10 1607 and later).
void EnableNonClientScaling(HWND window) {
  HMODULE user32 = ::LoadLibraryW(L"User32.dll");
  if (!user32) return;
  using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
  auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "EnableNonClientDpiScaling")));
  // The pointer is null where User32 lacks the export, and then nothing is done.
  if (enable) enable(window);
  ::FreeLibrary(user32);
}

// The result is truncated toward zero: 1280 at 110 dpi (factor 110/96) is 1466.67 and becomes
// 1466.
int Scale(unsigned int value, double factor) { return static_cast<int>(value * factor); }

}  // namespace

// Held as a pointer rather than called directly so it can be replaced, as the tests do with a
// recorder.
WindowAttributeSetter SetWindowAttribute = ::DwmSetWindowAttribute;

Win32Window::Win32Window() { ++OpenWindowCount; }

Win32Window::~Win32Window() {
  --OpenWindowCount;
  DestroyHostWindow();
}

bool Win32Window::CreateHostWindow(const std::wstring& title, const Point& origin, const Size& size) {
  // Any earlier window of this object is destroyed first, so calling again replaces it.
  DestroyHostWindow();
  RegisterWindowClass();

  const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
  HMONITOR monitor = ::MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
  // At 96 dpi the scale is 1.0; at 144 dpi it is 1.5, turning 1280x720 into 1920x1080.
  const double scale = CorvaneDesktopGetDpiForMonitor(monitor) / 96.0;

  HWND window = ::CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                                  Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale), nullptr,
                                  nullptr, ::GetModuleHandleW(nullptr), this);
  if (!window) return false;
  ApplyTitleBarTheme(window);
  return CompleteCreation();
}

bool Win32Window::ShowHostWindow() { return ::ShowWindow(windowHandle, SW_SHOWNORMAL); }

void Win32Window::DestroyHostWindow() {
  ReleaseContent();
  if (windowHandle) {
    ::DestroyWindow(windowHandle);
    windowHandle = nullptr;
  }
  // The class is unregistered only when no Win32Window object remains, because other objects'
  // windows still use it.
  if (OpenWindowCount == 0) {
    ::UnregisterClassW(kWindowClassName, nullptr);
    WindowClassRegistration() = false;
  }
}

void Win32Window::SetContentWindow(HWND content) {
  contentWindow = content;
  ::SetParent(content, windowHandle);
  const RECT frame = ClientAreaRect();
  ::MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
  ::SetFocus(content);
}

RECT Win32Window::ClientAreaRect() const {
  RECT frame{};
  ::GetClientRect(windowHandle, &frame);
  return frame;
}

void Win32Window::SetQuitWhenClosed(bool quit_when_closed) { quitWhenClosed = quit_when_closed; }

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    EnableNonClientScaling(window);
    // Set here, before CreateWindowExW returns, so messages sent during creation already see the
    // handle.
    self->windowHandle = window;
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  // Messages that arrive before WM_NCCREATE find no pointer and go straight to DefWindowProcW.
  if (auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
    return self->HandleMessage(window, message, wparam, lparam);
  return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // Cleared before DestroyHostWindow so that call does not destroy again a window that is
      // already being destroyed.
      windowHandle = nullptr;
      DestroyHostWindow();
      if (quitWhenClosed) ::PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE: {
      const RECT frame = ClientAreaRect();
      if (contentWindow)
        ::MoveWindow(contentWindow, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
      return 0;
    }
    case WM_ACTIVATE:
      if (contentWindow) ::SetFocus(contentWindow);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
      ApplyTitleBarTheme(window);
      return 0;
  }
  return ::DefWindowProcW(windowHandle, message, wparam, lparam);
}

bool Win32Window::CompleteCreation() { return true; }

void Win32Window::ReleaseContent() {}

void ApplyTitleBarTheme(HWND window) {
  // If the value cannot be read, including when it is missing, no attribute is set; 0 means dark
  // and any other value means light.
  DWORD light_theme = 0;
  DWORD size = sizeof light_theme;
  if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light_theme, &size) != ERROR_SUCCESS)
    return;
  const BOOL dark = light_theme == 0;
  SetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof dark);
}
