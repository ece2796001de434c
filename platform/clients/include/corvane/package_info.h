// The application's version and build number.
#pragma once

#include <QString>

#include <qcorotask.h>

namespace corvane {

struct PackageInfo {
  QString version;      // "1.0.7"
  QString buildNumber;  // "19"

  static QCoro::Task<PackageInfo> fromPlatform();
};

}  // namespace corvane
