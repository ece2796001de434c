// Where the tests and benchmarks find what the build made (a helper program, a test library, the assets)
// and the sources they read: by a path relative to the build folder, the one of the program's folders that
// holds CMakeCache.txt. CMake hands the relative path (vorbel_relative_to_build): an absolute one in a
// compile command would differ in every clone, which then misses the compiler cache.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace corvane::testing {

inline QString buildFolder() {
  static const QString folder = [] {
    Q_ASSERT_X(QCoreApplication::instance(), "buildFolder", "needs the application object");
    for (QDir dir(QCoreApplication::applicationDirPath());;) {
      if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt")))) return dir.absolutePath();
      if (!dir.cdUp()) qFatal("%s is not inside a build folder", qPrintable(QCoreApplication::applicationFilePath()));
    }
  }();
  return folder;
}

// `relative` to the build folder, as an absolute path.
inline QString inBuildFolder(const char* relative) {
  return QDir::cleanPath(QDir(buildFolder()).absoluteFilePath(QString::fromUtf8(relative)));
}

}  // namespace corvane::testing
