/*
 * Holds the engine's messenger for the whole process in an atomic pointer. messenger() throws
 * "no-messenger" until setMessenger has stored one.
 */
#include <corvane/messenger.h>
#include <corvane/platform_exception.h>

#include <atomic>

namespace corvane {

namespace {
std::atomic<CorvaneDesktopMessengerRef> current{nullptr};
}

void setMessenger(CorvaneDesktopMessengerRef messenger) { current = messenger; }

CorvaneDesktopMessengerRef messenger() {
  CorvaneDesktopMessengerRef m = current;
  if (!m) throw PlatformException("no-messenger", "The application has not been given the engine's messenger.");
  return m;
}

}  // namespace corvane
