/*
 * Windows host helpers that open a console and point C and C++ output at it, and that turn the
 * process's wide command line into UTF-8 arguments through a strict UTF-16 to UTF-8 conversion.
 */
#include "utils.h"

#include <corvane/corvane_desktop.h>

#include <windows.h>

#include <shellapi.h>

#include <io.h>
#include <cstdio>
#include <cwchar>
#include <iostream>

void AttachDebugConsole() {
  // AllocConsole fails when the process already has a console, and then nothing is redirected.
  if (!::AllocConsole()) return;
  FILE* unused;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio(true);
  CorvaneDesktopResyncOutputStreams();
}

std::vector<std::string> CommandLineArgsUtf8() {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!arguments) return {};
  std::vector<std::string> utf8_arguments;
  // Starts at index 1 to skip the program path.
  for (int i = 1; i < count; ++i) utf8_arguments.push_back(WideToUtf8(arguments[i]));
  ::LocalFree(arguments);
  return utf8_arguments;
}

std::string WideToUtf8(const wchar_t* wide) {
  if (!wide) return {};
  const int size_with_terminator =
      ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, nullptr, 0, nullptr, nullptr);
  // A size of 1 is only the terminator, meaning an empty text; 0 means the conversion failed,
  // including on invalid UTF-16.
  if (size_with_terminator <= 1) return {};
  const int size = size_with_terminator - 1;
  std::string utf8(size, '\0');
  const int converted = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, static_cast<int>(std::wcslen(wide)),
                                              utf8.data(), size, nullptr, nullptr);
  if (converted == 0) return {};
  return utf8;
}
