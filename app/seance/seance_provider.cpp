// The engine's construction, catalogue, vocabulary, editing, phases and timers. The draft, the reader of
// stored workouts and the in-progress marker are in seance_provider_draft.cpp.
#include "seance_provider.h"

#include "app_assets.h"
#include "app_logging.h"
#include "detached_task.h"
#include "muscle_groups.h"
#include "seance_provider_trace.h"

#include <corvane/auth_client.h>
#include <corvane/preferences.h>

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <stdexcept>

using corvane::Clock;
using corvane::LocalDateTime;
using corvane::Micros;
using corvane::Value;
using seance_trace::flag;
using seance_trace::orNull;
using seance_trace::trace;

namespace {

// Groups that a switch may change without leaving a named preset.
bool keepsPreset(const QString& key) {
  // Toggling one of these five groups keeps the named preset; toggling any other group switches
  // the selection to "custom".
  static const QStringList keys = {"frontDelts", "traps", "forearms", "abs", "transverse"};
  return keys.contains(key);
}

// Any failure to open the file throws with its path and the reason; the catalogue loaders catch
// std::exception and fall back.
QByteArray readAsset(const QString& relativePath) {
  QFile file(AppAssets::path(relativePath));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(
        QStringLiteral("cannot open %1: %2").arg(file.fileName(), file.errorString()).toStdString());
  return file.readAll();
}

QStringList textList(const Value& value) {
  QStringList list;
  for (const Value& item : value.toList()) list << item.toString();
  return list;
}

template <class V>
QString firstEntry(const OrderedMap<V>& map) {
  // This dereferences begin() without a check, so every caller must make sure the map is not
  // empty; the trace helpers test empty() first.
  const auto& [key, value] = *map.begin();
  return key + ": " + Value(value).toDisplayString();
}

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The timer is a child of owner, so it is deleted together with owner. Using owner as the
// connection context also stops the callback from running once owner is gone.
QTimer* startQtTimer(QObject* owner, std::chrono::milliseconds interval, std::function<void()> fire) {
  auto* timer = new QTimer(owner);
  timer->setInterval(interval);
  QObject::connect(timer, &QTimer::timeout, owner, std::move(fire));
  timer->start();
  return timer;
}

}  // namespace

// Both the once-a-second ticker and the auto-save timer are made through this pointer, so whatever
// it holds decides how both are created.
TimerSource SeanceProvider::_timerSource = startQtTimer;

// The three phases sit at fixed indices: 0 is warm-up, 1 is training and 2 is cardio. The stop
// logic for step 0 relies on warm-up being at index 0.
SeanceProvider::SeanceProvider()
    : _seanceDate(Clock::now()),
      _poidsController(new EditableText(this)),
      _masseGrasseController(new EditableText(this)),
      _notesController(new EditableText(this)),
      _phases{{"warmup", {}, {}}, {"training", {}, {}}, {"cardio", {}, {}}},
      _cloudDrafts(DraftWriteQueue::create()) {
  connect(&corvane::AuthClient::instance(), &corvane::AuthClient::authStateChanged, this,
          [this] { startDetached(this, _followAccount(), lcSeance, "[SeanceProvider] Following the account"); });
  startDetached(this, _start(), lcSeance, "[SeanceProvider] the initial load");
}

SeanceProvider::~SeanceProvider() {
  _cloudDrafts->abandon();
  if (_autoSaveTimer) _autoSaveTimer->stop();
  if (_timer) _timer->stop();
  // The editable texts and timers are children and go with the holder.
}

// ---- start ----

