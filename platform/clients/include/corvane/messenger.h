// The messenger the clients speak over. The application's entry point hands it over first thing.
#pragma once

#include <corvane/corvane_desktop.h>

namespace corvane {

void setMessenger(CorvaneDesktopMessengerRef messenger);
// The messenger set last; throws PlatformException("no-messenger") when none was set.
CorvaneDesktopMessengerRef messenger();

}  // namespace corvane
