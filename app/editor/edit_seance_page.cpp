#include "edit_seance_page.h"

#include "app_localizations.h"
#include "dialog_service.h"
#include "holder_scope.h"
#include "router.h"
#include "seance_provider.h"

#include <corvane/date_time.h>
#include <corvane/deployment_settings.h>

#include <QDebug>
#include <QPointer>

#include <algorithm>

using corvane::Value;

namespace {

constexpr int64_t kDayMicros = 86'400LL * 1'000'000;

corvane::CollectionReference seancesOf(const QString& uid) {
  return corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
}

}  // namespace

EditSeancePageState::EditSeancePageState(QObject* parent)
    : QObject(parent), _user(corvane::AuthClient::instance().currentUser()) {
  // The first load, once; nothing later reloads by itself.
  if (!_loadedOnce) {
    _loadedOnce = true;
    _loadSeances(false);
  }
}

bool EditSeancePageState::isAdministrator() const {
  if (!_user || !_user->email) return false;
  const QString admin = corvane::DeploymentSettings::load().adminEmail;
  return !admin.isEmpty() && *_user->email == admin;
}

QString EditSeancePageState::dayFilterOrToday() const {
  return _dayFilter.value_or(corvane::Clock::now().toQDateTime().date()).toString(Qt::ISODate);
}

QString EditSeancePageState::dayFilterText() const {
  return _dayFilter ? _dayFilter->toString("dd/MM/yyyy") : QString();
}

QVariantList EditSeancePageState::items() const {
  QVariantList list;
  for (const corvane::DocumentSnapshot& document : _seances) list << _buildSeanceItem(document);
  return list;
}

QCoro::Task<> EditSeancePageState::_loadSeances(bool loadMore) {
  QPointer<EditSeancePageState> self(this);
  if (!_user) {
    _loading = false;
    emit changed();
    co_return;
  }
  if (loadMore && _fetching) co_return;
  const int generation = loadMore ? _generation : ++_generation;
  _fetching = true;
  try {
    corvane::Query query = seancesOf(_user->uid).orderBy("date", true).limit(kPageSize);
    if (loadMore && _cursor) query = query.startAfterDocument(*_cursor);
    if (_dayFilter) {
      const std::optional<corvane::LocalDateTime> start =
          corvane::LocalDateTime::fromLocal(_dayFilter->year(), _dayFilter->month(), _dayFilter->day(), 0, 0, 0, 0);
      if (!start) throw std::runtime_error("the day has no local midnight");
      // Exactly one day of seconds, not the next calendar midnight (they differ on a clock change).
      const corvane::Timestamp from = start->toTimestamp();
      query = query.where("date", corvane::Query::Op::GreaterOrEqual, from)
                  .where("date", corvane::Query::Op::Less, corvane::Timestamp{from.micros + kDayMicros});
      _hasMore = false;
    }
    corvane::QuerySnapshot result = co_await query.get();
    if (!self || generation != _generation) co_return;
    qDebug().noquote() << QStringLiteral("[EditSeancePage/_loadSeances] %1 seances received").arg(result.size());
    _fetching = false;
    _loading = false;
    if (result.empty()) {
      _hasMore = false;
      if (!loadMore) _seances.clear();
    } else {
      _hasMore = result.size() == kPageSize;
      _cursor = result.docs.back();
      if (loadMore)
        std::move(result.docs.begin(), result.docs.end(), std::back_inserter(_seances));
      else
        _seances = std::move(result.docs);
    }
    emit changed();
  } catch (const std::exception& e) {
    if (!self || generation != _generation) co_return;
    _fetching = false;
    _loading = false;
    emit changed();
    DialogService::instance().showMessage(qtTrId("error").arg(QString::fromUtf8(e.what())));
  }
}