QCoro::Task<> SeanceProvider::_start() {
  // The object may be destroyed while any co_await is suspended, so the QPointer is checked after
  // each wait before members are touched.
  QPointer<SeanceProvider> self(this);
  const auto& user = corvane::AuthClient::instance().currentUser();
  // The signed-in uid is captured before loading, so the draft load sees the account that was
  // current when loading began.
  _ownerUid = user ? std::optional<QString>(user->uid) : std::nullopt;
  try {
    co_await _initSeanceState();
    if (!self) co_return;
    _startTimer();
    _startAutoSave();
  } catch (const std::exception& e) {
    // The engine stays usable without its timers: the total is recomputed by the phase operations and
    // the draft saved by the operations alone.
    qCCritical(lcSeance).noquote() << "[SeanceProvider] Initial load failed; ticker and auto-save not started:"
                                   << e.what();
  }
  // _finishLoad runs whether or not loading failed, as long as the engine still exists.
  if (self) _finishLoad();
}

QCoro::Task<> SeanceProvider::_initSeanceState() {
  trace("[SeanceProvider/_initSeanceState] === Start _initSeanceState ===");
  // A stored workout id is reused only when the stored workout belongs to this account. A missing
  // or empty id gets a fresh UUID.
  const std::optional<QString> storedId =
      _storedWorkoutIsOurs() ? corvane::Preferences::instance().getString("current_seance_id") : std::nullopt;
  _seanceId = storedId && !storedId->isEmpty() ? *storedId : newUuid();
  // The date is reset to now before the draft loads, so a workout with no draft is dated at the
  // moment of loading.
  _seanceDate = Clock::now();
  trace("[SeanceProvider/_initSeanceState] Before loadDraftFromAnySource. Current seanceId: " + *_seanceId +
        ", seanceDate: " + _seanceDate.toStandardString());

  QPointer<SeanceProvider> self(this);
  co_await _loadDraftFromAnySource();
  if (!self) co_return;

  trace("[SeanceProvider/_initSeanceState] After loadDraftFromAnySource. Values from draft processing:");
  trace("  _selectedPreset: " + orNull(_selectedPreset));
  trace("  _rawMuscleGroupStatesFromDraft count: " +
        (_rawMuscleGroupStatesFromDraft ? QString::number(_rawMuscleGroupStatesFromDraft->size()) : "null"));
  if (!_rawMuscleGroupStatesFromDraft)
    trace("  _rawMuscleGroupStatesFromDraft is null.");
  else if (_rawMuscleGroupStatesFromDraft->empty())
    trace("  _rawMuscleGroupStatesFromDraft is empty.");
  else
    trace("  _rawMuscleGroupStatesFromDraft sample (first entry): " + firstEntry(*_rawMuscleGroupStatesFromDraft));
  trace("  _isPresetLoadedFromSource: " + flag(_isPresetLoadedFromSource));
  trace("  _muscleGroupStatesLoadedFromDraft (flag state before loadExercises): " +
        flag(_muscleGroupStatesLoadedFromDraft));
  trace("[SeanceProvider/_initSeanceState] === End _initSeanceState ===");
}

// ---- catalogue ----

void SeanceProvider::_traceCatalogueStart() const {
  trace("  Current _selectedPreset (at start): " + orNull(_selectedPreset));
  trace("  Current _rawMuscleGroupStatesFromDraft count (at start): " +
        (_rawMuscleGroupStatesFromDraft ? QString::number(_rawMuscleGroupStatesFromDraft->size()) : "null"));
  if (!_rawMuscleGroupStatesFromDraft)
    trace("  _rawMuscleGroupStatesFromDraft is null (at start).");
  else if (_rawMuscleGroupStatesFromDraft->empty())
    trace("  _rawMuscleGroupStatesFromDraft is empty (at start).");
  else
    trace("  _rawMuscleGroupStatesFromDraft sample (first entry at start): " +
          firstEntry(*_rawMuscleGroupStatesFromDraft));
  trace("  Current _isPresetLoadedFromSource (at start): " + flag(_isPresetLoadedFromSource));
  trace("  Current _muscleGroupStatesLoadedFromDraft flag (at start): " + flag(_muscleGroupStatesLoadedFromDraft));
}

