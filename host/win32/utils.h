// Console and command-line helpers of the Windows host.
#pragma once

#include <string>
#include <vector>

// Opens a console for a program started under a debugger without one, and sends both output streams to it.
void AttachDebugConsole();

// The process's command-line arguments after the program path, as UTF-8, split as CommandLineToArgvW
// splits them. An argument that is not valid UTF-16 becomes an empty text in its place.
std::vector<std::string> CommandLineArgsUtf8();

// The UTF-8 form of a zero-terminated wide text; empty for null or for a text that is not valid UTF-16
// (an unpaired surrogate is not replaced, the conversion is strict).
std::string WideToUtf8(const wchar_t* wide);
