// The main window over the test engine: the view controller, the plug-ins, the content, the show on the
// first frame, messages offered to the engine first, and creation failures.
#include "test_support.h"
#include "window_fixtures.h"
#include "window_tests.h"

#include <corvane_window.h>

#include <string>
#include <vector>

using test_support::RecordFile;
using test_support::ScopedEnvironment;

namespace host_tests {

namespace {

vorbel::ProjectDescription TestProject() { return vorbel::ProjectDescription(L"data"); }

std::string Field(const std::string& line, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = line.find(' ', start) + 1;
  return line.substr(start, line.find(' ', start) - start);
}

void CheckNoEngineErrors(const RecordFile& record) {
  CHECK_EQ(test_support::Joined(record.LinesStartingWith("error")), std::string());
}

}  // namespace

void MainWindowTests() {
  RecordFile record(L"main_window");
  {
    CorvaneWindow window(TestProject());
    CHECK(window.CreateHostWindow(L"main", {10, 10}, {640, 480}));
    HWND handle = FindHostWindow(L"main");
    CHECK(handle != nullptr);

    // The view has the client area's size and fills it, with the focus.
    CHECK_EQ(test_support::Joined(record.LinesStartingWith("view-controller-create")),
             "view-controller-create " + std::to_string(ClientRect(handle).right) + "x" +
                 std::to_string(ClientRect(handle).bottom) + "\n");
    HWND view = ::GetWindow(handle, GW_CHILD);
    wchar_t view_class[64] = L"";
    ::GetClassNameW(view, view_class, 64);
    CHECK_EQ(test_support::Utf8(view_class), std::string("CorvaneTestEngineView"));
    CHECK_EQ(Text(RectInParent(view)), Text(ClientRect(handle)));
    CHECK_EQ(::GetFocus(), view);

    // The five plug-ins, in order, each with the registrar the engine gave for its name.
    const std::vector<std::string> registrars = record.LinesStartingWith("registrar ");
    const std::vector<std::string> registrations = record.LinesStartingWith("register ");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CloudFirestorePluginCApi", "CloudFirestorePluginCApiRegisterWithRegistrar"},
        {"FirebaseAuthPluginCApi", "FirebaseAuthPluginCApiRegisterWithRegistrar"},
        {"FirebaseCorePluginCApi", "FirebaseCorePluginCApiRegisterWithRegistrar"},
        {"SecureStoragePlugin", "SecureStoragePluginRegisterWithRegistrar"},
        {"UrlLauncherPlugin", "UrlLauncherPluginRegisterWithRegistrar"},
    };
    CHECK_EQ(registrars.size(), expected.size());
    CHECK_EQ(registrations.size(), expected.size());
    for (std::size_t i = 0; i < expected.size() && i < registrars.size() && i < registrations.size(); ++i) {
      CHECK_EQ(Field(registrars[i], 1), expected[i].first);
      CHECK_EQ(Field(registrations[i], 1), expected[i].second);
      CHECK_EQ(Field(registrations[i], 2), Field(registrars[i], 2));
    }

    // Hidden until the engine has drawn its first frame; the frame's callback shows it.
    CHECK(!::IsWindowVisible(handle));
    CHECK(PumpUntil([&] { return !record.LinesStartingWith("next-frame").empty(); }));
    CHECK_EQ(test_support::Joined(record.LinesStartingWith("next-frame")),
             std::string("next-frame visible-before=0 visible-after=1\n"));
    CHECK(::IsWindowVisible(handle));

    // A font change reaches the engine; a message the engine handles goes no further.
    ::SendMessageW(handle, WM_FONTCHANGE, 0, 0);
    CHECK(record.Contains("reload-system-fonts"));
    {
      ScopedEnvironment engine_takes(L"VORBEL_TEST_ENGINE_HANDLES", std::to_wstring(WM_SIZE));
      ::MoveWindow(view, 0, 0, 1, 1, FALSE);
      CHECK_EQ(::SendMessageW(handle, WM_SIZE, SIZE_RESTORED, 0), 7);
      CHECK(record.Contains("handled-message " + std::to_string(WM_SIZE)));
      CHECK_EQ(Text(RectInParent(view)), std::string("0,0 1x1"));
    }
    CHECK_EQ(::SendMessageW(handle, WM_SIZE, SIZE_RESTORED, 0), 0);
    CHECK_EQ(Text(RectInParent(view)), Text(ClientRect(handle)));

    // Closing releases the view controller (and with it the view and the engine).
    ::SendMessageW(handle, WM_CLOSE, 0, 0);
    CHECK(!::IsWindow(handle));
    CHECK(!::IsWindow(view));
    CHECK(record.Contains("view-controller-destroy"));
    CHECK(WindowClassRegistered());
  }
  CHECK(!WindowClassRegistered());
  CHECK(!record.Contains("engine-destroy"));  // the engine went with its view controller
  CheckNoEngineErrors(record);
}

void MainWindowFailureTests() {
  for (const wchar_t* failing : {L"engine", L"view"}) {
    const std::string name = test_support::Utf8(failing);
    RecordFile record(std::wstring(L"main_window_failure_") + failing);
    ScopedEnvironment fail(L"VORBEL_TEST_FAIL", failing);
    {
      CorvaneWindow window(TestProject());
      CHECK(!window.CreateHostWindow(L"failing", {10, 10}, {640, 480}));
      HWND handle = FindHostWindow(L"failing");
      CHECK(handle != nullptr);  // the hidden window stays until the object goes
      CHECK(!::IsWindowVisible(handle));
      CHECK_EQ(name + " " + test_support::Joined(record.LinesStartingWith("regist")), name + " ");

      // Nothing reaches the engine that was handed over and is gone.
      ::SendMessageW(handle, WM_FONTCHANGE, 0, 0);
      ::SendMessageW(handle, WM_SIZE, SIZE_RESTORED, 0);
      PumpUntil([] { return false; }, 300);  // a frame would have been drawn by now
      CHECK(!::IsWindowVisible(handle));
    }
    CHECK(FindHostWindow(L"failing") == nullptr);
    CHECK(!WindowClassRegistered());
    CHECK_EQ(name + " " + test_support::Joined(record.LinesStartingWith("reload")), name + " ");
    CHECK(!record.Contains("engine-destroy"));
    CheckNoEngineErrors(record);
  }
}

}  // namespace host_tests
