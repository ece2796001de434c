#include "import_seance_page.h"

#include "app_logging.h"
#include "import_file_reader.h"
#include "router.h"
#include "seance_document.h"

#include <corvane/auth_client.h>
#include <corvane/deployment_settings.h>
#include <corvane/document_store.h>

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <memory>
#include <variant>

#include <qcorothread.h>

using corvane::ValueMap;

namespace {

constexpr qsizetype kMaxDocumentBytes = 1024 * 1024;  // what the store takes in one document

// What reading one file gave: its elements or the failure's text.
using FileReading = std::variant<std::vector<ImportElement>, QString>;

// Reads and decodes a file on a thread of its own, so that a large file leaves the interface responsive.
QCoro::Task<FileReading> readInBackground(QString path) {
  auto result = std::make_shared<FileReading>();
  std::unique_ptr<QThread> thread(QThread::create([path, result] {
    try {
      *result = readImportFile(path);
    } catch (const std::exception& e) {
      *result = QString::fromUtf8(e.what());
    }
  }));
  thread->start();
  co_await qCoro(thread.get()).waitForFinished();
  co_return std::move(*result);
}

// The imported document of one element, checked against what the store accepts; none when the element
// lacks a required key. Throws with the reason when the element cannot be written.
std::optional<ValueMap> storableDocument(const ImportElement& element, const std::optional<QString>& email) {
  if (!element.error.isEmpty()) throw std::runtime_error(element.error.toStdString());
  std::optional<ValueMap> document = buildImportedSeanceDocument(element.object, email);
  if (document) {
    const qsizetype bytes = corvane::encodeCbor(corvane::Value(*document)).size();
    if (bytes > kMaxDocumentBytes)
      throw std::runtime_error(QStringLiteral("the seance takes %1 bytes, more than the %2 a document may hold")
                                   .arg(bytes)
                                   .arg(kMaxDocumentBytes)
                                   .toStdString());
  }
  return document;
}

}  // namespace

ImportSeancePageState::ImportSeancePageState(QObject* parent) : QObject(parent) {}

QVariantList ImportSeancePageState::selectedFiles() const {
  QVariantList files;
  for (const SelectedFile& file : _selectedFiles)
    files << QVariantMap{{"name", file.name},
                         {"path", file.path},
                         {"size", file.size},
                         {"sizeText", QString::number(file.size / 1024.0, 'f', 2) + " KB"}};
  return files;
}

void ImportSeancePageState::filesPicked(const QList<QUrl>& files) {
  std::vector<SelectedFile> chosen;
  for (const QUrl& url : files) {
    const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : url.toString());
    chosen.push_back({info.fileName(), info.filePath(), info.size()});
  }
  setSelectedFiles(std::move(chosen));
}

void ImportSeancePageState::setSelectedFiles(std::vector<SelectedFile> files) {
  _selectedFiles = std::move(files);
  _status.clear();
  emit changed();
}

void ImportSeancePageState::pickFailed(const QString& failure) {
  _status = "Error picking files: " + failure;
  emit changed();
}

void ImportSeancePageState::setStatus(const QString& status, double progress) {
  _status = status;
  _progress = progress;
  emit changed();
}

void ImportSeancePageState::back() { AppRouter::router()->pop(); }

void ImportSeancePageState::importFiles() {
  if (_importing) return;
  _importFiles();
}

QCoro::Task<> ImportSeancePageState::_importFiles() {
  QPointer<ImportSeancePageState> self(this);
  if (_selectedFiles.empty()) {
    setStatus("Please select JSON files first.", _progress);
    co_return;
  }
  const std::optional<corvane::User> user = corvane::AuthClient::instance().currentUser();
  const corvane::DeploymentSettings settings = corvane::DeploymentSettings::load();
  if (!user || !user->email || settings.adminEmail.isEmpty() || *user->email != settings.adminEmail) {
    setStatus("Error: User not authorized for import.", _progress);
    co_return;
  }
  if (user->uid != settings.adminUid) {
    setStatus("Error: User ID mismatch.", _progress);
    co_return;
  }

  _importing = true;
  setStatus("Starting import...", 0);
  int processed = 0;
  int imported = 0;
  QStringList errors;
  int commits = 0;
  _commits = 0;
  // The files of this run: a new choice made meanwhile does not change what is imported.
  const std::vector<SelectedFile> files = _selectedFiles;

  try {
    const corvane::CollectionReference seances = seancesOf(user->uid);
    corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
    int operations = 0;
    const int n = static_cast<int>(files.size());
    for (int i = 0; i < n; ++i) {
      const SelectedFile& file = files[i];
      if (self)
        self->setStatus(QStringLiteral("Processing file %1/%2: %3").arg(i + 1).arg(n).arg(file.name), double(i) / n);
      FileReading reading = co_await readInBackground(file.path);
      if (const QString* failure = std::get_if<QString>(&reading)) {
        errors << "Error reading or decoding file " + file.name + ": " + *failure;
        continue;
      }
      for (const ImportElement& element : std::get<std::vector<ImportElement>>(reading)) {
        ++processed;
        try {
          const std::optional<ValueMap> document = storableDocument(element, user->email);
          if (!document) {
            errors << "Skipping invalid seance in " + file.name + ": Missing required fields.";
            continue;
          }
          batch.set(seances.doc(), *document);
          ++imported;
          if (++operations < corvane::WriteBatch::kMaxWrites) continue;
          // A full batch: written before the next element joins a new one. When the write fails, none
          // of its seances is in the store, and the import goes on with a fresh batch.
          const int written = operations;
          corvane::WriteBatch full = std::move(batch);
          batch = corvane::DocumentStore::instance().batch();
          operations = 0;
          try {
            co_await full.commit();
            ++commits;
          } catch (const std::exception& e) {
            imported -= written;
            throw std::runtime_error(QStringLiteral("a batch of %1 seances could not be written, none of them was "
                                                    "imported: %2")
                                         .arg(written)
                                         .arg(QString::fromUtf8(e.what()))
                                         .toStdString());
          }
        } catch (const std::exception& e) {
          errors << "Error processing a seance in " + file.name + ": " + QString::fromUtf8(e.what());
        }
      }
    }
    if (operations > 0) {
      co_await batch.commit();
      ++commits;
    }
    QString report = QStringLiteral("Import finished. Processed: %1, Imported: %2.").arg(processed).arg(imported);
    if (!errors.isEmpty()) report += "\nErrors encountered:\n" + errors.join('\n');
    if (self) self->setStatus(report, 1);
  } catch (const std::exception& e) {
    QString report = "A critical error occurred during import: " + QString::fromUtf8(e.what());
    if (!errors.isEmpty()) report += "\nPrevious errors:\n" + errors.join('\n');
    if (self) self->setStatus(report, self->_progress);
  }
  qCDebug(lcEditor).noquote() << QStringLiteral("[ImportSeancePage/_importFiles] processed %1, imported %2, %3 errors")
                                     .arg(processed)
                                     .arg(imported)
                                     .arg(errors.size());
  if (self) {
    _commits = commits;
    _importing = false;
    emit changed();
  }
}
