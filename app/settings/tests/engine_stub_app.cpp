// An application library that does nothing: lets a test create an engine for its messenger alone.
#include <corvane/corvane_desktop.h>

extern "C" CORVANE_EXPORT void CorvaneAppMain(CorvaneDesktopEngineRef, int, const char**) {}
