// Secrets by key in the desktop's secret service, through the secure-storage plug-in. Without a secret
// service every operation fails with a PlatformException; nothing is ever kept in the clear.
#pragma once

#include <corvane/platform_exception.h>

#include <QString>

#include <optional>

#include <qcorotask.h>

namespace corvane {

class SecureStorage {
 public:
  QCoro::Task<> write(const QString& key, const QString& value) const;
  QCoro::Task<std::optional<QString>> read(const QString& key) const;  // none when no secret has that key
  QCoro::Task<> remove(const QString& key) const;                      // no secret of that key is no error
};

}  // namespace corvane
