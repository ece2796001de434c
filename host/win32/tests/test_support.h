// A small harness for the Windows host's test programs, which run under Wine without any test framework:
// checks that report and count failures, named groups (CTest runs one group per test), and fixtures for the
// test engine's switches and record.
#pragma once

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

void Fail(const char* file, int line, const std::string& message);

template <typename Actual, typename Expected>
void CheckEqual(const char* file, int line, const char* expression, const Actual& actual, const Expected& expected) {
  if (actual == expected) return;
  std::ostringstream message;
  message << expression << ": got [" << actual << "], expected [" << expected << "]";
  Fail(file, line, message.str());
}

struct Group {
  const wchar_t* name;
  std::function<void()> run;
};

// Runs the group named by the first argument; the exit code is the number of failed checks (capped).
int RunGroup(int argc, wchar_t** argv, std::initializer_list<Group> groups);

// Sets an environment variable (the test engine's switches) for the fixture's lifetime; processes started
// meanwhile inherit it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const wchar_t* name, const std::wstring& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::wstring _name;
};

// A fresh record file for the test engine and the plug-in stand-ins, named in VORBEL_TEST_RECORD.
class RecordFile {
 public:
  explicit RecordFile(const std::wstring& name);
  ~RecordFile();

  std::vector<std::string> Lines() const;
  // The lines that start with the prefix, in order.
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
  bool Contains(const std::string& line) const;

 private:
  std::wstring _path;
  ScopedEnvironment _variable;
};

std::string Joined(const std::vector<std::string>& lines);
std::string Utf8(const std::wstring& wide);

}  // namespace test_support

#define CHECK(condition) ((condition) ? void() : test_support::Fail(__FILE__, __LINE__, "CHECK(" #condition ") failed"))
#define CHECK_EQ(actual, expected) test_support::CheckEqual(__FILE__, __LINE__, #actual, actual, expected)
