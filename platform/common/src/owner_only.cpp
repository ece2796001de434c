/*
 * Creates folders and takes group and other permission bits away from paths. restrictToOwner
 * leaves a path alone when no such bit is set, and otherwise masks its permissions with
 * kOwnerOnlyFolder; makeOwnerOnlyFolder creates the whole path first and then restricts it.
 */
#include <corvane/owner_only.h>

#include <QDir>
#include <QFile>

namespace corvane {

bool restrictToOwner(const QString& path) {
  constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
  const QFileDevice::Permissions current = QFile::permissions(path);
  if (!(current & kOthers)) return true;
  return QFile::setPermissions(path, current & kOwnerOnlyFolder);
}

bool makeOwnerOnlyFolder(const QString& path) {
  if (!QDir().mkpath(path)) return false;
  // The folder is reported as made once mkpath succeeds, whatever restrictToOwner returns.
  restrictToOwner(path);
  return true;
}

}  // namespace corvane
