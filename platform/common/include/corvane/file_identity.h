// Which file a path names now: a file or folder removed, or replaced by another of the same name (a
// clean-up tool, a restored backup), gives another identity than the one kept when it was opened.
#pragma once

#include <QString>
#include <QtGlobal>

namespace corvane {

struct FileIdentity {
  bool exists = false;
  quint64 device = 0;
  quint64 inode = 0;  // on Windows, the file index

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what `path` names (none: exists is false). Symbolic links are followed.
FileIdentity fileIdentity(const QString& path);

}  // namespace corvane