QVariantMap EditSeancePageState::_buildSeanceItem(const corvane::DocumentSnapshot& document) const {
  const Value& date = document.data.value("date");
  const corvane::LocalDateTime when =
      date.isTimestamp() ? corvane::LocalDateTime::fromTimestamp(date.toTimestamp()) : corvane::Clock::now();
  const Value& type = document.data.value("type");
  return {{"id", document.id},
          {"title", when.toQDateTime().toString("dd/MM/yyyy - HH:mm")},
          {"subtitle", _getLocalizedWorkoutType(type.isNull() ? QStringLiteral("custom") : type.toDisplayString())}};
}

QString EditSeancePageState::_getLocalizedWorkoutType(const QString& type) const {
  if (!HolderScope::exists()) return type;
  return HolderScope::instance().lookup<SeanceProvider>()->getLocalizedPresetName(type, AppLocalizations::language());
}

void EditSeancePageState::loadMore() { _loadSeances(true); }

void EditSeancePageState::selectDate(int year, int month, int day) { _selectDate(QDate(year, month, day)); }

QCoro::Task<> EditSeancePageState::_selectDate(QDate day) {
  if (!day.isValid() || (_dayFilter && *_dayFilter == day)) co_return;
  _dayFilter = day;
  _cursor.reset();
  _hasMore = true;
  emit changed();
  co_await _loadSeances(false);
}

void EditSeancePageState::clearDateFilter() { _clearDateFilter(); }

QCoro::Task<> EditSeancePageState::_clearDateFilter() {
  _dayFilter.reset();
  _cursor.reset();
  _hasMore = true;
  emit changed();
  co_await _loadSeances(false);
}

void EditSeancePageState::loadSeance(const QString& id) { _confirmLoadSeance(id); }

QCoro::Task<> EditSeancePageState::_confirmLoadSeance(QString id) {
  QPointer<EditSeancePageState> self(this);
  try {
    SeanceProvider* seance = HolderScope::instance().lookup<SeanceProvider>();
    const bool inProgress = co_await seance->isSeanceInProgress();
    if (!self) co_return;
    const auto& phases = seance->phases();
    const auto& states = seance->muscleGroupStates();
    const bool hasContent =
        std::any_of(phases.begin(), phases.end(), [](const PhaseChronometre& p) { return p.startTime.has_value(); }) ||
        std::any_of(states.begin(), states.end(), [](const auto& entry) { return entry.second; });
    if (inProgress && hasContent) {
      const bool confirmed = co_await DialogService::instance().confirm(
          qtTrId("workoutInProgress"), qtTrId("unsavedWorkoutLoadAnother"), qtTrId("cancel"), qtTrId("continueLabel"));
      if (!self || !confirmed) co_return;
    }
    const bool loaded = co_await seance->loadSeanceFromFirestore(id);
    if (!self) co_return;
    if (!loaded) {
      DialogService::instance().showMessage(qtTrId("errorLoadingWorkout"));
      co_return;
    }
    AppRouter::router()->go("/seance", QVariantMap{{"isEditing", true}});
    DialogService::instance().showMessage(qtTrId("workoutLoadedSuccessfully"));
  } catch (const std::exception& e) {
    if (self) DialogService::instance().showMessage(qtTrId("error").arg(QString::fromUtf8(e.what())));
  }
}

void EditSeancePageState::deleteSeance(const QString& id, const QString& dateText) {
  _confirmDeleteSeance(id, dateText);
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
    co_await seancesOf(_user->uid).doc(id).remove();
  } catch (const std::exception& e) {
    if (self) DialogService::instance().showMessage(qtTrId("error").arg(QString::fromUtf8(e.what())));
    co_return;
  }
  if (!self) co_return;
  qDebug().noquote() << "[EditSeancePage/_confirmDeleteSeance] Seance deleted:" << id;
  DialogService::instance().showMessage(qtTrId("workoutDeletedSuccessfully"));
  std::erase_if(_seances, [&id](const corvane::DocumentSnapshot& document) { return document.id == id; });
  emit changed();
  if (_seances.empty() && _hasMore) {
    _cursor.reset();
    co_await _loadSeances(false);
  }
}

void EditSeancePageState::openImport() { AppRouter::router()->push("/import_seance"); }

void EditSeancePageState::openExport() { AppRouter::router()->push("/export_calendar"); }
