/*
 * Keeps the workout screen in step with the SeanceProvider engine. It listens to the engine's
 * change signals and rebuilds only the sections concerned, as row models and formatted texts. User
 * actions go to the engine, most as detached coroutines, and confirmations pass through _ask,
 * which counts the open dialogs so that isTopMost knows when the screen is uncovered. attach must
 * run once the page exists: it finds the route, subscribes to route events and starts the one-time
 * load, which differs between editing and a new workout. Outside edit mode, draft saves follow
 * typing, preset and group changes, and leaving the screen.
 */
#include "seance_page.h"

#include "app_localizations.h"
#include "app_logging.h"
#include "assign_changed.h"
#include "decimal_text.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "failure_message.h"
#include "holder_scope.h"
#include "router.h"
#include "seance_document.h"
#include "unit_provider.h"

#include <corvane/auth_client.h>
#include <corvane/document_store.h>

#include <QDebug>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <exception>

using corvane::LocalDateTime;
using corvane::Micros;

namespace {

// These paths are relative to the QML resource root that push checks before pushing.
const QString kAddExercisePage = QStringLiteral("workout/AddExercisePage.qml");
const QString kAddCardioPage = QStringLiteral("workout/AddCardioPage.qml");
const QString kTonnagePage = QStringLiteral("workout/TonnageStatsPage.qml");

// The width is a minimum, so 5 gives "05" and 123 stays "123".
QString twoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

SeancePageState::SeancePageState(QObject* parent)
    : QObject(parent),
      _presets(new PresetRowModel(this)),
      _muscleGroups(new GroupRowModel(this)),
      _phaseCards(new PhaseCardModel(this)),
      _exerciseCards(new ExerciseCardModel(this)),
      _cardioCards(new CardioCardModel(this)) {
  SeanceProvider* seance = engine();
  // Each section hears only what it shows; the floating button is decided again at each change of the
  // workout's content.
  connect(seance, &SeanceProvider::exercisesChanged, this, [this] {
    refreshExerciseCards();
    refreshHasDataToSave();
  });
  connect(seance, &SeanceProvider::cardioExercisesChanged, this, [this] {
    refreshCardioCards();
    refreshHasDataToSave();
  });
  connect(seance, &SeanceProvider::phasesChanged, this, [this] {
    refreshTimes();
    refreshHasDataToSave();
  });
  // A muscle-group change can alter both the selected preset row and the switches.
  connect(seance, &SeanceProvider::muscleGroupsChanged, this, [this] {
    refreshPresets();
    refreshMuscleGroups();
    refreshHasDataToSave();
  });
  // A catalogue change only relabels rows; it is not workout content, so the floating button is
  // left alone.
  connect(seance, &SeanceProvider::catalogueChanged, this, [this] {
    refreshPresets();
    refreshMuscleGroups();
  });
  connect(seance, &SeanceProvider::seanceDateChanged, this, &SeancePageState::refreshDate);
  connect(seance, &SeanceProvider::timesChanged, this, &SeancePageState::refreshTimes);
  // Typing moves the texts without an engine notification.
  connect(seance->poidsController(), &EditableText::textChanged, this, &SeancePageState::refreshTypedNumbers);
  connect(seance->masseGrasseController(), &EditableText::textChanged, this, &SeancePageState::refreshTypedNumbers);
  // The unit appears in every tonnage text, so a unit change rebuilds the exercise cards as well.
  connect(HolderScope::instance().lookup<UnitProvider>(), &UnitProvider::unitChanged, this,
          &SeancePageState::refreshUnit);
  // refresh does not cover the two typed numbers, so they are checked here once.
  refresh();
  refreshTypedNumbers();
}

SeancePageState::~SeancePageState() {
  // Unsubscribing stops route events from reaching this object once it is destroyed.
  routeObserver().unsubscribe(this);
  delete _scrollDebounceTimer;
}

void SeancePageState::setIsEditing(bool editing) {
  if (editing == _isEditing) return;
  _isEditing = editing;
  emit isEditingChanged();
  refresh();
}

SeanceProvider* SeancePageState::engine() const { return HolderScope::instance().lookup<SeanceProvider>(); }

Navigator* SeancePageState::navigator() const {
  // Without a navigator of its own, the shell's navigator is used.
  return _navigator ? _navigator.data() : AppRouter::router()->shellNavigator();
}

PageRoute* SeancePageState::route() const { return _route; }

// The screen's page is the top-most of its navigator and none of the screen's dialogs is above it.
bool SeancePageState::isTopMost() const { return _route && navigator()->top() == _route && _openDialogs == 0; }

// ---- opening and the route ----

void SeancePageState::attach(QQuickItem* page) {
  // The route is looked up only once; later calls to attach keep the route found first.
  _page = page;
  // While the page is being built the navigator has not been told its item yet: it is the top page.
  if (!_route) _route = navigator()->routeOf(page);
  if (!_route) _route = navigator()->top();
  // _subscribed keeps the route subscription to a single one.
  if (_route && !_subscribed) {
    _subscribed = true;
    routeObserver().subscribe(this, _route);
  }
  // Only the first call to attach starts the load.
  if (_isInitialized) return;
  _isInitialized = true;
  startDetached(this, _initSeanceState(), lcWorkout, "[SeancePage] opening");
}

QCoro::Task<> SeancePageState::_initSeanceState() {
  QPointer<SeancePageState> self(this);
  SeanceProvider* seance = engine();
  try {
    // There are three cases. Not editing with nothing in progress resets to a new workout. Not
    // editing with a workout in progress loads the draft, then the exercises. Editing loads only
    // the exercises.
    const bool inProgress = co_await seance->isSeanceInProgress();
    if (!self) co_return;
    if (!_isEditing && !inProgress) {
      co_await seance->resetSeance();
    } else if (!_isEditing) {
      co_await seance->loadDraftFromAnySource();
      if (!self) co_return;
      co_await seance->loadExercises();
    } else {
      co_await seance->loadExercises();
    }
    if (!self) co_return;
    // One expanded flag per loaded phase, all collapsed to start with.
    _phaseTileControllers.assign(seance->phases().size(), false);
    _isLoading = false;
    emit loadingChanged();
    refresh();
    // This runs on the next turn of the event loop. Running phases are expanded first, then the
    // offer to resume an exercise is checked.
    QTimer::singleShot(0, this, [this, seance] {
      const auto& phases = seance->phases();
      bool changed = false;
      // The loop stops at the shorter of the two lists, in case the phase count has changed.
      for (size_t i = 0; i < phases.size() && i < _phaseTileControllers.size(); ++i) {
        if (phases[i].isRunning() && !_phaseTileControllers[i]) {
          _phaseTileControllers[i] = true;
          changed = true;
        }
      }
      if (changed) refreshPhaseCards();
      startDetached(this, _checkAndShowResumeExerciseDialog(seance), lcWorkout, "[SeancePage] resume offer");
    });
  } catch (const std::exception& e) {
    qCDebug(lcWorkout).noquote() << "Error initializing seance: " + QString::fromUtf8(e.what());
    qCDebug(lcWorkout).noquote() << "Stacktrace: (not available)";
    if (!self) co_return;
    // Loading is ended on failure too, so the screen does not stay in its loading state.
    _isLoading = false;
    emit loadingChanged();
    DialogService::instance().showMessage("Error loading seance data: " + failureMessage(e));
  }
}

QCoro::Task<> SeancePageState::_checkAndShowResumeExerciseDialog(SeanceProvider* seance) {
  QPointer<SeancePageState> self(this);
  // The offer is made only once at a time, only when nothing covers the screen, only when the
  // engine reports an exercise being added, and never in edit mode.
  if (_isResumeDialogShowing || !isTopMost() || !seance->isAddingExercise() || _isEditing) co_return;
  _isResumeDialogShowing = true;
  // The dialog cannot be dismissed, so the answer is yes or no. The optional is empty only when
  // the state is gone, and that case returns before the dereference.
  const std::optional<bool> resume =
      co_await _ask(qtTrId("resumeAddingExercise"), qtTrId("exerciseBeingAdded"), qtTrId("no"), qtTrId("yes"), false,
                    /*dismissible=*/false);
  if (!self) co_return;
  if (*resume)
    push(kAddExercisePage, {});
  else
    seance->resetAddingExerciseStatus();
  _isResumeDialogShowing = false;
}

QCoro::Task<std::optional<bool>> SeancePageState::_ask(QString title, QString text, QString cancelText,
                                                       QString confirmText, bool destructive, bool dismissible) {
  QPointer<SeancePageState> self(this);
  // The count rises before the wait, so isTopMost stays false while the dialog is open.
  ++_openDialogs;
  const bool confirmed =
      co_await DialogService::instance().confirm(title, text, cancelText, confirmText, destructive, dismissible);
  // An empty result means the state was destroyed. Callers read it through value_or(false), as a
  // refusal.
  if (!self) co_return std::nullopt;
  --_openDialogs;
  co_return confirmed;
}

void SeancePageState::didPopNext() {
  SeanceProvider* seance = engine();
  // This is deferred by one event-loop turn, and then the resume offer is checked under the same
  // conditions as after loading.
  QTimer::singleShot(0, this, [this, seance] {
    startDetached(this, _checkAndShowResumeExerciseDialog(seance), lcWorkout, "[SeancePage] resume offer");
  });
}

void SeancePageState::didPop() {
  // No draft is saved while the workout is loading or being edited.
  if (_isLoading || _isEditing) return;
  SeanceProvider* seance = engine();
  // The page goes away with its state; the save belongs to the engine.
  startDetached(
      this,
      [](SeanceProvider* s) -> QCoro::Task<> {
        qCDebug(lcWorkout) << "Saving the draft on leaving the workout screen...";
        co_await s->saveDraftToAllStorages();
        qCDebug(lcWorkout) << "Draft saved on leaving the workout screen.";
      }(seance),
      lcWorkout, "[SeancePage] draft save on leaving");
}

// ---- the frame ----

void SeancePageState::saveDraft() { startDetached(this, _saveDraftAction(), lcWorkout, "[SeancePage] draft save"); }

QCoro::Task<> SeancePageState::_saveDraftAction() {
  QPointer<SeancePageState> self(this);
  co_await engine()->saveDraftToAllStorages();
  if (!self) co_return;
  // The notice appears only if the state survived the save.
  DialogService::instance().showMessage(qtTrId("draftSaved"));
}

void SeancePageState::saveButtonClicked() {
  // Edit mode saves at once, while a new workout asks for confirmation first.
  if (_isEditing)
    startDetached(this, _saveSeance(engine()), lcWorkout, "[SeancePage] save");
  else
    startDetached(this, _confirmSaveAndClose(engine()), lcWorkout, "[SeancePage] save");
}

void SeancePageState::bodyScrolled() {
  // A scroll collapses the floating button at once. Each scroll restarts the 300 ms timer, so the
  // button extends again only 300 ms after the last scroll.
  if (_isFabExtended) {
    _isFabExtended = false;
    emit fabExtendedChanged();
  }
  // The timer is created on the first scroll and reused after that.
  if (!_scrollDebounceTimer) {
    _scrollDebounceTimer = new QTimer(this);
    _scrollDebounceTimer->setSingleShot(true);
    _scrollDebounceTimer->setInterval(300);
    connect(_scrollDebounceTimer, &QTimer::timeout, this, [this] {
      if (_isFabExtended) return;
      _isFabExtended = true;
      emit fabExtendedChanged();
    });
  }
  _scrollDebounceTimer->stop();
  _scrollDebounceTimer->start();
  refreshHasDataToSave();  // a scroll decides the floating button again
}

bool SeancePageState::_hasDataToSave(const SeanceProvider& seance) const {
  const auto& phases = seance.phases();
  // Any of these counts as data: a chosen preset, any exercise or cardio entry, a started phase,
  // or any text typed for weight, fat mass or notes.
  return seance.selectedPreset().has_value() || !seance.exercises().empty() || !seance.cardioExercises().empty() ||
         std::any_of(phases.begin(), phases.end(), [](const PhaseChronometre& p) { return p.isStarted(); }) ||
         !seance.poidsController()->text().isEmpty() || !seance.masseGrasseController()->text().isEmpty() ||
         !seance.notesController()->text().isEmpty();
}

QCoro::Task<> SeancePageState::_confirmSaveAndClose(SeanceProvider* seance) {
  const std::optional<bool> confirmed =
      co_await _ask(qtTrId("confirmation"), qtTrId("saveAndCloseWarning"), qtTrId("cancel"), qtTrId("continueLabel"));
  // Cancelling, dismissing, or the state being destroyed all skip the save.
  if (confirmed.value_or(false)) co_await _saveSeance(seance);
}

QCoro::Task<> SeancePageState::_saveSeance(SeanceProvider* seance) {
  QPointer<SeancePageState> self(this);
  const std::optional<corvane::User> user = corvane::AuthClient::instance().currentUser();
  if (!user) {
    DialogService::instance().showMessage(qtTrId("loginToSave"));
    co_return;
  }
  // The user is told whenever the engine reports that it ended phases that were still running,
  // before the document is built.
  if (seance->endRunningPhasesInPlace()) {
    DialogService::instance().showMessage(qtTrId("phasesAutoCompleted"));
  }
  // Edit mode writes with merge on, while a new workout writes with merge off.
  const bool merge = _isEditing;
  try {
    // A workout without an identifier goes to the catch block and shows up as a save error.
    if (!seance->seanceId()) throw std::runtime_error("the workout has no identifier");
    const corvane::DocumentReference document = seancesOf(user->uid).doc(*seance->seanceId());
    const corvane::ValueMap data = buildSeanceDocument(*seance, user->email);
    co_await document.set(data, corvane::SetOptions{merge});
    // The document is written first. If the write throws, the in-progress flag and the local draft
    // stay as they were.
    co_await seance->setSeanceInProgress(false);
    seance->clearLocalDraft();
    if (!self) co_return;
    co_await seance->resetSeance();
    if (!self) co_return;
    // The app navigates home before the success notice, and the notice still needs the state to
    // exist.
    AppRouter::router()->go(QStringLiteral("/home"));
    if (self) DialogService::instance().showMessage(qtTrId("workoutSavedSuccessfully"));
  } catch (const std::exception& e) {
    qCDebug(lcWorkout).noquote() << "Error saving seance: " + QString::fromUtf8(e.what());
    qCDebug(lcWorkout).noquote() << "Stacktrace: (not available)";
    if (self) DialogService::instance().showMessage(AppLocalizations::saveError(failureMessage(e)));
  }
}

// ---- the body ----

// A keystroke never waits for the disk: the save starts after the keystroke has been handled, and the
// keystrokes typed while a save runs are saved together by one more save when it ends.
void SeancePageState::inputChanged() {
  // In edit mode typing never saves a draft.
  if (_isEditing) return;
  _inputSavePending = true;
  // While a save loop is running, the pending flag alone makes it run once more.
  if (_inputSaveRunning) return;
  _inputSaveRunning = true;
  QTimer::singleShot(0, this, [this] {
    startDetached(this, _saveDraftAfterInput(), lcWorkout, "[SeancePage] draft save after typing");
  });
}

QCoro::Task<> SeancePageState::_saveDraftAfterInput() {
  QPointer<SeancePageState> self(this);
  SeanceProvider* seance = engine();
  try {
    // Each pass clears the flag before saving, so keystrokes typed during the save set it again
    // and cause one more pass. For example, three keystrokes during one save lead to exactly one
    // further save.
    while (self && _inputSavePending) {
      _inputSavePending = false;
      co_await seance->saveDraftToAllStorages();
    }
  } catch (...) {
    if (self) _inputSaveRunning = false;
    throw;
  }
  if (self) _inputSaveRunning = false;
}

void SeancePageState::choosePreset(int index) {
  // An index outside the preset rows is ignored.
  if (index < 0 || index >= _presets->size()) return;
  SeanceProvider* seance = engine();
  seance->updateSelectedPreset(_presets->at(index).key);
  if (!_isEditing)
    startDetached(this, seance->saveDraftToAllStorages(), lcWorkout, "[SeancePage] draft save after the preset");
}

void SeancePageState::toggleMuscleGroup(const QString& key) {
  SeanceProvider* seance = engine();
  seance->toggleMuscleGroup(key);
  if (!_isEditing)
    startDetached(this, seance->saveDraftToAllStorages(), lcWorkout, "[SeancePage] draft save after a muscle group");
}

void SeancePageState::selectDate(const QDate& day) {
  if (!day.isValid()) return;
  const std::optional<LocalDateTime> picked = LocalDateTime::fromLocal(day.year(), day.month(), day.day());
  SeanceProvider* seance = engine();
  // An unconvertible day, or the workout's current date, changes nothing.
  if (!picked || *picked == seance->seanceDate()) return;
  startDetached(this, seance->updateSeanceDate(*picked), lcWorkout, "[SeancePage] date change");
}

void SeancePageState::startPhase(int index) {
  startDetached(this, engine()->startPhase(index), lcWorkout, "[SeancePage] phase start");
}

void SeancePageState::finishPhase(int index) {
  startDetached(this, engine()->stopPhase(index), lcWorkout, "[SeancePage] phase end");
  // The stop has already been sent to the engine. The tile flags below only update the view.
  if (index < 0 || static_cast<size_t>(index) >= _phaseTileControllers.size()) return;
  _phaseTileControllers[index] = false;
  // Finishing the first phase collapses it and expands the second.
  if (index == 0 && _phaseTileControllers.size() >= 2) _phaseTileControllers[1] = true;
  refreshPhaseCards();
}

void SeancePageState::resetPhase(int index) {
  startDetached(this, _resetPhase(index), lcWorkout, "[SeancePage] phase reset");
}

QCoro::Task<> SeancePageState::_resetPhase(int index) {
  const std::optional<bool> confirmed =
      co_await _ask(qtTrId("confirmReset"), qtTrId("resetPhaseQuestion"), qtTrId("cancel"), qtTrId("reset"), true);
  // The reset goes ahead only when the user confirms the destructive dialog.
  if (confirmed.value_or(false)) co_await engine()->resetPhase(index);
}

void SeancePageState::setPhaseExpanded(int index, bool expanded) {
  if (index < 0 || static_cast<size_t>(index) >= _phaseTileControllers.size()) return;
  if (_phaseTileControllers[index] == expanded) return;
  _phaseTileControllers[index] = expanded;
  refreshPhaseCards();
}

QTime SeancePageState::initialTime(int index, bool start) const {
  const auto& phases = engine()->phases();
  if (index < 0 || static_cast<size_t>(index) >= phases.size()) return {};
  const auto& time = start ? phases[index].startTime : phases[index].endTime;
  // The picker starts at the phase's recorded time, or at the current time when there is none.
  // Seconds are dropped.
  const QTime t = (time ? *time : corvane::Clock::now()).toQDateTime().time();
  return QTime(t.hour(), t.minute());
}

void SeancePageState::applyPickedTime(int index, bool start, int hour, int minute) {
  startDetached(this, _selectTime(index, start, hour, minute), lcWorkout, "[SeancePage] phase time");
}

QCoro::Task<> SeancePageState::_selectTime(int index, bool start, int hour, int minute) {
  SeanceProvider* seance = engine();
  const auto& phases = seance->phases();
  if (index < 0 || static_cast<size_t>(index) >= phases.size()) co_return;
  // The picked hour and minute are placed on the workout's own day, not on today's date.
  const QDate day = seance->seanceDate().toQDateTime().date();
  const std::optional<LocalDateTime> instant =
      LocalDateTime::fromLocal(day.year(), day.month(), day.day(), hour, minute);
  if (!instant) co_return;
  if (start) {
    co_await seance->updatePhaseStartTime(index, *instant);
    co_return;
  }
  const auto& phaseStart = phases[index].startTime;
  // An end earlier than the start is refused with a notice. An end without a start is accepted,
  // and a picked start is never compared with the end.
  if (phaseStart && *instant < *phaseStart) {
    DialogService::instance().showMessage(qtTrId("endTime") + " cannot be before " + qtTrId("startTime"));
    co_return;
  }
  co_await seance->updatePhaseEndTime(index, *instant);
}

void SeancePageState::push(const QString& page, const QVariantMap& properties) {
  // A screen not built into this program yet pushes nothing.
  if (!QFile::exists(":/qt/qml/Vorbel/" + page)) {
    qCWarning(lcWorkout).noquote() << "[SeancePage] No page" << page << "in this program";
    return;
  }
  navigator()->push(QUrl(page), properties);
}

void SeancePageState::addExercise() { push(kAddExercisePage, {}); }

void SeancePageState::editExercise(int index) {
  const auto& exercises = engine()->exercises();
  if (index < 0 || static_cast<size_t>(index) >= exercises.size()) return;
  // The index goes along so that the form can replace that entry.
  push(kAddExercisePage, {{"exercise", QVariant::fromValue(exercises[index])}, {"index", index}});
}

void SeancePageState::deleteExercise(int index) {
  startDetached(this, _confirmDeleteExercise(index), lcWorkout, "[SeancePage] exercise deletion");
}

QCoro::Task<> SeancePageState::_confirmDeleteExercise(int index) {
  const std::optional<bool> confirmed = co_await _ask(qtTrId("confirmDeletion"), qtTrId("deleteExerciseQuestion"),
                                                      qtTrId("cancel"), qtTrId("deleteLabel"), true);
  if (confirmed.value_or(false))
    startDetached(this, engine()->removeExercise(index), lcWorkout, "[SeancePage] exercise deletion");
}

void SeancePageState::addCardio() { push(kAddCardioPage, {}); }

void SeancePageState::editCardio(int index) {
  const auto& cardio = engine()->cardioExercises();
  if (index < 0 || static_cast<size_t>(index) >= cardio.size()) return;
  push(kAddCardioPage, {{"cardio", QVariant::fromValue(cardio[index])}, {"index", index}});
}

void SeancePageState::deleteCardio(int index) {
  startDetached(this, _confirmDeleteCardio(index), lcWorkout, "[SeancePage] cardio deletion");
}

QCoro::Task<> SeancePageState::_confirmDeleteCardio(int index) {
  const std::optional<bool> confirmed = co_await _ask(qtTrId("confirmDeletion"), qtTrId("deleteCardioQuestion"),
                                                      qtTrId("cancel"), qtTrId("deleteLabel"), true);
  if (confirmed.value_or(false))
    startDetached(this, engine()->removeCardioExercise(index), lcWorkout, "[SeancePage] cardio deletion");
}

void SeancePageState::showTonnage() { push(kTonnagePage, {}); }

// ---- what the sections show ----

void SeancePageState::refresh() {
  // refreshUnit already rebuilds the exercise cards, so the later refreshExerciseCards returns at
  // its cache check.
  refreshHasDataToSave();
  refreshDate();
  refreshUnit();
  refreshPresets();
  refreshMuscleGroups();
  refreshExerciseCards();
  refreshCardioCards();
  refreshTimes();
}

void SeancePageState::refreshDate() {
  const LocalDateTime date = engine()->seanceDate();
  if (assignChanged(_dateText, _formatDate(date))) emit dateTextChanged();
  // The text and the day are compared and emitted separately, so a date only re-rendered in
  // another format does not move the day.
  if (assignChanged(_seanceDay, date.toQDateTime().date().startOfDay())) emit seanceDayChanged();
}

void SeancePageState::refreshUnit() {
  if (assignChanged(_unitLabel, HolderScope::instance().lookup<UnitProvider>()->getLocalizedUnit()))
    emit unitLabelChanged();
  refreshExerciseCards();  // their tonnages name the unit
}

void SeancePageState::refreshTimes() {
  if (assignChanged(_totalDurationText, _formatDuration(engine()->totalDuration()))) emit totalDurationTextChanged();
  refreshPhaseCards();
}

void SeancePageState::refreshTypedNumbers() {
  const SeanceProvider* seance = engine();
  // Each flag emits only when assignChanged reports that it changed.
  if (assignChanged(_poidsUnreadable, isUnreadableDecimal(seance->poidsController()->text(), true)))
    emit poidsUnreadableChanged();
  if (assignChanged(_masseGrasseUnreadable, isUnreadableDecimal(seance->masseGrasseController()->text(), true)))
    emit masseGrasseUnreadableChanged();
}

void SeancePageState::refreshHasDataToSave() {
  if (assignChanged(_hasDataShown, _hasDataToSave(*engine()))) emit hasDataToSaveChanged();
}

void SeancePageState::refreshPresets() {
  const SeanceProvider* seance = engine();
  const QString language = AppLocalizations::language();
  // The rows are rebuilt only when there are none or the language has changed. The selection below
  // is recomputed on every call.
  if (_presets->size() == 0 || language != _presetsLanguage) {
    _presetsLanguage = language;
    std::vector<PresetRow> rows;
    for (const auto& [key, name] : seance->getAvailablePresets(language))
      rows.push_back({key, name, seance->getLocalizedPresetDescription(key, language)});
    _presets->assign(std::move(rows));
  }
  // The index stays -1 when no preset is chosen or its key is not among the rows.
  int index = -1;
  if (const std::optional<QString>& preset = seance->selectedPreset())
    for (int i = 0; i < _presets->size() && index < 0; ++i)
      if (_presets->at(i).key == *preset) index = i;
  if (assignChanged(_selectedPresetIndex, index)) emit selectedPresetIndexChanged();
}

void SeancePageState::refreshMuscleGroups() {
  const SeanceProvider* seance = engine();
  const QString language = AppLocalizations::language();
  std::vector<GroupRow> rows;
  // There is one row per predefinedExercises key, and a key with no stored state shows as off.
  for (const auto& [key, exercises] : seance->predefinedExercises()) {
    const bool* on = seance->muscleGroupStates().find(key);
    rows.push_back({key, seance->getLocalizedMuscleGroupName(key, language), on && *on});
  }
  _muscleGroups->assign(std::move(rows));
}

void SeancePageState::refreshExerciseCards() {
  const SeanceProvider* seance = engine();
  // The cards are skipped when the exercises and the unit match the last build. Tonnages are shown
  // with one decimal, so 1234.56 becomes "1234.6".
  if (seance->exercises() == _shownExercises && _unitLabel == _shownUnit) return;
  _shownExercises = seance->exercises();
  _shownUnit = _unitLabel;
  const auto shown = [](double tonnage) { return QString::number(tonnage, 'f', 1); };
  std::vector<ExerciseCard> cards;
  for (const Exercise& exercise : _shownExercises)
    cards.push_back({exercise.name, qtTrId("setCount").arg(exercise.sets.size()),
                     qtTrId("tonnageValueUnit").arg(shown(exercise.totalTonnage()), _shownUnit)});
  _exerciseCards->assign(std::move(cards));
  _totalTonnageText = qtTrId("totalTonnageValueUnit").arg(shown(seance->totalTonnage()), _shownUnit);
  emit exercisesChanged();
}

void SeancePageState::refreshCardioCards() {
  const SeanceProvider* seance = engine();
  if (seance->cardioExercises() == _shownCardio) return;
  _shownCardio = seance->cardioExercises();
  std::vector<CardioCard> cards;
  for (const CardioExercise& cardio : _shownCardio)
    cards.push_back({cardio.name, qtTrId("durationValue").arg(_formatDuration(std::chrono::minutes(cardio.duration)))});
  _cardioCards->assign(std::move(cards));
}

void SeancePageState::refreshPhaseCards() {
  const SeanceProvider* seance = engine();
  std::vector<PhaseCard> cards;
  for (size_t i = 0; i < seance->phases().size(); ++i) {
    const PhaseChronometre& phase = seance->phases()[i];
    // A phase counts as completed only when it has both a start and an end time.
    const bool completed = phase.startTime && phase.endTime;
    cards.push_back({
        .title = seance->getLocalizedPhaseName(phase.name),
        .startText = _formatTime(phase.startTime),
        .endText = _formatTime(phase.endTime),
        .started = phase.isStarted(),
        .running = phase.isRunning(),
        .completed = completed,
        .durationText = completed ? qtTrId("durationValue").arg(_formatDuration(*phase.duration())) : QString(),
        .elapsedText =
            phase.isRunning() ? qtTrId("elapsedTime").arg(_formatDuration(phase.currentDuration())) : QString(),
        .expanded = i < _phaseTileControllers.size() && _phaseTileControllers[i],
    });
  }
  _phaseCards->assign(std::move(cards));
}

// ---- formatting ----

QString SeancePageState::_formatDuration(Micros duration) {
  const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  // For example, 3725 s gives "01:02:05". Hours do not wrap at 24, so 90000 s gives "25:00:00",
  // and fractions of a second are dropped.
  return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

// The "Hm" skeleton of each language: a 24-hour clock; Spanish writes the hour without a leading zero.
QString SeancePageState::_formatTime(const std::optional<LocalDateTime>& time, const QString& language) {
  // A phase without a time shows the placeholder.
  if (!time) return QStringLiteral("--:--");
  return time->toQDateTime().time().toString(language == "es" ? QStringLiteral("H:mm") : QStringLiteral("HH:mm"));
}

// The "yMd" skeleton of each language: month first in English, day first with two digits in French.
QString SeancePageState::_formatDate(const LocalDateTime& date, const QString& language) {
  const QDate day = date.toQDateTime().date();
  // French and Spanish put the day first. Every other language puts the month first.
  if (language == "fr") return day.toString(QStringLiteral("dd/MM/yyyy"));
  if (language == "es") return day.toString(QStringLiteral("d/M/yyyy"));
  return day.toString(QStringLiteral("M/d/yyyy"));
}
