// The workout engine: the one state holder that owns the workout in progress, its catalogue, its phases
// and its draft, kept in local preferences and in the cloud store after nearly every change.
//
// Every operation notifies first, by what it changed (see the signals), and saves after: to local preferences, then
// to the cloud. Errors of the local preferences store reach the caller of the operation; cloud errors are traced and
// swallowed. Everything runs on the interface's event loop; an operation still waiting for a store when
// the engine goes away stops at its next step.
//
// The workout in progress belongs to the account that made it. The engine loads it once at start and
// again when another account signs in; each operation that judges or replaces it waits for that load
// first. The local draft and the in-progress marker name their account beside them; another account
// neither shows, restores nor copies them, and starting its own workout takes their place.
#pragma once

#include "app_localizations.h"
#include "cardio_model.h"
#include "draft_write_queue.h"
#include "exercise_model.h"
#include "holder_scope.h"
#include "seance_provider_phase.h"
#include "waiting_coroutines.h"

#include <corvane/date_time.h>
#include <corvane/value.h>

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <qcorotask.h>

class QTimer;

// Starts a periodic timer, child of `owner`, calling `fire` every `interval`: Qt timers in the program; a
// test's source fires them as it moves the clock, so that the five-minute auto-save takes no five minutes.
using TimerSource =
    std::function<QTimer*(QObject* owner, std::chrono::milliseconds interval, std::function<void()> fire)>;

// A small map that keeps insertion order: the catalogue and the muscle-group states list their keys in
// the catalogue file's order.
template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<QString, V>;

  const V* find(const QString& key) const {
    for (const Entry& e : _entries)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  V* find(const QString& key) { return const_cast<V*>(std::as_const(*this).find(key)); }
  bool contains(const QString& key) const { return find(key) != nullptr; }
  // Replaces the value in place when the key is present, appends otherwise.
  void insert(const QString& key, V value) {
    if (V* v = find(key))
      *v = std::move(value);
    else
      _entries.emplace_back(key, std::move(value));
  }
  QStringList keys() const {
    QStringList k;
    for (const Entry& e : _entries) k << e.first;
    return k;
  }
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void clear() { _entries.clear(); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  auto begin() { return _entries.begin(); }
  auto end() { return _entries.end(); }
  friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

 private:
  std::vector<Entry> _entries;
};

// An editable text owned by the engine and bound to a field of the workout screen. Typing changes only
// the text: nothing is notified or saved until the next engine operation.
class EditableText : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

 public:
  using QObject::QObject;
  const QString& text() const { return _text; }
  void setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    emit textChanged();
  }
  void clear() { setText(QString()); }

 signals:
  void textChanged();

 private:
  QString _text;
};

