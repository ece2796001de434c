// What the test engine and the plug-in stand-ins were asked to do, one line per event, appended to the
// file named by VORBEL_TEST_RECORD (nothing is written without it). Tests read the file back.
#pragma once

#include <string>

namespace test_engine {

void Record(const std::string& line);

// The value of an environment variable, empty when it is not set. Read through the system, not the C
// runtime: every module here has its own static runtime with its own copy of the environment.
std::wstring EnvironmentValue(const wchar_t* name);

std::string ToUtf8(const wchar_t* wide);

}  // namespace test_engine
