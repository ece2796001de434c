// The program vorbel.exe as Windows starts it: its exit codes and error line, its command-line arguments as
// the engine receives them, its console, its resources and its exports.
#include "test_support.h"

#include <product_settings.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using test_support::RecordFile;
using test_support::ScopedEnvironment;

namespace {

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return (std::filesystem::path(path).parent_path() / L"vorbel.exe").wstring();
}

struct Run {
  DWORD exit_code = ~0u;
  std::string error_output;
};

// Waits for the program started under this process's debugger to end, answering its debug events.
bool DebugUntilExit(const PROCESS_INFORMATION& process) {
  for (;;) {
    DEBUG_EVENT event{};
    if (!::WaitForDebugEvent(&event, 30000)) return false;
    DWORD answer = DBG_CONTINUE;
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && event.u.CreateProcessInfo.hFile)
      ::CloseHandle(event.u.CreateProcessInfo.hFile);
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) ::CloseHandle(event.u.LoadDll.hFile);
    // The loader's breakpoint is the debugger's to take; any other exception is the program's own.
    if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
        event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
      answer = DBG_EXCEPTION_NOT_HANDLED;
    ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT && event.dwProcessId == process.dwProcessId) return true;
  }
}

// Starts vorbel.exe with the arguments as they stand on its command line and waits for it to end; under this
// process's debugger when asked.
Run RunProgram(const std::wstring& arguments, bool debugged = false) {
  // A file of its own for each run's error output: processes that the program's COM start-up launches may
  // inherit the handle and keep it open after the program has ended.
  // Deleting such a file only marks it, so the files are kept apart in a folder of their own.
  static int runs = 0;
  const std::filesystem::path folder = std::filesystem::absolute(L"program_tests_output");
  std::filesystem::create_directories(folder);
  const std::wstring error_path =
      (folder / (std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++runs) + L".stderr")).wstring();
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE error_file =
      ::CreateFileW(error_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  Run run;
  if (error_file == INVALID_HANDLE_VALUE) {
    test_support::Fail(__FILE__, __LINE__, "no file for the error output");
    return run;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = error_file;
  std::wstring command_line = L"\"" + ProgramPath() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, debugged ? DEBUG_ONLY_THIS_PROCESS : 0,
                        nullptr, nullptr, &startup, &process)) {
    test_support::Fail(__FILE__, __LINE__, "vorbel.exe did not start");
    ::CloseHandle(error_file);
    return run;
  }
  if ((debugged && !DebugUntilExit(process)) || ::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    test_support::Fail(__FILE__, __LINE__, "vorbel.exe did not end");
    ::TerminateProcess(process.hProcess, 99);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  ::GetExitCodeProcess(process.hProcess, &run.exit_code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(error_file);
  std::ifstream error{std::filesystem::path(error_path), std::ios::binary};
  std::ostringstream text;
  text << error.rdbuf();
  run.error_output = text.str();
  ::DeleteFileW(error_path.c_str());
  return run;
}

void ExitCodeTests() {
  {
    RecordFile record(L"program_closed");
    ScopedEnvironment close(L"VORBEL_TEST_CLOSE_AFTER_FIRST_FRAME", L"1");
    const Run run = RunProgram(L"");
    CHECK_EQ(run.exit_code, 0ul);
    CHECK_EQ(run.error_output, std::string());
    CHECK(record.Contains("next-frame visible-before=0 visible-after=1"));
    CHECK(record.Contains("view-controller-destroy"));
    CHECK_EQ(test_support::Joined(record.LinesStartingWith("error")), std::string());
  }
  for (const wchar_t* failing : {L"engine", L"view"}) {
    RecordFile record(std::wstring(L"program_failing_") + failing);
    ScopedEnvironment fail(L"VORBEL_TEST_FAIL", failing);
    const Run run = RunProgram(L"");
    CHECK_EQ(run.exit_code, 1ul);
    CHECK_EQ(run.error_output, std::string("Failed to create view controller.\r\n"));  // a text-mode line end
    CHECK(record.LinesStartingWith("next-frame").empty());
    CHECK(record.LinesStartingWith("regist").empty());
    CHECK_EQ(test_support::Joined(record.LinesStartingWith("error")), std::string());
  }
  {
    // The engine ends a start that failed with 1 through the message loop: the window never shows.
    RecordFile record(L"program_start_failed");
    ScopedEnvironment fail(L"VORBEL_TEST_FAIL", L"start");
    const Run run = RunProgram(L"");
    CHECK_EQ(run.exit_code, 1ul);
    CHECK(record.Contains("start-failed"));
    CHECK(record.LinesStartingWith("next-frame").empty());
    CHECK(record.Contains("view-controller-destroy"));
  }
}

// The console step of wWinMain: the console of the process that started the program is taken over; without
// one, a debugged program opens a console of its own (and the engine's output follows it), any other stays
// without. Under Wine a console without a terminal has no screen buffer to open: whether the program holds
// the parent's console is not seen, only that it opens none of its own.
void ConsoleTests() {
  ScopedEnvironment close(L"VORBEL_TEST_CLOSE_AFTER_FIRST_FRAME", L"1");
  struct Case {
    const char* name;
    bool parent_console;
    bool debugged;
    const char* console;  // null: not seen under Wine
    bool resynced;
  };
  const Case cases[] = {
      {"parent's console", true, false, nullptr, false},
      {"parent's console, debugged", true, true, nullptr, false},
      {"no console", false, false, "console none", false},
      {"no console, debugged", false, true, "console attached", true},
  };
  for (const Case& c : cases) {
    if (c.parent_console)
      ::AllocConsole();  // fails when this process has one already
    else
      ::FreeConsole();
    RecordFile record(L"program_console");
    const Run run = RunProgram(L"", c.debugged);
    CHECK_EQ(std::string(c.name) + " " + std::to_string(run.exit_code), std::string(c.name) + " 0");
    const std::vector<std::string> console = record.LinesStartingWith("console ");
    if (c.console)
      CHECK_EQ(std::string(c.name) + ": " + test_support::Joined(console),
               std::string(c.name) + ": " + c.console + "\n");
    CHECK_EQ(std::string(c.name) + ": " + (record.Contains("resync-output-streams") ? "resynced" : "not resynced"),
             std::string(c.name) + ": " + (c.resynced ? "resynced" : "not resynced"));
  }
}

void ArgumentTests() {
  struct Case {
    const wchar_t* command_line;  // after the program path
    std::string engine_sees;      // the engine-create line's tail and the arg lines
  };
  const Case cases[] = {
      {L"", "argc=0 argv=null\n"},
      {L"one two", "argc=2 argv=list\narg 0=one\narg 1=two\n"},
      {L"\"two words\" last", "argc=2 argv=list\narg 0=two words\narg 1=last\n"},
      {L"caf\u00e9 \U0001F3CB", "argc=2 argv=list\narg 0=caf\xc3\xa9\narg 1=\xf0\x9f\x8f\x8b\n"},
      {L"before a\xd800z after", "argc=3 argv=list\narg 0=before\narg 1=\narg 2=after\n"},
      {L"\"\" x", "argc=2 argv=list\narg 0=\narg 1=x\n"},
  };
  ScopedEnvironment close(L"VORBEL_TEST_CLOSE_AFTER_FIRST_FRAME", L"1");
  for (const Case& c : cases) {
    RecordFile record(L"program_arguments");
    const Run run = RunProgram(c.command_line);
    CHECK_EQ(run.exit_code, 0ul);
    const std::vector<std::string> created = record.LinesStartingWith("engine-create ");
    CHECK_EQ(created.size(), static_cast<std::size_t>(1));
    if (created.empty()) continue;
    CHECK_EQ(created[0].substr(0, created[0].find(" argc=")),
             std::string("engine-create assets=data\\corvane_assets icu=data\\icudtl.dat aot=data\\app.so entry="));
    const std::string seen =
        created[0].substr(created[0].find("argc=")) + "\n" + test_support::Joined(record.LinesStartingWith("arg "));
    CHECK_EQ(seen, c.engine_sees);
  }
}

// One text of the version block's US-English, code page 1252 table.
std::wstring VersionText(const std::string& block, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
  if (!::VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) return L"(missing)";
  return static_cast<const wchar_t*>(value);
}

void ResourceTests() {
  const std::wstring program = ProgramPath();
  DWORD unused = 0;
  std::string block(::GetFileVersionInfoSizeW(program.c_str(), &unused), '\0');
  CHECK(!block.empty());
  if (block.empty()) return;
  CHECK(::GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  CHECK(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  if (fixed) {
    CHECK_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(0, 1)));   // 1.0
    CHECK_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(19, 7)));  // .7.19
    CHECK_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    CHECK_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  }

  WORD* translation = nullptr;
  CHECK(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
  CHECK_EQ(length, static_cast<UINT>(4));
  if (translation) {
    CHECK_EQ(translation[0], static_cast<WORD>(0x0409));
    CHECK_EQ(translation[1], static_cast<WORD>(0x04E4));
  }

  struct Field {
    const wchar_t* name;
    std::string value;
  };
  const Field fields[] = {
      {L"FileVersion", "1.0.7+19"},
      {L"ProductVersion", "1.0.7+19"},
      {L"FileDescription", "vorbel"},
      {L"InternalName", "vorbel"},
      {L"ProductName", "vorbel"},
      {L"OriginalFilename", "vorbel.exe"},
      {L"CompanyName", VORBEL_COMPANY_NAME},
      {L"LegalCopyright", VORBEL_LEGAL_COPYRIGHT},
  };
  for (const Field& field : fields) {
    CHECK_EQ(test_support::Utf8(field.name) + "=" + test_support::Utf8(VersionText(block, field.name)),
             test_support::Utf8(field.name) + "=" + field.value);
  }

  // The icon group and the manifest, in US English.
  HMODULE image = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  CHECK(image != nullptr);
  const WORD us_english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  CHECK(::FindResourceExW(image, RT_GROUP_ICON, MAKEINTRESOURCEW(101), us_english) != nullptr);
  HRSRC manifest_resource = ::FindResourceExW(image, RT_MANIFEST, MAKEINTRESOURCEW(1), us_english);
  CHECK(manifest_resource != nullptr);
  if (manifest_resource) {
    const char* data = static_cast<const char*>(::LockResource(::LoadResource(image, manifest_resource)));
    const std::string manifest(data, ::SizeofResource(image, manifest_resource));
    for (const char* part : {"level=\"asInvoker\" uiAccess=\"false\"", ">PerMonitorV2</dpiAwareness>",
                             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
      CHECK_EQ(std::string(part) + (manifest.find(part) != std::string::npos ? " found" : " missing"),
               std::string(part) + " found");
    }
  }
  ::FreeLibrary(image);
}

// The registration functions of the plug-ins linked into the program are exported under their names.
void ExportTests() {
  HMODULE image = ::LoadLibraryExW(ProgramPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  CHECK(image != nullptr);
  if (!image) return;
  for (const char* name :
       {"CloudFirestorePluginCApiRegisterWithRegistrar", "FirebaseAuthPluginCApiRegisterWithRegistrar",
        "FirebaseCorePluginCApiRegisterWithRegistrar"}) {
    CHECK_EQ(std::string(name) + (::GetProcAddress(image, name) ? " exported" : " missing"),
             std::string(name) + " exported");
  }
  ::FreeLibrary(image);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  return test_support::RunGroup(argc, argv,
                                {
                                    {L"exit_codes", ExitCodeTests},
                                    {L"arguments", ArgumentTests},
                                    {L"console", ConsoleTests},
                                    {L"resources", ResourceTests},
                                    {L"exports", ExportTests},
                                });
}
