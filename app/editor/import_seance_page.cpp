#include "import_seance_page.h"

#include "administrator.h"
#include "app_logging.h"
#include "assign_changed.h"
#include "detached_task.h"
#include "failure_message.h"
#include "import_error_log.h"
#include "import_file_reader.h"
#include "router.h"
#include "seance_document.h"

#include <corvane/auth_client.h>
#include <corvane/deployment_settings.h>
#include <corvane/document_limits.h>
#include <corvane/document_store.h>

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <qcorothread.h>

using corvane::ValueMap;

namespace {

using namespace std::chrono_literals;

// How long a read of the file may give nothing before the file is given up: a regular file on a working
// disk answers in far less.
constexpr auto kReadLimit = 60s;

// One file of the import, read twice by workers in turn: once to check it whole, once to write it. The
// reader is opened by the first read and rewound for the second.
struct ImportSource {
  QString path;
  QString name;
  // Where a document of it would go: every generated identifier has the same length, so the measure of
  // a document there is the measure of it wherever it goes.
  QString documentPath;
  std::optional<QString> email;
  std::optional<ImportFileReader> reader;
  bool rewind = false;
};

// The kinds of error line, each with the file it names.
QString readingKind(const QString& fileName) { return "Error reading or decoding file " + fileName; }
QString processingKind(const QString& fileName) { return "Error processing a seance in " + fileName; }

// What one element gives: the document to write, or the error line (and its kind) that skips it.
struct Verdict {
  std::optional<ValueMap> document;
  QString kind;
  QString line;
};

Verdict judge(const ImportElement& element, const ImportSource& source) {
  const QString processing = processingKind(source.name);
  try {
    if (!element.error.isEmpty()) throw std::runtime_error(element.error.toStdString());
    std::optional<ValueMap> document = buildImportedSeanceDocument(element.object, source.email);
    if (!document) {
      const QString skipping = "Skipping invalid seance in " + source.name;
      return {{}, skipping, skipping + ": Missing required fields."};
    }
    // Refused here, this seance alone is lost; refused by the store, it would take its batch along.
    if (const QString problem = corvane::cloudDocumentProblem(source.documentPath, *document); !problem.isEmpty())
      throw std::runtime_error(problem.toStdString());
    return {std::move(document), {}, {}};
  } catch (const std::exception& e) {
    return {{}, processing, processing + ": " + QString::fromUtf8(e.what())};
  }
}

// The verdicts on the next batch's worth of elements, or why the file cannot be read on.
struct Chunk {
  int processed = 0;
  std::vector<ValueMap> documents;  // when asked for
  ImportErrorLog errors;
  bool last = false;
  QString failure;
};

// Reads and judges the next elements on a thread of its own, so that a large file leaves the interface
// responsive; a read that gives nothing within kReadLimit is given up (its thread left to end alone).
QCoro::Task<Chunk> readInBackground(std::shared_ptr<ImportSource> source, bool keepDocuments) {
  auto chunk = std::make_shared<Chunk>();
  std::unique_ptr<QThread> thread(QThread::create([source, chunk, keepDocuments] {
    try {
      if (!source->reader) source->reader.emplace(source->path);
      if (std::exchange(source->rewind, false)) source->reader->rewind();
      for (const ImportElement& element : source->reader->next(corvane::WriteBatch::kMaxWrites)) {
        ++chunk->processed;
        Verdict verdict = judge(element, *source);
        if (!verdict.document)
          chunk->errors.add(verdict.kind, verdict.line);
        else if (keepDocuments)
          chunk->documents.push_back(std::move(*verdict.document));
      }
      chunk->last = source->reader->atEnd();
    } catch (const std::exception& e) {
      chunk->failure = QString::fromUtf8(e.what());
      chunk->last = true;
    }
  }));
  thread->start();
  if (!co_await qCoro(thread.get()).waitForFinished(kReadLimit)) {
    QThread* running = thread.release();
    QObject::connect(running, &QThread::finished, running, &QObject::deleteLater);
    if (running->isFinished()) running->deleteLater();
    Chunk given;
    given.last = true;
    given.failure = QStringLiteral("the file gave nothing for %1 seconds").arg(kReadLimit.count());
    co_return given;
  }
  co_return std::move(*chunk);
}

struct Counts {
  int processed = 0;
  int imported = 0;
  int commits = 0;
  ImportErrorLog errors;
};

// The writes not yet committed, and at most how many bytes they take in one request to the cloud store.
struct PendingBatch {
  corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
  int writes = 0;
  qsizetype bytes = 0;
};

// Commits the pending writes and opens a new batch. When the commit fails, none of its seances is in the
// store: they no longer count as imported, one error line tells it, and the import goes on.
QCoro::Task<> flush(PendingBatch& pending, Counts& counts, QString fileName) {
  PendingBatch full = std::move(pending);
  pending = PendingBatch{};
  try {
    co_await full.batch.commit();
    ++counts.commits;
  } catch (const std::exception& e) {
    qCWarning(lcEditor).noquote() << "[ImportSeancePage] A batch of" << full.writes
                                  << "seances was refused:" << e.what();
    counts.imported -= full.writes;
    const QString kind = processingKind(fileName);
    counts.errors.add(kind, QStringLiteral("%1: a batch of %2 seances could not be written, none of them was "
                                           "imported: %3")
                                .arg(kind)
                                .arg(full.writes)
                                .arg(failureMessage(e)));
  }
}

}  // namespace

