/*
 * Builds the home screen's state and runs its two actions. At construction it reads the signed-in
 * user once and starts a detached coroutine. That coroutine queries the user's three newest
 * workouts, turns each into a "Type (dd/MM/yyyy)" line, fills the list model and then clears
 * loading. The new-workout button runs a chain of three calls: startNewSeance sets _starting,
 * _startNewSeanceOnce clears it on exit, and _startNewSeance decides, confirms, resets and
 * navigates. After each await a QPointer check stops the coroutine before members are touched if
 * the page was destroyed meanwhile.
 */
#include "home_page.h"

#include "app_localizations.h"
#include "app_logging.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "frame_log.h"
#include "holder_scope.h"
#include "router.h"
#include "seance_document.h"
#include "seance_provider.h"

#include <corvane/date_time.h>
#include <corvane/preferences.h>

#include <QDebug>
#include <QPointer>
#include <QScopeGuard>

using corvane::Value;

HomePageState::HomePageState(QObject* parent)
    : QObject(parent),
      _user(corvane::AuthClient::instance().currentUser()),
      _lastSeances(
          new RecordListModel<QString>({{"title", [](const QString& line) { return QVariant(line); }}}, this)) {
  // _loading starts true, so the screen waits from construction until this task clears it.
  startDetached(this, _loadLastThreeSeances(), lcHome, "[HomePage] loading the last workouts");
}

QCoro::Task<> HomePageState::_loadLastThreeSeances() {
  QPointer<HomePageState> self(this);
  // With no user nothing is queried, but loading still ends so the screen leaves its waiting state
  // with an empty list.
  if (!_user) {
    _loading = false;
    emit loadingChanged();
    co_return;
  }
  try {
    const corvane::Query newest = seancesOf(_user->uid).orderBy("date", true).limit(3);
    corvane::QuerySnapshot result = co_await newest.get();
    if (!self) co_return;
    std::vector<QString> lines;
    // Documents give one line each in query order; one without data still gives a row, holding an
    // empty string.
    for (const corvane::DocumentSnapshot& document : result.docs) lines.push_back(_buildLastSeanceItem(document));
    _lastSeances->assign(std::move(lines));
  } catch (const std::exception& e) {
    qCWarning(lcHome).noquote() << "[HomePage] The last workouts cannot be read:" << e.what();
  }
  if (!self) co_return;
  _loading = false;
  emit loadingChanged();
  logOnNextFrame(this, lcHome, "[HomePage] The last workouts are on screen");
}

QString HomePageState::_buildLastSeanceItem(const corvane::DocumentSnapshot& document) const {
  if (document.data.empty()) return QString();
  const Value& date = document.data.value("date");
  const corvane::LocalDateTime when =
      date.isTimestamp() ? corvane::LocalDateTime::fromTimestamp(date.toTimestamp()) : corvane::Clock::now();
  const Value& type = document.data.value("type");
  // A missing type also goes through workoutTypeLabel; a type with no label, such as "my own
  // plan", comes out unchanged.
  const QString shownType =
      _getLocalizedWorkoutType(type.isNull() ? qtTrId("noTypeSpecified") : type.toDisplayString());
  return shownType + " (" + when.toQDateTime().toString("dd/MM/yyyy") + ")";
}

QString HomePageState::_getLocalizedWorkoutType(const QString& type) const { return workoutTypeLabel(type); }

void HomePageState::startNewSeance() {
  // A press while the previous one still runs is ignored; only the scope guard in
  // _startNewSeanceOnce clears the flag.
  if (_starting) return;
  _starting = true;
  // A local preferences failure ends the action, without navigation; a file that cannot be written is
  // named to the user.
  startDetached<HomePageState>(this, _startNewSeanceOnce(), lcHome, "[HomePage] starting a new workout",
                               [](HomePageState*, const std::exception& e) {
                                 // Only a preferences error that names a file shows a message; any
                                 // other failure shows nothing.
                                 const auto* preferences = dynamic_cast<const corvane::PreferencesError*>(&e);
                                 if (preferences && !preferences->unwritableFile().isEmpty())
                                   DialogService::instance().showMessage(
                                       AppLocalizations::preferencesNotWritable(preferences->unwritableFile()));
                               });
}

QCoro::Task<> HomePageState::_startNewSeanceOnce() {
  // The guard runs on every exit, including early returns and exceptions; the QPointer keeps it
  // from writing to a destroyed page.
  const auto release = qScopeGuard([self = QPointer<HomePageState>(this)] {
    if (self) self->_starting = false;
  });
  co_await _startNewSeance();
}

QCoro::Task<> HomePageState::_startNewSeance() {
  QPointer<HomePageState> self(this);
  SeanceProvider* seance = HolderScope::instance().lookup<SeanceProvider>();
  // Waits for the engine's load: a press right after the start judges the restored workout.
  const bool worthKeeping = co_await seance->isSeanceInProgressWithContent();
  if (!self) co_return;
  if (worthKeeping) {
    const bool confirmed = co_await DialogService::instance().confirm(
        qtTrId("workoutInProgress"), qtTrId("unsavedWorkoutStartNew"), qtTrId("cancel"), qtTrId("continueLabel"));
    // Cancelling, or a page destroyed while the dialog was open, leaves the workout and the route
    // unchanged.
    if (!self || !confirmed) co_return;
  }
  co_await seance->resetSeance(AppLocalizations::language());
  if (!self) co_return;
  // Navigation happens only after the reset has finished.
  AppRouter::router()->go("/seance");
}

void HomePageState::editSeances() { AppRouter::router()->go("/edit-seance"); }
