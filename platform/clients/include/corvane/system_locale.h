// The system's locale as the host reports it over the engine's locale channel.
#pragma once

#include <QString>

#include <optional>

#include <qcorotask.h>

namespace corvane {

// The host's locale in its text form ("en_US", "fr"), or nothing when the host reports none. Throws the
// channel's error when nothing answers on the channel.
QCoro::Task<std::optional<QString>> getSystemLocale();

}  // namespace corvane
