// The engine's trace lines on the debug console, and the text forms they print.
#pragma once

#include "app_logging.h"

#include <QDebug>
#include <QString>

#include <optional>

namespace seance_trace {

inline void trace(const QString& line) { qCDebug(lcSeance).noquote() << line; }
inline QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString orNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

}  // namespace seance_trace
