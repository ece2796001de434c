// The host's window classes, helpers and entry point, driven in this process over the test engine.
#include "test_support.h"
#include "window_tests.h"

// Each name is paired with one test function of host_tests. The table goes with the command-line
// arguments to test_support::RunGroup.
int wmain(int argc, wchar_t** argv) {
  using namespace host_tests;
  // RunGroup's return value becomes the process exit code, which is what the caller of this test
  // program sees.
  return test_support::RunGroup(argc, argv,
                                {
                                    {L"geometry", GeometryTests},
                                    {L"messages", MessageTests},
                                    {L"window_class", WindowClassTests},
                                    {L"title_bar_theme", TitleBarThemeTests},
                                    {L"main_window", MainWindowTests},
                                    {L"main_window_failure", MainWindowFailureTests},
                                    {L"text_conversion", TextConversionTests},
                                    {L"entry_point", EntryPointTests},
                                    {L"debug_console", DebugConsoleTests},
                                });
}