void SeanceProvider::_traceCatalogueEnd() const {
  trace("[SeanceProvider/loadExercises] === End loadExercises (before notifyListeners) ===");
  trace("  Final muscleGroupStates count: " + QString::number(_muscleGroupStates.size()));
  if (_muscleGroupStates.empty())
    trace("  Final muscleGroupStates is empty.");
  else
    trace("  Final muscleGroupStates sample (first entry): " + firstEntry(_muscleGroupStates));
  trace("  Final _selectedPreset: " + orNull(_selectedPreset));
  trace("  Final _muscleGroupStatesLoadedFromDraft flag: " + flag(_muscleGroupStatesLoadedFromDraft));
}

QCoro::Task<> SeanceProvider::loadExercises(QString language) {
  trace("[SeanceProvider/loadExercises] === Start loadExercises ===");
  trace("  Context locale: " + language);
  _traceCatalogueStart();
  const muscle_groups::Language catalogue = muscle_groups::languageFromCode(language);
  // This maps the language to a catalogue file suffix; for example, "es_MX" uses exo_es.json and
  // cardio_es.json, and "de" falls back to the English files.
  const QString suffix = catalogue == muscle_groups::Language::French    ? "fr"
                         : catalogue == muscle_groups::Language::Spanish ? "es"
                                                                         : "en";
  try {
    // On success, co_return skips the fallback. Any exception, including a missing or malformed
    // file, leads to the English catalogue.
    _applyCatalogue("assets/lang/exo_" + suffix + ".json", "assets/lang/cardio_" + suffix + ".json", "loadExercises");
    co_return;
  } catch (const std::exception& e) {
    trace(QStringLiteral("Error loading exercises: ") + e.what());
  }
  // The fallback is awaited after the try block because C++ does not allow co_await inside a catch
  // handler.
  co_await _loadDefaultExercises();
}

QCoro::Task<> SeanceProvider::_loadDefaultExercises() {
  trace("[SeanceProvider/_loadDefaultExercises] === Start _loadDefaultExercises ===");
  _traceCatalogueStart();
  try {
    _applyCatalogue("assets/lang/exo_en.json", "assets/lang/cardio_en.json", "_loadDefaultExercises");
  } catch (const std::exception& e) {
    trace(QStringLiteral("Error loading default exercises: ") + e.what());
    // When even the English catalogue fails, the catalogue is emptied. The muscle states are
    // cleared only if they did not come from a draft or the user's own choices, so those survive.
    _predefinedExercises.clear();
    _predefinedCardioExercises.clear();
    if (!_muscleGroupStatesLoadedFromDraft) _muscleGroupStates.clear();
  }
  co_return;
}

void SeanceProvider::_applyCatalogue(const QString& exercisesFile, const QString& cardioFile, const QString& where) {
  // Both files are decoded before anything changes, so a bad file leaves the engine as it was.
  OrderedMap<QStringList> exercises;
  // The order of the groups in the file becomes the order of the muscle-group states and of
  // "fullBody".
  const Value catalogue = corvane::fromJson(readAsset(exercisesFile));
  for (const auto& [group, names] : catalogue.toMap()) exercises.insert(group, textList(names));
  const QStringList cardio = textList(corvane::fromJson(readAsset(cardioFile)));

  _predefinedExercises = std::move(exercises);
  _predefinedCardioExercises = cardio;
  // The states are rebuilt only after the new catalogue is in place, because their keys come from
  // the catalogue's groups.
  _rebuildMuscleGroupStates(where);
  _traceCatalogueEnd();
  _notify({Change::Catalogue, Change::MuscleGroups});
}

OrderedMap<bool> SeanceProvider::_allGroupsOff() const {
  OrderedMap<bool> states;
  // This gives every catalogue group, switched off, with no other keys; it is empty before any
  // catalogue has loaded.
  for (const auto& [group, names] : _predefinedExercises) states.insert(group, false);
  return states;
}

void SeanceProvider::_switchOnPresetGroups(const QString& preset) {
  // Preset groups that are missing from the current states are skipped without a message, so no
  // new keys get added.
  for (const QString& group : getMuscleGroupsForPreset(preset))
    if (bool* state = _muscleGroupStates.find(group)) *state = true;
}

