/*
 * Helpers for in-process tests that drive host windows on the calling thread: finding a host
 * window by title, checking whether its class is registered, pumping messages until a condition
 * holds, and formatting rectangles as text. The two watch fixtures install Windows hooks for the
 * current thread only, whose callbacks filter by the host class name and store results in
 * file-level variables. Each constructor resets its variable before hooking and each destructor
 * unhooks; the hook handle and results are single variables shared by all instances of a watch.
 */
#include "window_fixtures.h"

#include <string>
#include <vector>

namespace host_tests {

namespace {
HHOOK creation_hook = nullptr;
std::vector<CREATESTRUCTW> creations;
HHOOK show_hook = nullptr;
int shows = 0;

bool IsHostWindow(HWND window) {
  wchar_t class_name[64] = L"";
  ::GetClassNameW(window, class_name, 64);
  return std::wstring(class_name) == kWindowClassName;
}

LRESULT CALLBACK OnWindowProcedureCall(int code, WPARAM wparam, LPARAM lparam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
  // Counts only WM_SHOWWINDOW with a nonzero wParam, which means the window is being shown rather
  // than hidden; the hook sees every message sent to a window procedure on this thread.
  if (code == HC_ACTION && call->message == WM_SHOWWINDOW && call->wParam && IsHostWindow(call->hwnd)) ++shows;
  return ::CallNextHookEx(show_hook, code, wparam, lparam);
}

LRESULT CALLBACK OnComputerBasedTraining(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
    // At HCBT_CREATEWND the window handle exists but the geometry is still the requested one, so
    // the structure is copied before the system adjusts it.
    if (IsHostWindow(reinterpret_cast<HWND>(wparam))) creations.push_back(*create);
  }
  // Passing the call on keeps any other hooks in the chain working.
  return ::CallNextHookEx(creation_hook, code, wparam, lparam);
}
}  // namespace

HWND FindHostWindow(const std::wstring& title) {
  // Only this thread's windows: test programs running beside this one have windows of the same class.
  struct Search {
    const std::wstring& title;
    HWND found = nullptr;
  } search{title};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM context) -> BOOL {
        auto* search = reinterpret_cast<Search*>(context);
        wchar_t title[64] = L"";
        ::GetWindowTextW(window, title, 64);
        // Returning TRUE continues the enumeration; FALSE stops it at the first host window whose
        // title matches.
        if (!IsHostWindow(window) || search->title != title) return TRUE;
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool WindowClassRegistered() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  // The class was registered with the process's module handle, so it is looked up under the same
  // handle.
  return ::GetClassInfoExW(::GetModuleHandleW(nullptr), kWindowClassName, &window_class);
}

bool PumpUntil(const std::function<bool()>& condition, int milliseconds) {
  const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
  while (!condition()) {
    // The condition is tested before the deadline, so a condition that already holds returns true
    // at once, even with a zero timeout.
    if (::GetTickCount64() > deadline) return false;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

RECT WindowRect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return rect;
}

RECT ClientRect(HWND window) {
  RECT rect{};
  ::GetClientRect(window, &rect);
  return rect;
}

RECT RectInParent(HWND child) {
  RECT rect = WindowRect(child);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Formats as left,top widthxheight: {10, 20, 110, 70} gives "10,20 100x50".
std::string Text(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
         "x" + std::to_string(rect.bottom - rect.top);
}

CreationWatch::CreationWatch() {
  // Cleared before hooking so the count starts from this fixture's creations.
  creations.clear();
  creation_hook = ::SetWindowsHookExW(WH_CBT, OnComputerBasedTraining, nullptr, ::GetCurrentThreadId());
}

CreationWatch::~CreationWatch() { ::UnhookWindowsHookEx(creation_hook); }

int CreationWatch::count() const { return static_cast<int>(creations.size()); }

const CREATESTRUCTW& CreationWatch::last() const { return creations.back(); }

ShowWatch::ShowWatch() {
  shows = 0;
  show_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, OnWindowProcedureCall, nullptr, ::GetCurrentThreadId());
}

ShowWatch::~ShowWatch() { ::UnhookWindowsHookEx(show_hook); }

int ShowWatch::count() const { return shows; }

}  // namespace host_tests
