// Fixtures shared by the in-process tests of the host's windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace host_tests {

inline constexpr wchar_t kWindowClassName[] = L"CORVANE_RUNNER_WIN32_WINDOW";

// This thread's top-level window of the host's class with this title, or null.
HWND FindHostWindow(const std::wstring& title);

bool WindowClassRegistered();

// Dispatches this thread's messages until the condition holds or the time has passed.
bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 5000);

RECT WindowRect(HWND window);
RECT ClientRect(HWND window);
// A window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child);
std::string Text(const RECT& rect);

// The CREATESTRUCT of every host window created while the fixture lives: the geometry asked for, before
// the system fits the window to the screen.
class CreationWatch {
 public:
  CreationWatch();
  ~CreationWatch();
  CreationWatch(const CreationWatch&) = delete;
  CreationWatch& operator=(const CreationWatch&) = delete;

  int count() const;
  const CREATESTRUCTW& last() const;
};

// Counts the host windows shown while the fixture lives.
class ShowWatch {
 public:
  ShowWatch();
  ~ShowWatch();
  ShowWatch(const ShowWatch&) = delete;
  ShowWatch& operator=(const ShowWatch&) = delete;

  int count() const;
};

}  // namespace host_tests
