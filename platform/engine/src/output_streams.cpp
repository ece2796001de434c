// Platform-specific: the engine's own output following a console attached after start.
#include <corvane/corvane_desktop.h>

#ifdef _WIN32
#include <io.h>
#include <cstdio>
#endif

extern "C" void CorvaneDesktopResyncOutputStreams(void) {
#ifdef _WIN32
  // A console attached after start: point the C streams at it.
  if (_fileno(stdout) < 0 || _get_osfhandle(_fileno(stdout)) < 0) std::freopen("CONOUT$", "w", stdout);
  if (_fileno(stderr) < 0 || _get_osfhandle(_fileno(stderr)) < 0) std::freopen("CONOUT$", "w", stderr);
#else
  // Elsewhere the standard streams are file descriptors that a started program inherits: nothing to do.
#endif
}
