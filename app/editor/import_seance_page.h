// The administrator's import of workouts from JSON files into users/{uid}/seances: the files chosen, the
// gates, the batched writes and the status line that follows the import file by file.
#pragma once

#include "record_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

class QQmlEngine;

struct SelectedFile {
  QString name;
  QString path;
  qint64 size = 0;  // in bytes
  bool operator==(const SelectedFile&) const = default;
};

// Roles: name, path, size and sizeText ("12.34 KB").
class SelectedFileModel : public RecordListModel<SelectedFile> {
 public:
  explicit SelectedFileModel(QObject* parent = nullptr);
};

class ImportSeancePageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(RecordModel* selectedFiles READ selectedFiles CONSTANT)
  Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
  Q_PROPERTY(QString status READ status NOTIFY statusChanged)
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

 public:
  explicit ImportSeancePageState(QObject* parent = nullptr);

  SelectedFileModel* selectedFiles() const { return _selectedFiles; }
  bool importing() const { return _importing; }
  const QString& status() const { return _status; }
  double progress() const { return _progress; }

  // The open-file dialog's answer: the chosen files replace the previous choice; the status empties.
  Q_INVOKABLE void filesPicked(const QList<QUrl>& files);
  // The dialog could not be shown.
  Q_INVOKABLE void pickFailed(const QString& failure);
  // Whether the file dialog can be shown; when not, the status says why ("Error picking files: ...").
  // Qt's own dialog, used where the desktop offers none, loads modules of its own only as it opens, and
  // ends the program when one is missing.
  Q_INVOKABLE bool pickerReady();
  // Why Qt's own file dialog cannot be made with this engine; empty when it can.
  static QString _filePickerProblem(QQmlEngine& engine);
  Q_INVOKABLE void importFiles();
  // Back to the screen below (the saved-workouts editor).
  Q_INVOKABLE void back();

  // The import, awaited as it is by tests.
  QCoro::Task<> _importFiles();
  void setSelectedFiles(std::vector<SelectedFile> files);
  // Batches committed successfully by the last import.
  int commits() const { return _commits; }

 signals:
  void importingChanged();
  void statusChanged();
  void progressChanged();

 private:
  void setStatus(const QString& status, double progress);
  void setImporting(bool importing);

  SelectedFileModel* _selectedFiles;
  bool _importing = false;
  QString _status;
  double _progress = 0;
  int _commits = 0;
};