SelectedFileModel::SelectedFileModel(QObject* parent)
    : RecordListModel({field("name", &SelectedFile::name),
                       field("path", &SelectedFile::path),
                       field("size", &SelectedFile::size),
                       {"sizeText",
                        [](const SelectedFile& file) {
                          return QVariant(QString::number(double(file.size) / 1024.0, 'f', 2) + " KB");
                        }}},
                      parent) {}

ImportSeancePageState::ImportSeancePageState(QObject* parent)
    : QObject(parent), _selectedFiles(new SelectedFileModel(this)) {}

void ImportSeancePageState::filesPicked(const QList<QUrl>& files) {
  std::vector<SelectedFile> chosen;
  for (const QUrl& url : files) {
    const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : url.toString());
    chosen.push_back({info.fileName(), info.filePath(), info.size()});
  }
  setSelectedFiles(std::move(chosen));
}

void ImportSeancePageState::setSelectedFiles(std::vector<SelectedFile> files) {
  _selectedFiles->assign(std::move(files));
  setStatus({}, _progress);
}

void ImportSeancePageState::pickFailed(const QString& failure) {
  setStatus("Error picking files: " + failure, _progress);
}

bool ImportSeancePageState::pickerReady() {
  QQmlEngine* engine = qmlEngine(this);
  const QString problem = engine ? _filePickerProblem(*engine) : QString();
  if (problem.isEmpty()) return true;
  pickFailed(problem);
  return false;
}

