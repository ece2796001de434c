// Random identifiers from the system's secure generator: letters and digits.
#pragma once

#include <QString>

namespace corvane {

QString randomAlphanumeric(int length);

}  // namespace corvane
