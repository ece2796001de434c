// The base window: geometry scaled by the monitor's DPI, the messages it answers, the class's lifetime and
// the title bar following the app theme.
#include "window_tests.h"

#include "test_support.h"
#include "window_fixtures.h"

#include <win32_window.h>

#include <memory>
#include <string>
#include <vector>

using test_support::ScopedEnvironment;

namespace host_tests {

namespace {

// A base window with a plain child as its content.
struct WindowWithContent {
  // Creates the host window, then looks its handle up by title; SetContentWindow reparents the
  // STATIC child, sizes it to the client area and gives it focus.
  explicit WindowWithContent(const std::wstring& title) {
    CHECK(window.CreateHostWindow(title, {10, 10}, {640, 480}));
    handle = FindHostWindow(title);
    content =
        ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, handle, nullptr, nullptr, nullptr);
    window.SetContentWindow(content);
  }
  Win32Window window;
  HWND handle = nullptr;
  HWND content = nullptr;
};

}  // namespace

void GeometryTests() {
  struct Case {
    const wchar_t* dpi;
    int x, y, width, height;
  };
  // Each expected rectangle is the requested 10,10 1280x720 times dpi/96, truncated: at 110 dpi
  // the factor is about 1.146, giving 11,11 and 1466x825.
  for (const Case& c : {Case{L"96", 10, 10, 1280, 720}, Case{L"144", 15, 15, 1920, 1080},
                        Case{L"120", 12, 12, 1600, 900}, Case{L"110", 11, 11, 1466, 825}}) {
    // The DPI comes from VORBEL_TEST_DPI for this case only; the fixture clears it at the end of
    // each iteration.
    ScopedEnvironment dpi(L"VORBEL_TEST_DPI", c.dpi);
    CreationWatch creations;
    Win32Window window;
    CHECK(window.CreateHostWindow(L"geometry", {10, 10}, {1280, 720}));
    CHECK_EQ(creations.count(), 1);
    // last() would read from an empty vector, so the rest of the case is skipped when no creation
    // was recorded.
    if (creations.count() != 1) continue;
    const CREATESTRUCTW& asked = creations.last();
    // The DPI is prefixed on both sides so a mismatch message names the failing case.
    CHECK_EQ(test_support::Utf8(c.dpi) + " " + Text(RECT{asked.x, asked.y, asked.x + asked.cx, asked.y + asked.cy}),
             test_support::Utf8(c.dpi) + " " + Text(RECT{c.x, c.y, c.x + c.width, c.y + c.height}));
    CHECK_EQ(asked.style, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    CHECK_EQ(asked.hwndParent, static_cast<HWND>(nullptr));
    HWND handle = FindHostWindow(L"geometry");
    CHECK(handle != nullptr);
    // CreateHostWindow never shows the window; ShowHostWindow does that separately.
    CHECK(!::IsWindowVisible(handle));  // created hidden
  }
}

void MessageTests() {
  WindowWithContent host(L"messages");
  CHECK_EQ(::GetParent(host.content), host.handle);
  // After SetContentWindow the child exactly covers the parent's client area.
  CHECK_EQ(Text(RectInParent(host.content)), Text(ClientRect(host.handle)));
  CHECK_EQ(::GetFocus(), host.content);

  // WM_SIZE: the content follows the client area.
  ::SetWindowPos(host.handle, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CHECK_EQ(Text(RectInParent(host.content)), Text(ClientRect(host.handle)));
  ::MoveWindow(host.content, 0, 0, 1, 1, FALSE);
  CHECK_EQ(::SendMessageW(host.handle, WM_SIZE, SIZE_RESTORED, 0), 0);
  CHECK_EQ(Text(RectInParent(host.content)), Text(ClientRect(host.handle)));

  // WM_ACTIVATE: the content gets the keyboard focus back.
  ::SetFocus(host.handle);
  CHECK_EQ(::GetFocus(), host.handle);
  CHECK_EQ(::SendMessageW(host.handle, WM_ACTIVATE, WA_ACTIVE, 0), 0);
  CHECK_EQ(::GetFocus(), host.content);

  // WM_DPICHANGED: the window takes the rectangle the system suggests, and the content follows.
  RECT suggested{100, 120, 100 + 700, 120 + 500};
  CHECK_EQ(::SendMessageW(host.handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
  CHECK_EQ(Text(WindowRect(host.handle)), Text(suggested));
  CHECK_EQ(Text(RectInParent(host.content)), Text(ClientRect(host.handle)));
}

void WindowClassTests() {
  // RunGroup runs a single group per process, so no Win32Window exists yet and the class is
  // unregistered.
  CHECK(!WindowClassRegistered());
  {
    auto first = std::make_unique<Win32Window>();
    CHECK(first->CreateHostWindow(L"first", {10, 10}, {300, 200}));
    CHECK(WindowClassRegistered());
    const auto class_value = [](int index) { return ::GetClassLongPtrW(FindHostWindow(L"first"), index); };
    CHECK(class_value(GCLP_HICON) != 0);  // icon resource 101
    CHECK_EQ(class_value(GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(::LoadCursorW(nullptr, IDC_ARROW)));
    CHECK_EQ(class_value(GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
    CHECK_EQ(class_value(GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(0));
    {
      Win32Window second;
      CHECK(second.CreateHostWindow(L"second", {20, 20}, {300, 200}));
    }
    CHECK(WindowClassRegistered());  // the first window object is still there
    CHECK(FindHostWindow(L"first") != nullptr);
    CHECK(FindHostWindow(L"second") == nullptr);

    // Closing destroys the window but keeps the object, so the class stays.
    first->SetQuitWhenClosed(true);
    ::SendMessageW(FindHostWindow(L"first"), WM_CLOSE, 0, 0);
    // WM_CLOSE falls through to DefWindowProcW, which destroys the window; the WM_DESTROY handler
    // then posts the quit message with code 0.
    CHECK(FindHostWindow(L"first") == nullptr);
    MSG quit{};
    CHECK(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK_EQ(quit.message, static_cast<UINT>(WM_QUIT));
    CHECK_EQ(quit.wParam, static_cast<WPARAM>(0));
    CHECK(WindowClassRegistered());
  }
  // The last Win32Window's destructor unregisters the class.
  CHECK(!WindowClassRegistered());

  // Without the quit flag, closing posts nothing; creating again after a close works.
  Win32Window window;
  CHECK(window.CreateHostWindow(L"again", {10, 10}, {300, 200}));
  ::SendMessageW(FindHostWindow(L"again"), WM_CLOSE, 0, 0);
  MSG quit{};
  CHECK(!::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // Creating again on the same object after a close must succeed.
  CHECK(window.CreateHostWindow(L"again", {10, 10}, {300, 200}));
  CHECK(FindHostWindow(L"again") != nullptr);
}

namespace {

struct AttributeCall {
  HWND window;
  DWORD attribute;
  BOOL value;
};
std::vector<AttributeCall> attribute_calls;

// Replaces DwmSetWindowAttribute for the test, recording the window, attribute and BOOL value
// instead of changing the frame.
HRESULT WINAPI RecordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD value_size) {
  CHECK_EQ(value_size, static_cast<DWORD>(sizeof(BOOL)));
  attribute_calls.push_back({window, attribute, *static_cast<const BOOL*>(value)});
  return S_OK;
}

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The user's app theme value for the fixture's lifetime: a number, or missing.
class AppsUseLightTheme {
 public:
  // Any existing value is deleted first, so the missing case really has no value; the destructor
  // deletes it again.
  explicit AppsUseLightTheme(const DWORD* value) {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
    if (value)
      ::RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, value, sizeof *value);
  }
  ~AppsUseLightTheme() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme"); }
};

}  // namespace

void TitleBarThemeTests() {
  // The real setter is kept here and put back at the end of the group.
  const WindowAttributeSetter system_setter = SetWindowAttribute;
  SetWindowAttribute = RecordAttribute;
  // The value 2 checks that ApplyTitleBarTheme treats any nonzero value as light.
  const DWORD dark = 0, light = 1, other = 2;
  struct Case {
    const char* name;
    const DWORD* value;
    std::vector<BOOL> dark_mode_asked;
  };
  for (const Case& c : {Case{"dark", &dark, {TRUE}}, Case{"light", &light, {FALSE}}, Case{"other", &other, {FALSE}},
                        Case{"missing", nullptr, {}}}) {
    AppsUseLightTheme theme(c.value);
    HWND window =
        ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    attribute_calls.clear();
    ApplyTitleBarTheme(window);
    std::vector<BOOL> asked;
    for (const AttributeCall& call : attribute_calls) {
      CHECK_EQ(call.window, window);
      CHECK_EQ(call.attribute, static_cast<DWORD>(20));  // DWMWA_USE_IMMERSIVE_DARK_MODE
      asked.push_back(call.value);
    }
    // The sizes are compared with the case name attached so a failure names the case.
    CHECK_EQ(std::string(c.name) + " " + std::to_string(asked.size()),
             std::string(c.name) + " " + std::to_string(c.dark_mode_asked.size()));
    CHECK(asked == c.dark_mode_asked);
    ::DestroyWindow(window);
  }

  // The host window applies the theme when it is created and again when the system's colours change.
  {
    // With the dark value, creation itself must make exactly one call.
    AppsUseLightTheme theme(&dark);
    attribute_calls.clear();
    Win32Window window;
    CHECK(window.CreateHostWindow(L"themed", {10, 10}, {300, 200}));
    HWND handle = FindHostWindow(L"themed");
    CHECK_EQ(attribute_calls.size(), static_cast<size_t>(1));
    // Sending WM_DWMCOLORIZATIONCOLORCHANGED directly must make the window reapply the theme,
    // adding a second call.
    CHECK_EQ(::SendMessageW(handle, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), 0);
    CHECK_EQ(attribute_calls.size(), static_cast<size_t>(2));
    for (const AttributeCall& call : attribute_calls) CHECK_EQ(call.window, handle);
  }
  SetWindowAttribute = system_setter;
}

}  // namespace host_tests
