/*
 * Keeps the editor screen's list in step with the store. Each action starts a coroutine detached
 * on this object, and _loadSeances builds the page query from the user, the cursor and the day
 * filter, then fills or extends the model. A generation counter and a fetching flag decide whether
 * a result still belongs to the screen. A QPointer guards every step after an await, since the
 * page can be destroyed while a query or dialog is pending.
 */
#include "edit_seance_page.h"

#include "administrator.h"
#include "app_localizations.h"
#include "app_logging.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "failure_message.h"
#include "holder_scope.h"
#include "router.h"
#include "seance_document.h"
#include "seance_provider.h"

#include <corvane/date_time.h>
#include <corvane/deployment_settings.h>

#include <QDebug>
#include <QPointer>

using corvane::Value;

namespace {

// One day of microseconds, 86,400,000,000, added to the filter day's local midnight to end its
// window.
constexpr int64_t kDayMicros = 86'400LL * 1'000'000;

// The failure's details to the log, the app's words for it on the screen.
void showFailure(const char* what, const std::exception& e) {
  qCWarning(lcEditor).noquote() << "[EditSeancePage]" << what << "failed:" << e.what();
  DialogService::instance().showMessage(AppLocalizations::error(failureMessage(e)));
}

}  // namespace

EditSeancePageState::EditSeancePageState(QObject* parent)
    : QObject(parent), _user(corvane::AuthClient::instance().currentUser()), _items(new SavedSeanceModel(this)) {
  try {
    _isAdministrator = ::isAdministrator(_user, corvane::DeploymentSettings::load());
  } catch (const std::exception& e) {
    // The start has read the same file; it can only have changed since. The actions stay hidden.
    qCWarning(lcEditor).noquote() << "[EditSeancePage] The administrator's address cannot be read:" << e.what();
  }
  // The first load, once; nothing later reloads by itself.
  if (!_loadedOnce) {
    _loadedOnce = true;
    startDetached(this, _loadSeances(false), lcEditor, "[EditSeancePage] loading");
  }
}

QString EditSeancePageState::dayFilterOrToday() const {
  // Without a filter, the picker opens on today's local date, taken from the clock each time the
  // property is read.
  return _dayFilter.value_or(corvane::Clock::now().toQDateTime().date()).toString(Qt::ISODate);
}

QString EditSeancePageState::dayFilterText() const {
  // The fifth of March 2024 shows as 05/03/2024; the text is empty when no filter is set.
  return _dayFilter ? _dayFilter->toString("dd/MM/yyyy") : QString();
}

void EditSeancePageState::setLoading(bool loading) {
  if (loading == _loading) return;
  _loading = loading;
  emit loadingChanged();
}

void EditSeancePageState::setHasMore(bool hasMore) {
  if (hasMore == _hasMore) return;
  _hasMore = hasMore;
  emit hasMorePagesChanged();
}

QCoro::Task<> EditSeancePageState::_loadSeances(bool loadMore) {
  QPointer<EditSeancePageState> self(this);
  // Without a signed-in user nothing can be listed; the spinner goes off and the list stays as it
  // is.
  if (!_user) {
    setLoading(false);
    co_return;
  }
  // A further page while one is pending would reuse the same cursor; a fresh load is never refused
  // this way.
  if (loadMore && _fetching) co_return;
  // A further page keeps the current generation and a fresh load bumps it, so a pending result of
  // the previous generation is dropped at the checks below. Example: generation 3 is loading more
  // when a date is picked; the new load runs as 4, and the page of 3 is discarded when it arrives.
  const int generation = loadMore ? _generation : ++_generation;
  _fetching = true;
  try {
    corvane::Query query = seancesOf(_user->uid).orderBy("date", true).limit(kPageSize);
    // The cursor is the last document of the previous page, so the next page starts right after it
    // in date order.
    if (loadMore && _cursor) query = query.startAfterDocument(*_cursor);
    if (_dayFilter) {
      const std::optional<corvane::LocalDateTime> start =
          corvane::LocalDateTime::fromLocal(_dayFilter->year(), _dayFilter->month(), _dayFilter->day(), 0, 0, 0, 0);
      if (!start) throw std::runtime_error("the day has no local midnight");
      // Exactly one day of seconds, not the next calendar midnight (they differ on a clock change).
      const corvane::Timestamp from = start->toTimestamp();
      query = query.where("date", corvane::Query::Op::GreaterOrEqual, from)
                  .where("date", corvane::Query::Op::Less, corvane::Timestamp{from.micros + kDayMicros});
      setHasMore(false);
    }
    corvane::QuerySnapshot result = co_await query.get();
    // A stale result leaves _fetching as it is; the newer load that bumped the generation resets
    // it when it finishes.
    if (!self || generation != _generation) co_return;
    qCDebug(lcEditor).noquote()
        << QStringLiteral("[EditSeancePage/_loadSeances] %1 seances received").arg(result.size());
    _fetching = false;
    if (result.empty()) {
      setHasMore(false);
      if (!loadMore) _items->clear();
    } else {
      _cursor = result.docs.back();
      std::vector<SavedSeanceRow> rows;
      rows.reserve(result.size());
      for (const corvane::DocumentSnapshot& document : result.docs) rows.push_back(SavedSeanceRow::of(document));
      // A further page goes below the rows on show; a fresh load takes their places. The rows come before
      // the button below them goes, so that the list has no moment of a shorter end to spring back to.
      if (loadMore)
        _items->append(std::move(rows));
      else
        _items->assign(std::move(rows));
      // A full page of ten means more may follow; if exactly ten remained, the next loadMore comes
      // back empty and turns hasMore off.
      setHasMore(result.size() == kPageSize);
    }
    setLoading(false);
  } catch (const std::exception& e) {
    // Errors of a superseded load are silent; only the current generation shows a message.
    if (!self || generation != _generation) co_return;
    _fetching = false;
    setLoading(false);
    showFailure("loading the saved workouts", e);
  }
}

