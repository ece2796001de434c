/*
 * Polls the data folder's identity on a timer and, when it no longer matches the one recorded at
 * start, writes the store's database and the preferences back into the folder and then informs the
 * user through DialogService. start() records the folder and its identity and starts the timer;
 * each timeout runs look(), which launches _writeBack() detached. The _writing flag and the
 * identity recorded after a write-back keep a change from being acted on more than once.
 */
#include "data_folder_watch.h"

#include "app_logging.h"
#include "detached_task.h"
#include "dialog_service.h"

#include <corvane/document_store.h>
#include <corvane/owner_only.h>
#include <corvane/preferences.h>

#include <QPointer>
#include <QStandardPaths>

#include <exception>

DataFolderWatch& DataFolderWatch::instance() {
  static DataFolderWatch* watch = new DataFolderWatch();  // lives for the process, like the stores it serves
  return *watch;
}

DataFolderWatch::DataFolderWatch() { connect(&_timer, &QTimer::timeout, this, &DataFolderWatch::look); }

void DataFolderWatch::start(const QString& folder, std::chrono::milliseconds interval) {
  _folder = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
  // The program made it before anything was stored in it; a folder missing now is one to make.
  corvane::makeOwnerOnlyFolder(_folder);
  // The baseline that look() compares each later identity with.
  _identity = corvane::fileIdentity(_folder);
  _timer.start(interval);
}

void DataFolderWatch::stop() { _timer.stop(); }

void DataFolderWatch::look() {
  // While a write-back is suspended in its awaits, further timer ticks return here instead of
  // launching another.
  if (_writing || corvane::fileIdentity(_folder) == _identity) return;
  startDetached(this, _writeBack(), lcServices, "writing back the data folder");
}

QCoro::Task<> DataFolderWatch::_writeBack() {
  // Lets the coroutine check after the database await whether this object still exists.
  QPointer<DataFolderWatch> self(this);
  _writing = true;
  // A copy, so the write-back and the messages use the folder as it was when the change was seen,
  // even if start() is called again meanwhile.
  const QString folder = _folder;
  qCWarning(lcServices).noquote() << "The data folder" << folder
                                  << "was removed or replaced: writing back what Vorbel holds";
  corvane::makeOwnerOnlyFolder(folder);
  QStringList written, lost;
  try {
    // A true result adds the database to written, a false one adds it to neither list, and an
    // exception adds it to lost.
    if (co_await corvane::DocumentStore::instance().writeBack()) written << qtTrId("dataFolderDatabase");
  } catch (const std::exception& e) {
    qCWarning(lcServices).noquote() << "The database cannot be written back:" << e.what();
    lost << qtTrId("dataFolderDatabase");
  }
  // Past this point the members would be used, so stop if the watch was destroyed during the
  // await.
  if (!self) co_return;
  try {
    corvane::Preferences::instance().writeBack();
    written << qtTrId("dataFolderPreferences");
  } catch (const std::exception& e) {
    qCWarning(lcServices).noquote() << "The settings cannot be written back:" << e.what();
    lost << qtTrId("dataFolderPreferences");
  }
  // Taken only after both write-backs, so the folder as written back becomes the new baseline and
  // the next tick sees no change.
  _identity = corvane::fileIdentity(folder);
  _writing = false;
  const auto listed = [](const QStringList& items) {
    return items.isEmpty() ? QStringLiteral("nothing") : items.join(QStringLiteral(", "));
  };
  qCWarning(lcServices).noquote() << QStringLiteral("Written back to the data folder %1: %2; not written back: %3")
                                         .arg(folder, listed(written), listed(lost));
  // The task ends only once the dialog is answered, which an installed answerer does at once.
  co_await DialogService::instance().inform(qtTrId("dataFolderLostTitle"), text(folder, written, lost),
                                            qtTrId("close"));
}

// With written {A, B} and lost empty, the result is the folder paragraph, a blank line, then the
// written-back paragraph with "A; B".
QString DataFolderWatch::text(const QString& folder, const QStringList& written, const QStringList& lost) {
  QStringList paragraphs{qtTrId("dataFolderLost").arg(folder)};
  const QString separator = QStringLiteral("; ");
  if (!written.isEmpty()) paragraphs << qtTrId("dataFolderWrittenBack").arg(written.join(separator));
  if (!lost.isEmpty()) paragraphs << qtTrId("dataFolderNotWrittenBack").arg(lost.join(separator));
  return paragraphs.join(QStringLiteral("\n\n"));
}
