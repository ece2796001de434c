// Notices the data folder removed or replaced while the program runs (a clean-up tool, a restored backup)
// and writes back into it what the program still holds: the store's open database, the settings and the
// workout in progress. A dialog then says so, naming what could not be written back.
#pragma once

#include <corvane/file_identity.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcorotask.h>

#include <chrono>

class DataFolderWatch : public QObject {
  Q_OBJECT

 public:
  static DataFolderWatch& instance();

  // Looks at `folder` (the data folder when empty) every `interval`, from now on; a second call watches
  // the new folder instead.
  void start(const QString& folder = {}, std::chrono::milliseconds interval = std::chrono::seconds(2));
  void stop();

  // The folder's identity differs from the one it had: writes back and tells. Awaited by tests.
  QCoro::Task<> _writeBack();

  // What the user is told, given what was written back and what could not be.
  static QString text(const QString& folder, const QStringList& written, const QStringList& lost);

 private:
  DataFolderWatch();
  void look();

  QString _folder;
  corvane::FileIdentity _identity;
  QTimer _timer;
  bool _writing = false;
};