void EditSeancePageState::loadMore() {
  startDetached(this, _loadSeances(true), lcEditor, "[EditSeancePage] loading more");
}

void EditSeancePageState::selectDate(int year, int month, int day) {
  startDetached(this, _selectDate(QDate(year, month, day)), lcEditor, "[EditSeancePage] date filter");
}

QCoro::Task<> EditSeancePageState::_selectDate(QDate day) {
  // An invalid date, or the day already filtered, changes nothing and starts no query.
  if (!day.isValid() || (_dayFilter && *_dayFilter == day)) co_return;
  _dayFilter = day;
  // The cursor belongs to the previous list, so paging restarts from the newest workout of the new
  // day.
  _cursor.reset();
  setHasMore(true);
  emit dayFilterChanged();
  co_await _loadSeances(false);
}

void EditSeancePageState::clearDateFilter() {
  startDetached(this, _clearDateFilter(), lcEditor, "[EditSeancePage] clearing the date filter");
}

QCoro::Task<> EditSeancePageState::_clearDateFilter() {
  _dayFilter.reset();
  _cursor.reset();
  setHasMore(true);
  emit dayFilterChanged();
  co_await _loadSeances(false);
}

void EditSeancePageState::loadSeance(const QString& id) {
  startDetached(this, _confirmLoadSeance(id), lcEditor, "[EditSeancePage] loading a workout");
}

QCoro::Task<> EditSeancePageState::_confirmLoadSeance(QString id) {
  QPointer<EditSeancePageState> self(this);
  try {
    SeanceProvider* seance = HolderScope::instance().lookup<SeanceProvider>();
    // Asks whether the workout in progress has content worth keeping; only then must the user
    // confirm replacing it.
    const bool worthKeeping = co_await seance->isSeanceInProgressWithContent();
    if (!self) co_return;
    if (worthKeeping) {
      const bool confirmed = co_await DialogService::instance().confirm(
          qtTrId("workoutInProgress"), qtTrId("unsavedWorkoutLoadAnother"), qtTrId("cancel"), qtTrId("continueLabel"));
      if (!self || !confirmed) co_return;
    }
    // False means the provider could not load the workout; nothing is navigated.
    const bool loaded = co_await seance->loadSeanceFromFirestore(id);
    if (!self) co_return;
    if (!loaded) {
      DialogService::instance().showMessage(qtTrId("errorLoadingWorkout"));
      co_return;
    }
    AppRouter::router()->go("/seance", QVariantMap{{"isEditing", true}});
    DialogService::instance().showMessage(qtTrId("workoutLoadedSuccessfully"));
  } catch (const std::exception& e) {
    if (self) showFailure("loading a workout", e);
  }
}

void EditSeancePageState::deleteSeance(const QString& id, const QString& dateText) {
  startDetached(this, _confirmDeleteSeance(id, dateText), lcEditor, "[EditSeancePage] deleting a workout");
}

QCoro::Task<> EditSeancePageState::_confirmDeleteSeance(QString id, QString dateText) {
  QPointer<EditSeancePageState> self(this);
  const bool confirmed = co_await DialogService::instance().confirm(qtTrId("confirmDeletion"),
                                                                    qtTrId("deleteSeanceConfirmation").arg(dateText),
                                                                    qtTrId("cancel"), qtTrId("deleteLabel"), true);
  if (!self || !confirmed) co_return;
  if (!_user) {
    DialogService::instance().showMessage(qtTrId("error").arg("Exception: " + qtTrId("mustBeLoggedIn")));
    co_return;
  }
  try {
    // Only the store's deletion is inside the try; on failure the row stays listed.
    co_await seancesOf(_user->uid).doc(id).remove();
  } catch (const std::exception& e) {
    if (self) showFailure("deleting a workout", e);
    co_return;
  }
  if (!self) co_return;
  qCDebug(lcEditor).noquote() << "[EditSeancePage/_confirmDeleteSeance] Seance deleted:" << id;
  DialogService::instance().showMessage(qtTrId("workoutDeletedSuccessfully"));
  // The row is removed only after the store has deleted the document, and it is found in the model
  // by id.
  _items->remove(_items->indexOf(id));
  // An emptied list with more pages behind it would show nothing, so the first page is loaded
  // again from the start.
  if (_items->size() == 0 && _hasMore) {
    _cursor.reset();
    co_await _loadSeances(false);
  }
}

void EditSeancePageState::openImport() { AppRouter::router()->push("/import_seance"); }

void EditSeancePageState::openExport() { AppRouter::router()->push("/export_calendar"); }
