/*
 * Counts and reports failed checks, runs one test group chosen by name from the command line, and
 * provides fixtures that set an environment variable or hand out a record file for the duration of
 * a test. Fail increments one process-wide counter, which RunGroup prints and turns into the exit
 * code once the chosen group has run. RecordFile publishes its full path through a
 * ScopedEnvironment member and deletes the file both on construction and destruction, so each
 * fixture starts from an empty record.
 */
#include "test_support.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace test_support {

namespace {
// Shared by every check in the process; RunGroup reads it only after the selected group's run
// function returns.
int failures = 0;

std::wstring FullPath(const std::wstring& name) {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetFullPathNameW(name.c_str(), MAX_PATH, path, nullptr);
  return std::wstring(path, length);
}
}  // namespace

void Fail(const char* file, int line, const std::string& message) {
  ++failures;
  std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
  // Flushed at once so each failure is on the console before any later output or a crash.
  std::fflush(stderr);
}

int RunGroup(int argc, wchar_t** argv, std::initializer_list<Group> groups) {
  const std::wstring wanted = argc > 1 ? argv[1] : L"";
  for (const Group& group : groups) {
    if (wanted != group.name) continue;
    group.run();
    std::printf("%s: %d failed checks\n", Utf8(group.name).c_str(), failures);
    // The exit code is the failure count capped at 100, so 250 failed checks exit with 100; an
    // unknown group name also exits with 100.
    return failures > 100 ? 100 : failures;
  }
  std::fprintf(stderr, "unknown group \"%s\"\n", Utf8(wanted).c_str());
  return 100;
}

ScopedEnvironment::ScopedEnvironment(const wchar_t* name, const std::wstring& value) : _name(name) {
  ::SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnvironment::~ScopedEnvironment() { ::SetEnvironmentVariableW(_name.c_str(), nullptr); }

// _path is initialised before _variable because it is declared first, and _variable needs the
// finished path; a relative name is resolved against the current directory.
RecordFile::RecordFile(const std::wstring& name)
    : _path(FullPath(name + L".record")), _variable(L"VORBEL_TEST_RECORD", _path) {
  ::DeleteFileW(_path.c_str());
}

RecordFile::~RecordFile() { ::DeleteFileW(_path.c_str()); }

std::vector<std::string> RecordFile::Lines() const {
  std::vector<std::string> lines;
  std::ifstream file{std::filesystem::path(_path)};
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> RecordFile::LinesStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& line : Lines()) {
    // rfind starting at position 0 can only match at the beginning, so this tests whether the line
    // starts with the prefix.
    if (line.rfind(prefix, 0) == 0) matching.push_back(line);
  }
  return matching;
}

bool RecordFile::Contains(const std::string& line) const {
  for (const std::string& recorded : Lines()) {
    if (recorded == line) return true;
  }
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(size, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace test_support
