/*
 * Recording for the Windows test engine: Record appends one line to the file named by
 * VORBEL_TEST_RECORD, which it reads through EnvironmentValue.
 */
#include "recorder.h"

#include <windows.h>

namespace test_engine {

void Record(const std::string& line) {
  const std::wstring path = EnvironmentValue(L"VORBEL_TEST_RECORD");
  if (path.empty()) return;
  // Opened per line for appending, shared for reading and writing, so each line lands at the end.
  HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = line + "\n";
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);
}

std::wstring EnvironmentValue(const wchar_t* name) {
  wchar_t value[1024];
  const DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  // 0 means unset or empty; a value too long for the buffer returns its needed size instead, so
  // both give empty.
  if (length == 0 || length >= ARRAYSIZE(value)) return {};
  return std::wstring(value, length);
}

std::string ToUtf8(const wchar_t* wide) {
  if (!wide) return "(null)";
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(size - 1, '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

}  // namespace test_engine
