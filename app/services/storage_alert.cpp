/*
 * Receives file problems from the platform's listener, holds them until start(), and then shows
 * one dialog for each distinct kind and path. install() registers the listener once. Each report
 * is queued onto this object's thread and reaches take(), which either holds the report or passes
 * it to tell().
 */
#include "storage_alert.h"

#include "app_localizations.h"
#include "app_logging.h"
#include "detached_task.h"
#include "dialog_service.h"

#include <QMetaObject>

#include <utility>

using corvane::FileProblem;

StorageAlert& StorageAlert::instance() {
  static StorageAlert* alert = new StorageAlert();  // lives for the process, like the listener
  return *alert;
}

void StorageAlert::install() {
  // The static's initialiser runs only on the first call, so later calls register nothing.
  static const bool installed = [this] {
    // Reports may come from a service's thread: they are taken on this object's.
    corvane::setFileProblemListener([this](const FileProblem& problem) {
      QMetaObject::invokeMethod(
          this, [this, problem] { take(problem); }, Qt::QueuedConnection);
    });
    return true;
  }();
  Q_UNUSED(installed);
}

void StorageAlert::start() {
  _started = true;
  // Emptied here because, with _started set, take() no longer adds to it.
  const QVector<FileProblem> held = std::exchange(_held, {});
  for (const FileProblem& problem : held) tell(problem);
}

void StorageAlert::take(const FileProblem& problem) {
  if (_started)
    tell(problem);
  else
    _held << problem;
}

void StorageAlert::tell(const FileProblem& problem) {
  // A kind k with path p gives "k:p", so the same file reported again with the same kind is told
  // once, while another kind for it is told separately.
  const QString key = QString::number(int(problem.kind)) + u':' + problem.path;
  if (_told.contains(key)) return;
  _told.insert(key);
  // Not awaited: the dialog runs as a detached task, so tell returns at once.
  startDetached(this, DialogService::instance().inform(title(problem), text(problem), qtTrId("close")), lcServices,
                "[StorageAlert] the dialog");
}

QString StorageAlert::title(const FileProblem& problem) {
  // Any kind other than Damaged gets the preferences title.
  return qtTrId(problem.kind == FileProblem::Kind::Damaged ? "databaseDamagedTitle" : "preferencesNotWritableTitle");
}

QString StorageAlert::text(const FileProblem& problem) {
  return problem.kind == FileProblem::Kind::Damaged ? AppLocalizations::databaseDamaged(problem.path)
                                                    : AppLocalizations::preferencesNotWritable(problem.path);
}