class SeanceProvider : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  HOLDER_SINGLETON_FACTORY(SeanceProvider)
  Q_PROPERTY(EditableText* poidsController READ poidsController CONSTANT)
  Q_PROPERTY(EditableText* masseGrasseController READ masseGrasseController CONSTANT)
  Q_PROPERTY(EditableText* notesController READ notesController CONSTANT)

 public:
  ~SeanceProvider() override;  // dispose: both timers stop, the editable texts go

  // What an operation changed: each kind has its signal, so that a screen hears only what it shows.
  enum class Change {
    Exercises = 1 << 0,
    CardioExercises = 1 << 1,
    Phases = 1 << 2,
    MuscleGroups = 1 << 3,
    Catalogue = 1 << 4,
    SeanceDate = 1 << 5,
  };
  Q_DECLARE_FLAGS(Changes, Change)
  // A workout that replaced the one held: everything in it but the catalogue.
  static constexpr Changes kWholeWorkout{Change::Exercises, Change::CardioExercises, Change::Phases,
                                         Change::MuscleGroups, Change::SeanceDate};

  // ---- state (screens read it; they change it only through the operations below) ----
  bool isAddingExercise() const { return _isAddingExercise; }
  const std::optional<QString>& seanceId() const { return _seanceId; }
  corvane::LocalDateTime seanceDate() const { return _seanceDate; }
  const OrderedMap<QStringList>& predefinedExercises() const { return _predefinedExercises; }
  const QStringList& predefinedCardioExercises() const { return _predefinedCardioExercises; }
  EditableText* poidsController() const { return _poidsController; }
  EditableText* masseGrasseController() const { return _masseGrasseController; }
  EditableText* notesController() const { return _notesController; }
  const std::vector<Exercise>& exercises() const { return _exercises; }
  const std::vector<CardioExercise>& cardioExercises() const { return _cardioExercises; }
  const OrderedMap<bool>& muscleGroupStates() const { return _muscleGroupStates; }
  const std::optional<QString>& selectedPreset() const { return _selectedPreset; }
  int currentStep() const { return _currentStep; }
  const std::vector<PhaseChronometre>& phases() const { return _phases; }
  corvane::Micros totalDuration() const { return _totalDuration; }

  // ---- loading and the account ----
  // Completes once the engine holds the signed-in account's workout: after the start-up load, and after
  // the load that follows a change of account. Nothing that judges the workout may run before.
  QCoro::Task<> whenLoaded();
  // The workout in progress holds something the user entered: an exercise, a cardio entry, a body weight,
  // body fat or notes, a started phase, a chosen muscle group. Meaningful once whenLoaded() has completed.
  bool holdsEnteredContent() const;
  // After the load: a workout is in progress and holds something entered, so replacing it asks first.
  QCoro::Task<bool> isSeanceInProgressWithContent();
  // The account `uid` is gone: its local draft and marker are removed, and a workout of its in the engine
  // is emptied, so that nothing of it is shown or saved again.
  QCoro::Task<> forgetAccount(QString uid);

  // ---- catalogue ----
  // Loads both catalogues of the language ("fr", "es", anything else English; English again after an
  // error) and rebuilds the muscle-group states. Never fails; notifies the catalogue and the groups at the end.
  QCoro::Task<> loadExercises(QString language = AppLocalizations::language());

  // ---- vocabulary (language: "fr", "es", anything else English) ----
  QStringList getMuscleGroupsForPreset(const QString& preset) const;
  Q_INVOKABLE QString getLocalizedMuscleGroupName(const QString& key,
                                                  const QString& language = AppLocalizations::language()) const;
  Q_INVOKABLE QString getLocalizedPresetName(const QString& preset,
                                             const QString& language = AppLocalizations::language()) const;
  Q_INVOKABLE QString getLocalizedPresetDescription(const QString& preset,
                                                    const QString& language = AppLocalizations::language()) const;
  Q_INVOKABLE QString getLocalizedPhaseName(const QString& phase,
                                            const QString& language = AppLocalizations::language()) const;
  // The ten presets in the order offered, key to name.
  OrderedMap<QString> getAvailablePresets(const QString& language = AppLocalizations::language()) const;

  // ---- editing: each notifies, then saves the draft (the awaited save's local errors reach the caller) ----
  QCoro::Task<> addExercise(Exercise exercise);
  // The index must be that of an existing exercise: std::out_of_range otherwise, nothing changed.
  QCoro::Task<> updateExercise(int index, Exercise exercise);
  QCoro::Task<> removeExercise(int index);
  QCoro::Task<> addCardioExercise(CardioExercise cardio);
  // An index outside the list does nothing at all.
  QCoro::Task<> updateCardioExercise(int index, CardioExercise cardio);
  QCoro::Task<> removeCardioExercise(int index);
  // The exercise form's open flag: no screen shows it, so none is notified.
  void startAddingExercise();
  void finishAddingExercise();
  void resetAddingExerciseStatus();
  QCoro::Task<> updateSeanceDate(corvane::LocalDateTime date);

  // ---- phases (0 warm-up, 1 training, 2 cardio; std::out_of_range for another index) ----
  QCoro::Task<> startPhase(int index);  // ends any other running phase first
  QCoro::Task<> stopPhase(int index);   // only a running phase
  QCoro::Task<> resetPhase(int index);
  QCoro::Task<> updatePhaseStartTime(int index, corvane::LocalDateTime time);
  QCoro::Task<> updatePhaseEndTime(int index, corvane::LocalDateTime time);
  // Ends every running phase at the current time (read for each one), in place: no notification, no new
  // total duration, no save. Gives whether any phase was ended.
  bool endRunningPhasesInPlace();

  // ---- muscle groups and preset: notify and start the save without waiting ----
  void toggleMuscleGroup(const QString& key);
  void updateSelectedPreset(const std::optional<QString>& preset);

  // ---- reading ----
  double totalTonnage() const;
  // "1250.5 kg": one decimal, rounded.
  static QString tonnageValueUnit(double value, const QString& unit);

  // ---- draft and in-progress marker ----
  QCoro::Task<> saveDraftToAllStorages();
  // Whether a stored draft was restored (the whole workout is notified then); the cloud one wins over the local
  // one. Waits for the load first.
  QCoro::Task<bool> loadDraftFromAnySource();
  QCoro::Task<> clearDraftFromAllStorages();
  // Removes the local draft only (the saved workout has replaced it).
  void clearLocalDraft();
  QCoro::Task<> setSeanceInProgress(bool inProgress);
  // A marker older than 24 hours is cleared, with both drafts.
  QCoro::Task<bool> isSeanceInProgress();
  // A fresh, empty workout with a new identifier, in progress at once, saved as an empty draft.
  QCoro::Task<> resetSeance(QString language = AppLocalizations::language());
  // Loads the saved workout users/{uid}/seances/{id} for editing.
  QCoro::Task<bool> loadSeanceFromFirestore(QString documentId);

  // The draft map in its cloud form (timestamps) or its local form (ISO texts), "savedAt" now.
  corvane::ValueMap draftMap(bool cloudForm) const;

 signals:
  void exercisesChanged();        // the strength exercises and their sets
  void cardioExercisesChanged();  // the cardio entries
  void phasesChanged();           // a phase started, ended, reset or retimed; the total duration with it
  void muscleGroupsChanged();     // the groups' states and the preset
  void catalogueChanged();        // the exercises offered per group and the cardio names, in the language loaded
  void seanceDateChanged();
  // The running phases' times and the total duration, once a second while a phase has a start: only what
  // shows a time listens.
  void timesChanged();

 private:
  friend struct SeanceProviderTestAccess;
  // Only the scope creates the engine: with a public default constructor the QML engine would build a
  // second instance of its own instead of asking the factory.
  SeanceProvider();

  QCoro::Task<> _start();  // the initial load, then the timers when it succeeded
  QCoro::Task<> _initSeanceState();
  QCoro::Task<> _followAccount();  // another account signed in: its workout replaces the one shown
  void _finishLoad();
  void _clearWorkoutInMemory();
  bool _hasChosenMuscleGroup() const;
  // Whether the stored draft and marker are this engine's account's (or nobody's yet).
  bool _storedWorkoutIsOurs() const;
  // Before a local draft write: false when the stored workout is another account's, which stays as it is.
  bool _stampStoredWorkout();
  // Before the marker is set: the stored workout becomes this account's; another account's goes.
  void _takeStoredWorkout();
  // The signed-in account, when the workout in the engine is its own: the one whose cloud draft is written.
  std::optional<QString> _cloudUid() const;
  QCoro::Task<bool> _loadDraftFromAnySource();
  QCoro::Task<> _loadDefaultExercises();
  // Steps 3 to 8 of a catalogue load from the given files; throws on a missing or malformed file.
  void _applyCatalogue(const QString& exercisesFile, const QString& cardioFile, const QString& where);
  void _rebuildMuscleGroupStates(const QString& where);
  OrderedMap<bool> _allGroupsOff() const;
  void _switchOnPresetGroups(const QString& preset);
  void _traceCatalogueStart() const;
  void _traceCatalogueEnd() const;

  void _notify(Changes changes);
  QCoro::Task<> _saveAfterChange(Changes changes);  // notify, then wait for the save
  void _startSave();                                // starts the save without waiting; its errors are logged
  void _startTimer();
  void _startAutoSave();
  void _tick();
  void _calculateTotalDuration();
  PhaseChronometre& _phase(int index);

  struct DraftLists;  // what both forms of the draft share
  DraftLists _draftLists() const;
  corvane::ValueMap _draftMap(bool cloudForm, const DraftLists& lists) const;
  QCoro::Task<> _saveDraftToSharedPreferences(corvane::ValueMap draft);
  QCoro::Task<> _saveDraftToFirestore(DraftLists lists);
  QCoro::Task<bool> _loadDraftFromFirestore();
  bool _loadDraftFromSharedPreferences();
  bool _deserializeSeanceData(const corvane::Value& data, bool isFirestore);
  void _readPreset(const corvane::ValueMap& map, bool isFirestore);
  void _readMuscleGroups(const corvane::ValueMap& map, bool isFirestore);
  void _readPhases(const corvane::ValueMap& map, bool isFirestore);
  void _resetReadState();
  void _reinitializePhases();
  void _checkAndUpdateSeanceDateIfExpired();

  bool _isAddingExercise = false;
  std::optional<QString> _seanceId;
  corvane::LocalDateTime _seanceDate;
  bool _muscleGroupStatesLoadedFromDraft = false;
  OrderedMap<QStringList> _predefinedExercises;
  QStringList _predefinedCardioExercises;
  EditableText* _poidsController;
  EditableText* _masseGrasseController;
  EditableText* _notesController;
  std::vector<Exercise> _exercises;
  std::vector<CardioExercise> _cardioExercises;
  OrderedMap<bool> _muscleGroupStates;
  std::optional<QString> _selectedPreset;
  bool _isPresetLoadedFromSource = false;
  std::optional<OrderedMap<bool>> _rawMuscleGroupStatesFromDraft;
  int _currentStep = 0;
  std::vector<PhaseChronometre> _phases;
  corvane::Micros _totalDuration{0};
  QTimer* _timer = nullptr;
  QTimer* _autoSaveTimer = nullptr;
  static TimerSource _timerSource;
  std::optional<QString> _ownerUid;  // the account whose workout the engine holds; none: nobody's
  bool _loaded = false;              // the account's load has ended, with or without error
  WaitingCoroutines _waitingForLoad;
  std::shared_ptr<DraftWriteQueue> _cloudDrafts;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SeanceProvider::Changes)
