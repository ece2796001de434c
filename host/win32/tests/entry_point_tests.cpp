// wWinMain run in this process, and the strict UTF-8 conversion of the command-line arguments.
#include "test_support.h"
#include "window_fixtures.h"
#include "window_tests.h"

#include <utils.h>

#include <windows.h>

#include <objbase.h>

#include <io.h>
#include <algorithm>
#include <cstdio>
#include <string>

using test_support::RecordFile;
using test_support::ScopedEnvironment;

namespace host_tests {

void TextConversionTests() {
  struct Case {
    const wchar_t* wide;
    std::string utf8;
  };
  const Case cases[] = {
      {nullptr, ""},
      {L"", ""},
      {L"plain", "plain"},
      {L"two words", "two words"},
      {L"caf\u00e9 \u00e0 S\u00e8te", "caf\xc3\xa9 \xc3\xa0 S\xc3\xa8te"},
      {L"\u20ac", "\xe2\x82\xac"},
      {L"lift \U0001F3CB", "lift \xf0\x9f\x8f\x8b"},  // a surrogate pair
      {L"a\xd800"
       L"b",
       ""},                   // unpaired high surrogate
      {L"a\xdc00", ""},       // unpaired low surrogate
      {L"\xdc00\xd800", ""},  // a pair in the wrong order
  };
  for (const Case& c : cases) CHECK_EQ(WideToUtf8(c.wide), c.utf8);
}

namespace {
// Leaves the apartment as often as the caller is in it. True when the thread was in one.
bool LeaveApartment() {
  const HRESULT probe = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ::CoUninitialize();
  if (probe != S_FALSE) return false;
  while (::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_FALSE) {
    ::CoUninitialize();
    ::CoUninitialize();
  }
  ::CoUninitialize();
  return true;
}
}  // namespace

void EntryPointTests() {
  {
    // Runs until the window is closed, then leaves COM and returns 0. The window is the program's own:
    // titled "vorbel", at (10, 10), 1280 x 720 at 100 % (Windows narrows a window wider than the screen
    // allows: Wine's screen without a display is 1024 pixels wide).
    RecordFile record(L"entry_point");
    ScopedEnvironment close(L"VORBEL_TEST_CLOSE_AFTER_FIRST_FRAME", L"1");
    ScopedEnvironment dpi(L"VORBEL_TEST_DPI", L"96");
    ShowWatch shows;
    CHECK_EQ(wWinMain(::GetModuleHandleW(nullptr), nullptr, ::GetCommandLineW(), SW_SHOWDEFAULT), 0);
    const int width = std::min(1280, ::GetSystemMetrics(SM_CXMAXTRACK));
    CHECK_EQ(test_support::Joined(record.LinesStartingWith("host-window")),
             "host-window title=vorbel origin=10,10 size=" + std::to_string(width) + "x720\n");
    CHECK(record.Contains("apartment single-threaded"));
    CHECK(record.Contains("next-frame visible-before=0 visible-after=1"));
    CHECK_EQ(shows.count(), 1);
    CHECK(record.Contains("view-controller-destroy"));
    CHECK(!WindowClassRegistered());
    CHECK(!LeaveApartment());
  }
  {
    // A view that cannot be created: 1, nothing shown, and COM is not left.
    RecordFile record(L"entry_point_failure");
    ScopedEnvironment fail(L"VORBEL_TEST_FAIL", L"view");
    ShowWatch shows;
    CHECK_EQ(wWinMain(::GetModuleHandleW(nullptr), nullptr, ::GetCommandLineW(), SW_SHOWDEFAULT), 1);
    CHECK(record.Contains("view-controller-create failed: no view"));
    CHECK_EQ(shows.count(), 0);
    CHECK(FindHostWindow(L"vorbel") == nullptr);
    CHECK(!WindowClassRegistered());
    CHECK(LeaveApartment());
  }
}

}  // namespace host_tests

namespace host_tests {

void DebugConsoleTests() {
  RecordFile record(L"debug_console");
  // Keep this program's own streams to put them back after the console has taken them.
  const int saved_output = _dup(1);
  const int saved_error = _dup(2);

  // Already attached to a console: nothing changes.
  ::AllocConsole();  // there is one now, whether this program had one or not
  AttachDebugConsole();
  const bool resynced_with_console = record.Contains("resync-output-streams");

  // Without one: a new console, both streams on it, and the engine's streams follow.
  ::FreeConsole();
  AttachDebugConsole();
  const bool output_on_console = ::GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(1))) == FILE_TYPE_CHAR;
  const bool error_on_console = ::GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(2))) == FILE_TYPE_CHAR;
  const bool resynced = record.Contains("resync-output-streams");
  ::FreeConsole();

  std::fflush(stdout);
  std::fflush(stderr);
  _dup2(saved_output, 1);
  _dup2(saved_error, 2);
  CHECK(!resynced_with_console);
  CHECK(output_on_console);
  CHECK(error_on_console);
  CHECK(resynced);
}

}  // namespace host_tests