void SeanceProvider::_rebuildMuscleGroupStates(const QString& where) {
  _muscleGroupStates = _allGroupsOff();
  if (_muscleGroupStates.empty())
    trace("Warning: predefinedExercises.keys is empty in " + where + ". muscleGroupStates set to empty.");
  else
    trace("Initialized 'muscleGroupStates' with all keys from predefinedExercises in " + where + ".");

  if (!_rawMuscleGroupStatesFromDraft) {
    _muscleGroupStatesLoadedFromDraft = false;
    _muscleGroupStates = _allGroupsOff();
    if (_muscleGroupStates.empty())
      trace("Warning: predefinedExercises.keys is empty in " + where +
            " (no draft states). muscleGroupStates set to empty.");
    else
      trace("Initialized 'muscleGroupStates' with all keys from predefinedExercises in " + where +
            " (no draft states).");
    // Only this flag decides whether preset groups get switched on; the branches below just trace.
    // For example, "legs" with a loaded catalogue switches on lowerBack, glutes, hamstrings, quads
    // and calves, even when the preset came from a stored source.
    const bool applicable = _selectedPreset && *_selectedPreset != "custom" && !_predefinedExercises.empty();
    if (_selectedPreset && _isPresetLoadedFromSource) {
      trace("_selectedPreset ('" + *_selectedPreset +
            "') was loaded from source, but no _rawMuscleGroupStatesFromDraft. Applying preset defaults.");
    } else if (applicable) {
      trace("Applying preset '" + *_selectedPreset + "' in " + where +
            " (not 'custom', not from source, no draft states for muscle groups).");
    } else if (_selectedPreset == "custom") {
      trace("_selectedPreset is 'custom' (not from source) in " + where +
            " (no draft states for muscle groups), muscleGroupStates remain as initialized from predefined.");
    } else {
      trace("No _selectedPreset to apply or predefinedExercises empty in " + where +
            " (no draft states). muscleGroupStates remains as initialized from predefined.");
    }
    if (applicable) _switchOnPresetGroups(*_selectedPreset);
    return;
  }

  // Starting from all-off means catalogue groups missing from the draft stay off, and draft groups
  // unknown to the catalogue are dropped. For example, catalogue {chest, back} and draft
  // {chest:true, neck:true} give {chest:true, back:false}.
  OrderedMap<bool> states = _allGroupsOff();
  for (const auto& [group, on] : *_rawMuscleGroupStatesFromDraft) {
    if (bool* state = states.find(group))
      *state = on;
    else
      trace("Warning in " + where + ": Draft muscle group '" + group +
            "' not found in current predefinedExercises. Skipping application.");
  }
  _muscleGroupStates = std::move(states);
  // Marks the states as the user's own, so a later failed fallback load does not clear them.
  _muscleGroupStatesLoadedFromDraft = true;
  trace(
      "Applied 'muscleGroupStates' directly from _rawMuscleGroupStatesFromDraft (known groups not in draft are "
      "false). Count: " +
      QString::number(_muscleGroupStates.size()) + ". Loaded Preset: " + _selectedPreset.value_or("none") + ".");
  if (_selectedPreset && _isPresetLoadedFromSource)
    trace("Loaded preset '" + *_selectedPreset +
          "' is maintained for reference. Actual muscle states are from draft/defaults.");
}

// ---- vocabulary ----

QStringList SeanceProvider::getMuscleGroupsForPreset(const QString& preset) const {
  // "fullBody" means every group of the loaded catalogue, in catalogue order. Before a catalogue
  // loads, this is empty.
  if (preset == "fullBody") return _predefinedExercises.keys();
  return muscle_groups::presetGroups(preset);
}

QString SeanceProvider::getLocalizedMuscleGroupName(const QString& key, const QString& language) const {
  return muscle_groups::groupName(muscle_groups::languageFromCode(language), key);
}

