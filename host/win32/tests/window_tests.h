// Groups of the in-process tests of the host program.
#pragma once

namespace host_tests {

void GeometryTests();
void MessageTests();
void WindowClassTests();
void TitleBarThemeTests();
void MainWindowTests();
void MainWindowFailureTests();
void TextConversionTests();
void EntryPointTests();
void DebugConsoleTests();

}  // namespace host_tests