QString ImportSeancePageState::_filePickerProblem(QQmlEngine& engine) {
  // The implementation Qt Quick Dialogs loads; compiling it resolves every module it imports.
  QQmlComponent dialog(
      &engine, QUrl(QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml")));
  if (dialog.isReady()) return {};
  QStringList problems;
  for (const QQmlError& error : dialog.errors()) problems << error.description();
  return problems.join(QStringLiteral("; "));
}

void ImportSeancePageState::setStatus(const QString& status, double progress) {
  if (assignChanged(_status, status)) emit statusChanged();
  if (assignChanged(_progress, progress)) emit progressChanged();
}

void ImportSeancePageState::setImporting(bool importing) {
  if (assignChanged(_importing, importing)) emit importingChanged();
}

void ImportSeancePageState::back() { AppRouter::router()->pop(); }

void ImportSeancePageState::importFiles() {
  if (_importing) return;
  startDetached(this, _importFiles(), lcEditor, "[ImportSeancePage] import");
}

QCoro::Task<> ImportSeancePageState::_importFiles() {
  QPointer<ImportSeancePageState> self(this);
  if (_selectedFiles->size() == 0) {
    setStatus("Please select JSON files first.", _progress);
    co_return;
  }
  const std::optional<corvane::User> user = corvane::AuthClient::instance().currentUser();
  const corvane::DeploymentSettings settings = corvane::DeploymentSettings::load();
  if (!isAdministrator(user, settings)) {
    setStatus("Error: User not authorized for import.", _progress);
    co_return;
  }
  if (user->uid != settings.adminUid) {
    setStatus("Error: User ID mismatch.", _progress);
    co_return;
  }

  setImporting(true);
  setStatus("Starting import...", 0);
  Counts counts;
  _commits = 0;
  // The files of this run: a new choice made meanwhile does not change what is imported.
  const std::vector<SelectedFile> files = _selectedFiles->rows();

  try {
    const corvane::CollectionReference seances = seancesOf(user->uid);
    PendingBatch pending;
    const int n = static_cast<int>(files.size());
    for (int i = 0; i < n; ++i) {
      const SelectedFile& file = files[i];
      const QString processing = QStringLiteral("Processing file %1/%2: %3").arg(i + 1).arg(n).arg(file.name);
      if (self) self->setStatus(processing, double(i) / n);
      auto source = std::make_shared<ImportSource>(
          ImportSource{file.path, file.name, seances.doc().path(), user->email, std::nullopt, false});

      // The whole file is checked before any of it is written: a file that stops being JSON anywhere
      // writes nothing, and its line says where.
      Chunk check;
      int checked = 0;
      ImportErrorLog fileErrors;
      for (check.last = false; !check.last;) {
        check = co_await readInBackground(source, false);
        checked += check.processed;
        fileErrors.append(check.errors);
        if (self && !check.last)
          self->setStatus(QStringLiteral("%1, %2 objects checked").arg(processing).arg(checked), double(i) / n);
      }
      if (!check.failure.isEmpty()) {
        counts.errors.add(readingKind(file.name),
                          readingKind(file.name) + ": " + check.failure + "; none of its seances was imported");
        continue;
      }
      counts.processed += checked;
      counts.errors.append(fileErrors);

      source->rewind = true;
      int written = 0;
      for (bool last = false; !last;) {
        Chunk chunk = co_await readInBackground(source, true);
        last = chunk.last;
        // Only a file changed or failing between the two readings ends here.
        if (!chunk.failure.isEmpty())
          counts.errors.add(readingKind(file.name), readingKind(file.name) + ": " + chunk.failure);
        for (ValueMap& document : chunk.documents) {
          try {
            const corvane::DocumentReference target = seances.doc();
            const qsizetype bytes = corvane::cloudWriteBytesBound(target.path(), document);
            if (pending.writes > 0 && pending.bytes + bytes > corvane::kMaxCloudRequestBytes)
              co_await flush(pending, counts, file.name);
            pending.batch.set(target, std::move(document));
            ++pending.writes;
            pending.bytes += bytes;
            ++counts.imported;
            if (pending.writes == corvane::WriteBatch::kMaxWrites) co_await flush(pending, counts, file.name);
          } catch (const std::exception& e) {
            counts.errors.add(processingKind(file.name),
                              processingKind(file.name) + ": " + QString::fromUtf8(e.what()));
          }
        }
        written += chunk.processed;
        if (self && !last)
          self->setStatus(QStringLiteral("%1, %2 of %3 objects written").arg(processing).arg(written).arg(checked),
                          double(i) / n);
      }
    }
    if (pending.writes > 0) {
      co_await pending.batch.commit();
      ++counts.commits;
    }
    QString report =
        QStringLiteral("Import finished. Processed: %1, Imported: %2.").arg(counts.processed).arg(counts.imported);
    if (!counts.errors.isEmpty()) report += "\nErrors encountered:\n" + counts.errors.lines().join('\n');
    if (self) self->setStatus(report, 1);
  } catch (const std::exception& e) {
    qCWarning(lcEditor).noquote() << "[ImportSeancePage] The import failed:" << e.what();
    QString report = "A critical error occurred during import: " + failureMessage(e);
    if (!counts.errors.isEmpty()) report += "\nPrevious errors:\n" + counts.errors.lines().join('\n');
    if (self) self->setStatus(report, self->_progress);
  }
  qCDebug(lcEditor).noquote() << QStringLiteral("[ImportSeancePage/_importFiles] processed %1, imported %2, %3 errors")
                                     .arg(counts.processed)
                                     .arg(counts.imported)
                                     .arg(counts.errors.count());
  if (self) {
    _commits = counts.commits;
    setImporting(false);
  }
}