QString SeanceProvider::getLocalizedPresetName(const QString& preset, const QString& language) const {
  return muscle_groups::presetName(muscle_groups::languageFromCode(language), preset);
}

QString SeanceProvider::getLocalizedPresetDescription(const QString& preset, const QString& language) const {
  return muscle_groups::presetDescription(muscle_groups::languageFromCode(language), preset);
}

QString SeanceProvider::getLocalizedPhaseName(const QString& phase, const QString& language) const {
  return muscle_groups::phaseName(muscle_groups::languageFromCode(language), phase);
}

OrderedMap<QString> SeanceProvider::getAvailablePresets(const QString& language) const {
  OrderedMap<QString> presets;
  // Presets come out in the order presetKeys gives, with "custom" last, and each is named in the
  // requested language.
  for (const QString& key : muscle_groups::presetKeys()) presets.insert(key, getLocalizedPresetName(key, language));
  return presets;
}

// ---- editing ----

void SeanceProvider::_notify(Changes changes) {
  // Each flagged change emits its own signal, in this fixed order, one after another.
  if (changes & Change::Exercises) emit exercisesChanged();
  if (changes & Change::CardioExercises) emit cardioExercisesChanged();
  if (changes & Change::Phases) emit phasesChanged();
  if (changes & Change::MuscleGroups) emit muscleGroupsChanged();
  if (changes & Change::Catalogue) emit catalogueChanged();
  if (changes & Change::SeanceDate) emit seanceDateChanged();
}

// Listeners are notified before the save starts, so the display updates without waiting for
// storage.
QCoro::Task<> SeanceProvider::_saveAfterChange(Changes changes) {
  _notify(changes);
  co_await saveDraftToAllStorages();
}

void SeanceProvider::_startSave() {
  // The save runs detached: its failures are logged under lcSeance and are not thrown back to the
  // caller.
  startDetached(this, saveDraftToAllStorages(), lcSeance, "[SeanceProvider] Draft save");
}

QCoro::Task<> SeanceProvider::addExercise(Exercise exercise) {
  _exercises.push_back(std::move(exercise));
  co_await _saveAfterChange(Change::Exercises);
}

QCoro::Task<> SeanceProvider::updateExercise(int index, Exercise exercise) {
  // at() throws std::out_of_range for a bad index before anything is notified or saved, unlike the
  // cardio variants, which ignore a bad index.
  _exercises.at(index) = std::move(exercise);
  co_await _saveAfterChange(Change::Exercises);
}

QCoro::Task<> SeanceProvider::removeExercise(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _exercises.size())
    throw std::out_of_range("removeExercise: no exercise at index " + std::to_string(index));
  _exercises.erase(_exercises.begin() + index);
  co_await _saveAfterChange(Change::Exercises);
}

QCoro::Task<> SeanceProvider::addCardioExercise(CardioExercise cardio) {
  _cardioExercises.push_back(std::move(cardio));
  co_await _saveAfterChange(Change::CardioExercises);
}

QCoro::Task<> SeanceProvider::updateCardioExercise(int index, CardioExercise cardio) {
  // An index out of range does nothing: there is no change, no signal and no save.
  if (index < 0 || static_cast<size_t>(index) >= _cardioExercises.size()) co_return;
  _cardioExercises[index] = std::move(cardio);
  co_await _saveAfterChange(Change::CardioExercises);
}

QCoro::Task<> SeanceProvider::removeCardioExercise(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _cardioExercises.size()) co_return;
  _cardioExercises.erase(_cardioExercises.begin() + index);
  co_await _saveAfterChange(Change::CardioExercises);
}

// Each of these three only sets the flag; none notifies listeners or saves.
void SeanceProvider::startAddingExercise() { _isAddingExercise = true; }

void SeanceProvider::finishAddingExercise() { _isAddingExercise = false; }

void SeanceProvider::resetAddingExerciseStatus() { _isAddingExercise = false; }

QCoro::Task<> SeanceProvider::updateSeanceDate(LocalDateTime date) {
  _seanceDate = date;
  co_await _saveAfterChange(Change::SeanceDate);
}

// ---- phases ----

PhaseChronometre& SeanceProvider::_phase(int index) {
  // Throws instead of clamping, so stopPhase and resetPhase fail on a bad index before any state
  // changes.
  if (index < 0 || static_cast<size_t>(index) >= _phases.size())
    throw std::out_of_range("no phase at index " + std::to_string(index));
  return _phases[index];
}

// Only the end times are set here. The total duration, signals and save are left to the caller,
// and the return value says whether any phase was running.
bool SeanceProvider::endRunningPhasesInPlace() {
  bool ended = false;
  for (PhaseChronometre& phase : _phases) {
    if (!phase.isRunning()) continue;
    phase.endTime = Clock::now();
    ended = true;
  }
  return ended;
}

QCoro::Task<> SeanceProvider::startPhase(int index) {
  const LocalDateTime now = Clock::now();
  for (size_t i = 0; i < _phases.size(); ++i)
    if (static_cast<int>(i) != index && _phases[i].isRunning()) _phases[i].endTime = now;
  PhaseChronometre& phase = _phase(index);
  // Restarting a phase that already ended throws away its earlier interval and times it again from
  // now.
  phase.startTime = now;
  phase.endTime.reset();
  _calculateTotalDuration();
  co_await _saveAfterChange(Change::Phases);
}

QCoro::Task<> SeanceProvider::stopPhase(int index) {
  PhaseChronometre& phase = _phase(index);
  // Stopping a phase that is not running is a no-op, with no save.
  if (!phase.isRunning()) co_return;
  phase.endTime = Clock::now();
  _calculateTotalDuration();
  // Only stopping the warm-up while still on step 0 moves on to step 1; stopping other phases
  // leaves the step alone.
  if (index == 0 && _currentStep == 0) _currentStep = 1;
  co_await _saveAfterChange(Change::Phases);
}

QCoro::Task<> SeanceProvider::resetPhase(int index) {
  PhaseChronometre& phase = _phase(index);
  phase.startTime.reset();
  phase.endTime.reset();
  _calculateTotalDuration();
  co_await _saveAfterChange(Change::Phases);
}

QCoro::Task<> SeanceProvider::updatePhaseStartTime(int index, LocalDateTime time) {
  if (index < 0 || static_cast<size_t>(index) >= _phases.size()) co_return;
  PhaseChronometre& phase = _phases[index];
  phase.startTime = time;
  // Moving the start past the end clears the end, so the phase runs again. For example, end 10:00
  // and new start 10:30 give a phase running from 10:30.
  if (phase.endTime && *phase.endTime < time) phase.endTime.reset();
  _calculateTotalDuration();
  co_await _saveAfterChange(Change::Phases);
}

QCoro::Task<> SeanceProvider::updatePhaseEndTime(int index, LocalDateTime time) {
  if (index < 0 || static_cast<size_t>(index) >= _phases.size()) co_return;
  PhaseChronometre& phase = _phases[index];
  // An end before the start is rejected silently, with no change and no save.
  if (phase.startTime && time < *phase.startTime) co_return;
  phase.endTime = time;
  _calculateTotalDuration();
  co_await _saveAfterChange(Change::Phases);
}

void SeanceProvider::_calculateTotalDuration() {
  const LocalDateTime now = Clock::now();
  Micros total{0};
  for (const PhaseChronometre& phase : _phases)
    if (phase.startTime) total += (phase.endTime ? *phase.endTime : now) - *phase.startTime;
  _totalDuration = total;
}

// ---- muscle groups and preset ----

void SeanceProvider::toggleMuscleGroup(const QString& key) {
  const bool* state = _muscleGroupStates.find(key);
  // A key that is not present counts as off, so toggling an unknown key adds it as on.
  _muscleGroupStates.insert(key, !(state && *state));
  // For example, under "shoulders", toggling "abs" keeps "shoulders" but toggling "chest" switches
  // to "custom". Once the selection is "custom", it stays "custom".
  if (_selectedPreset == "custom" || !keepsPreset(key)) {
    _selectedPreset = "custom";
    _isPresetLoadedFromSource = false;
  }
  _muscleGroupStatesLoadedFromDraft = true;
  _notify(Change::MuscleGroups);
  _startSave();
}

void SeanceProvider::updateSelectedPreset(const std::optional<QString>& preset) {
  _selectedPreset = preset;
  _isPresetLoadedFromSource = false;
  // Choosing "custom" keeps the current states exactly as they are and marks them as the user's
  // own.
  if (preset == "custom") {
    _muscleGroupStatesLoadedFromDraft = true;
  } else {
    _muscleGroupStatesLoadedFromDraft = false;
    // Without a catalogue, the existing keys are kept and switched off; with one, the states are
    // rebuilt from the catalogue, so keys it lacks are dropped.
    if (_predefinedExercises.empty()) {
      for (auto& [group, on] : _muscleGroupStates) on = false;
    } else {
      _muscleGroupStates = _allGroupsOff();
    }
    // A null preset leaves every group off.
    if (preset) _switchOnPresetGroups(*preset);
  }
  _notify(Change::MuscleGroups);
  _startSave();
}

// ---- reading ----

bool SeanceProvider::holdsEnteredContent() const {
  // Texts are trimmed first, so a field holding only whitespace does not count as entered content.
  const auto filled = [](const EditableText* field) { return !field->text().trimmed().isEmpty(); };
  return !_exercises.empty() || !_cardioExercises.empty() || filled(_poidsController) ||
         filled(_masseGrasseController) || filled(_notesController) ||
         std::any_of(_phases.begin(), _phases.end(), [](const PhaseChronometre& p) { return p.isStarted(); }) ||
         _hasChosenMuscleGroup();
}

bool SeanceProvider::_hasChosenMuscleGroup() const {
  const auto anyOn = [](const OrderedMap<bool>& states) {
    return std::any_of(states.begin(), states.end(), [](const auto& entry) { return entry.second; });
  };
  // Once states exist, they alone decide, even if every group is off.
  if (!_muscleGroupStates.empty()) return anyOn(_muscleGroupStates);
  // Before a catalogue load, the choice is what that load will apply: the stored states, or else the
  // groups of the preset.
  if (_rawMuscleGroupStatesFromDraft) return anyOn(*_rawMuscleGroupStatesFromDraft);
  // A named preset counts as a choice because the catalogue load will switch its groups on.
  return _selectedPreset && *_selectedPreset != "custom";
}

double SeanceProvider::totalTonnage() const {
  double total = 0.0;
  for (const Exercise& exercise : _exercises) total += exercise.totalTonnage();
  return total;
}

QString SeanceProvider::tonnageValueUnit(double value, const QString& unit) {
  // The value is rounded to one decimal place; for example, 1234.56 with "kg" gives "1234.6 kg".
  return QString::number(value, 'f', 1) + " " + unit;
}

// ---- timers ----

void SeanceProvider::_startTimer() {
  // The ticker fires every second for as long as the engine exists.
  _timer = _timerSource(this, std::chrono::seconds(1), [this] { _tick(); });
}

void SeanceProvider::_tick() {
  const bool anyStarted =
      std::any_of(_phases.begin(), _phases.end(), [](const PhaseChronometre& p) { return p.isStarted(); });
  // When no phase has started, the tick does nothing, so idle ticks emit no signals.
  if (!anyStarted) return;
  _calculateTotalDuration();
  emit timesChanged();
}

void SeanceProvider::_startAutoSave() {
  // Deleting the previous timer first means a repeated call leaves only one auto-save running;
  // deleting a null pointer does nothing.
  delete _autoSaveTimer;
  // Every 300 seconds (five minutes), a detached draft save starts, whether or not anything has
  // changed.
  _autoSaveTimer = _timerSource(this, std::chrono::seconds(300), [this] { _startSave(); });
}
