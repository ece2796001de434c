// The workout draft in both stores, the reader of stored workouts, the date-expiry rule, the in-progress
// marker, the reset to a fresh workout and the loading of a saved workout for editing.
#include "seance_provider.h"

#include "app_logging.h"
#include "seance_document.h"
#include "seance_provider_trace.h"

#include <corvane/auth_client.h>
#include <corvane/document_store.h>
#include <corvane/owner_only.h>
#include <corvane/preferences.h>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>

#include <qcorofuture.h>

#include <chrono>
#include <typeinfo>

using corvane::Clock;
using corvane::LocalDateTime;
using corvane::Micros;
using corvane::Preferences;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using seance_trace::flag;
using seance_trace::orNull;
using seance_trace::trace;

namespace {

// Keys of the local preferences: the draft as one JSON text, the marker flag, the identifier of
// the workout marked in progress, and the marker's time in milliseconds since the epoch, which
// isSeanceInProgress measures against kMarkerLifetime.
constexpr auto kDraftKey = "draft_seance";
constexpr auto kInProgressKey = "seance_in_progress";
constexpr auto kSeanceIdKey = "current_seance_id";
constexpr auto kTimestampKey = "seance_timestamp";
// The account whose workout the local draft and the marker hold; absent: nobody's, or kept before the
// owner was written, and taken by the next account that loads it.
constexpr auto kOwnerKey = "seance_owner_uid";
// Compared with <= in isSeanceInProgress: a marker set exactly 24 hours ago still counts, while
// one set 24 hours and one second ago is cleared together with both drafts.
constexpr Micros kMarkerLifetime = std::chrono::hours(24);

// Used only to build trace messages.
const char* typeName(const Value& v) { return Value::typeName(v.type()); }

// Asks the auth client again on each call, so a sign-in or sign-out between two steps of an
// operation is seen at the next call.
std::optional<QString> signedInUid() {
  const auto& user = corvane::AuthClient::instance().currentUser();
  return user ? std::optional<QString>(user->uid) : std::nullopt;
}

// The local draft and the in-progress marker.
void removeStoredWorkout(Preferences& preferences) {
  // The owner key is not among these: each caller decides on its own whether the owner goes too,
  // as forgetAccount and _takeStoredWorkout do.
  for (const char* key : {kDraftKey, kInProgressKey, kSeanceIdKey, kTimestampKey}) preferences.remove(key);
}

// Each account has one cloud draft, overwritten by every save; for uid "abc" it is
// users/abc/drafts/current_draft.
QString cloudDraftPath(const QString& uid) { return "users/" + uid + "/drafts/current_draft"; }

// The reader accepts the same forms back: a timestamp for the cloud date, an ISO text for the
// local one.
Value timeValue(LocalDateTime t, bool cloudForm) { return cloudForm ? Value(t.toTimestamp()) : Value(t.toIso8601()); }

// A local draft that the reader refused is kept beside the preferences before anything can overwrite it,
// so that the user's data can still be recovered by hand.
void keepRejectedDraftAside(const QString& text) {
  // The rejected text goes into the folder that holds the preferences file.
  const QDir folder = QFileInfo(Preferences::instance().filePath()).dir();
  // The name carries the time down to milliseconds, so a second rejection a moment later does not
  // overwrite the first copy.
  const QString path =
      folder.filePath("draft_seance.rejected-" + Clock::now().toQDateTime().toString("yyyyMMdd-HHmmss-zzz") + ".json");
  // QSaveFile writes to a temporary file and only replaces the target on commit, so a write that
  // fails leaves no half-written copy behind.
  QSaveFile file(path);
  const bool opened = file.open(QIODevice::WriteOnly);
  // The owner-only permissions are set before any draft data is written.
  if (opened) file.setPermissions(corvane::kOwnerOnlyFile);
  // Opening, writing and committing must all succeed; a failure is only logged, so the caller's
  // read carries on either way.
  if (opened && file.write(text.toUtf8()) >= 0 && file.commit())
    trace("[SeanceProvider] Rejected local draft kept in " + path);
  else
    qCWarning(lcSeance).noquote() << "[SeanceProvider] Could not keep the rejected local draft aside in" << path << ":"
                                  << file.errorString();
}

}  // namespace

// ---- the account's load ----

QCoro::Task<> SeanceProvider::whenLoaded() {
  // The QPointer ends the loop when the engine is destroyed while waiting; without it the loop
  // would read _loaded from a freed object.
  QPointer<SeanceProvider> self(this);
  // A loop: a load that ends may be followed at once by the next account's.
  while (self && !_loaded) co_await _waitingForLoad.wait();
}

// isSeanceInProgress already waits for the load, so holdsEnteredContent judges the workout of the
// signed-in account.
QCoro::Task<bool> SeanceProvider::isSeanceInProgressWithContent() {
  QPointer<SeanceProvider> self(this);
  const bool inProgress = co_await isSeanceInProgress();
  // self is tested first, so holdsEnteredContent is never called on a destroyed engine.
  co_return self&& inProgress&& holdsEnteredContent();
}

QCoro::Task<> SeanceProvider::_followAccount() {
  QPointer<SeanceProvider> self(this);
  // Lets a load already under way finish first, so two account changes never load at the same
  // time.
  co_await whenLoaded();
  if (!self) co_return;
  const std::optional<QString> uid = signedInUid();
  // Signed out, the workout stays in memory for its account (nothing shows it); the same account again
  // finds it as it was.
  if (!uid || uid == _ownerUid) co_return;
  // From here on, every whenLoaded caller waits for the new account's load instead of judging the
  // old account's workout.
  _loaded = false;
  // Set before the load, so that _cloudUid and _storedWorkoutIsOurs answer for the new account
  // while _initSeanceState reads its drafts.
  _ownerUid = uid;
  // The previous account's workout is emptied and announced before the load, so no screen shows it
  // while the new one is read.
  _clearWorkoutInMemory();
  _notify(kWholeWorkout);
  // A failed load is only logged: the code below still runs _finishLoad, otherwise every
  // whenLoaded waiter would wait forever.
  try {
    co_await _initSeanceState();
  } catch (const std::exception& e) {
    qCCritical(lcSeance).noquote() << "[SeanceProvider] Loading the workout of the account failed:" << e.what();
  }
  if (!self) co_return;
  // A second notification carries what the load restored.
  _notify(kWholeWorkout);
  _finishLoad();
}

void SeanceProvider::_finishLoad() {
  // Set before waking the waiters, so the loop in whenLoaded sees the load as done and returns.
  _loaded = true;
  _waitingForLoad.resumeAll();
}

QCoro::Task<> SeanceProvider::forgetAccount(QString uid) {
  QPointer<SeanceProvider> self(this);
  co_await whenLoaded();
  if (!self) co_return;
  Preferences& preferences = Preferences::instance();
  // Stored data is removed only when the owner key names this uid; a draft with no owner key is
  // kept for the next account to load.
  if (preferences.getString(kOwnerKey) == uid) {
    removeStoredWorkout(preferences);
    preferences.remove(kOwnerKey);
  }
  // The memory is emptied only when the engine holds this account's workout; another account's
  // workout is left alone.
  if (_ownerUid != uid) co_return;
  _ownerUid.reset();
  _clearWorkoutInMemory();
  // A fresh identifier, so that the emptied workout no longer carries the forgotten workout's id;
  // with no owner left, the workout is now nobody's.
  _seanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  _notify(kWholeWorkout);
}

// Keeps the catalogue, _seanceId and the number of phases, and clears only the phase times. It
// neither notifies nor saves: each caller does so itself.
void SeanceProvider::_clearWorkoutInMemory() {
  _isAddingExercise = false;
  _seanceDate = Clock::now();
  _poidsController->clear();
  _masseGrasseController->clear();
  _notesController->clear();
  _selectedPreset.reset();
  _isPresetLoadedFromSource = false;
  _rawMuscleGroupStatesFromDraft.reset();
  _muscleGroupStatesLoadedFromDraft = false;
  // Built from the catalogue's keys, so the groups keep the catalogue's order and all of them
  // start off.
  _muscleGroupStates = _allGroupsOff();
  _exercises.clear();
  _cardioExercises.clear();
  _currentStep = 0;
  for (PhaseChronometre& phase : _phases) {
    phase.startTime.reset();
    phase.endTime.reset();
  }
  _totalDuration = Micros::zero();
}

// An absent or empty owner counts as ours. Otherwise the owner must equal _ownerUid: with stored
// "a" and no owner in the engine, "a" is compared with an empty text, so the data is not ours.
bool SeanceProvider::_storedWorkoutIsOurs() const {
  const QString stored = Preferences::instance().getString(kOwnerKey).value_or(QString());
  return stored.isEmpty() || stored == _ownerUid.value_or(QString());
}

// Writes the owner key only when none exists yet, and never overwrites one that is present.
bool SeanceProvider::_stampStoredWorkout() {
  if (!_storedWorkoutIsOurs()) {
    trace("[SeanceProvider] The local draft belongs to another account; it is not written.");
    return false;
  }
  Preferences& preferences = Preferences::instance();
  // An engine with no owner stamps nothing, so the draft stays nobody's and the next account that
  // loads it takes it.
  if (_ownerUid && !preferences.containsKey(kOwnerKey)) preferences.setString(kOwnerKey, *_ownerUid);
  return true;
}

// Unlike _stampStoredWorkout, this always rewrites the owner key, and removes it when the engine
// has no owner.
void SeanceProvider::_takeStoredWorkout() {
  Preferences& preferences = Preferences::instance();
  if (!_storedWorkoutIsOurs()) {
    // Its account still has its cloud draft; the local copy is not this account's to keep.
    removeStoredWorkout(preferences);
  }
  if (_ownerUid)
    preferences.setString(kOwnerKey, *_ownerUid);
  else
    preferences.remove(kOwnerKey);
}

// Gives nothing when nobody is signed in, or when the signed-in account is not yet the owner, for
// example between a sign-in and _followAccount setting _ownerUid.
std::optional<QString> SeanceProvider::_cloudUid() const {
  const std::optional<QString> uid = signedInUid();
  return uid == _ownerUid ? uid : std::nullopt;
}

// ---- the draft map ----

// The values both forms hold alike (the exercises are most of a draft), built once for a save to both
// stores; the values are shared, not copied, by the maps made of them.
struct SeanceProvider::DraftLists {
  // Kept as Values, so the local map and the cloud map hold the same values.
  Value muscleGroupStates, exercises, cardioExercises;
  // Read once, so both stores get the same saved time.
  LocalDateTime savedAt;
};

SeanceProvider::DraftLists SeanceProvider::_draftLists() const {
  ValueMap states;
  for (const auto& [group, on] : _muscleGroupStates) states.insert(group, on);
  ValueList exercises;
  exercises.reserve(_exercises.size());
  for (const Exercise& exercise : _exercises) exercises.emplace_back(exercise.toMap());
  ValueList cardio;
  for (const CardioExercise& entry : _cardioExercises) cardio.emplace_back(entry.toMap());
  // The clock is read here, so savedAt is when the lists were built, not when the write finished.
  return {std::move(states), std::move(exercises), std::move(cardio), Clock::now()};
}

ValueMap SeanceProvider::_draftMap(bool cloudForm, const DraftLists& lists) const {
  ValueList phases;
  // The phases differ between the two forms, so they are rebuilt for each map and not shared
  // through DraftLists.
  for (const PhaseChronometre& phase : _phases) phases.emplace_back(cloudForm ? phase.toFirestoreMap() : phase.toMap());
  // With no identifier or no preset, the map holds a null Value under that key.
  return ValueMap{
      {"seanceId", _seanceId ? Value(*_seanceId) : Value()},
      {"seanceDate", timeValue(_seanceDate, cloudForm)},
      {"selectedPreset", _selectedPreset ? Value(*_selectedPreset) : Value()},
      {"muscleGroupStates", lists.muscleGroupStates},
      {"currentStep", _currentStep},
      {"phases", std::move(phases)},
      {"totalDuration",
       static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(_totalDuration).count())},
      {"poids", _poidsController->text()},
      {"masseGrasse", _masseGrasseController->text()},
      {"notes", _notesController->text()},
      {"exercises", lists.exercises},
      {"cardioExercises", lists.cardioExercises},
      {"savedAt", timeValue(lists.savedAt, cloudForm)},
  };
}

ValueMap SeanceProvider::draftMap(bool cloudForm) const { return _draftMap(cloudForm, _draftLists()); }

// ---- saving ----

QCoro::Task<> SeanceProvider::saveDraftToAllStorages() {
  // Before the load, the engine's state is not yet the stored workout: saving it would replace that.
  QPointer<SeanceProvider> self(this);
  co_await whenLoaded();
  if (!self) co_return;
  // The two durable writes go on at once: the local file on the preferences' writer thread (the getters
  // have the new draft at once) while the cloud store commits on its own. The save ends when both have; a
  // local failure reaches the caller then.
  const DraftLists lists = _draftLists();
  QCoro::Task<> local = _saveDraftToSharedPreferences(_draftMap(false, lists));
  co_await _saveDraftToFirestore(lists);
  // Waited on last, so an error of the local store reaches the caller only after the cloud write
  // has finished.
  co_await std::move(local);
}

QCoro::Task<> SeanceProvider::_saveDraftToSharedPreferences(ValueMap draft) {
  // Nothing is written over another account's local draft; the coroutine ends without error.
  if (!_stampStoredWorkout()) co_return;
  // In a file of its own: a save encodes and writes only the draft, not every other preference.
  const QFuture<void> written = Preferences::instance().setStringInBackground(
      kDraftKey, QString::fromUtf8(corvane::toJson(draft)), corvane::Placement::OwnFile);
  // Resumes once the background write has finished; a failed write surfaces here and from here
  // reaches the caller of the save.
  co_await written;
  trace("Draft saved to SharedPreferences.");
}

QCoro::Task<> SeanceProvider::_saveDraftToFirestore(DraftLists lists) {
  // Nobody signed in: only a trace, and the local write alone stands.
  if (!signedInUid()) {
    trace("User not logged in. Cannot save draft to Firestore.");
    co_return;
  }
  const std::optional<QString> uid = _cloudUid();
  if (!uid) co_return;  // the workout is another account's, whose load is on its way
  // Named operands: GCC 12 mishandles temporaries that live across a co_await.
  const DraftWrite write{cloudDraftPath(*uid), _draftMap(true, lists)};
  // The write goes through the engine's shared DraftWriteQueue and is not sent to the store
  // directly.
  QCoro::Task<> written = _cloudDrafts->submit(write);
  co_await std::move(written);
}

// Only the draft text goes; the marker keys and the owner stay. Another account's draft is left as
// it is.
void SeanceProvider::clearLocalDraft() {
  if (_storedWorkoutIsOurs()) Preferences::instance().remove(kDraftKey);
}

QCoro::Task<> SeanceProvider::clearDraftFromAllStorages() {
  clearLocalDraft();
  const std::optional<QString> uid = _cloudUid();
  // Signed out, or signed in as another account: that account's cloud draft is not touched.
  if (!uid) co_return;
  // A DraftWrite for the draft's path with no map.
  const DraftWrite removal{cloudDraftPath(*uid), std::nullopt};
  QCoro::Task<> removed = _cloudDrafts->submit(removal);
  co_await std::move(removed);
}

// ---- loading ----

QCoro::Task<bool> SeanceProvider::loadDraftFromAnySource() {
  QPointer<SeanceProvider> self(this);
  co_await whenLoaded();
  if (!self) co_return false;
  const bool restored = co_await _loadDraftFromAnySource();
  // The whole workout is announced only when a draft was restored; a refused read announces
  // nothing.
  if (restored && self) _notify(kWholeWorkout);
  co_return restored;
}

QCoro::Task<bool> SeanceProvider::_loadDraftFromAnySource() {
  // The answer is named: GCC 12 resumes a garbled frame after a co_await inside an if condition.
  QPointer<SeanceProvider> self(this);
  // The cloud is asked first, so a cloud draft wins over the local one.
  const bool fromCloud = co_await _loadDraftFromFirestore();
  if (!self) co_return false;
  if (fromCloud) {
    trace("Draft loaded from Firestore.");
    // A restored date older than 24 hours becomes today before the draft is copied.
    _checkAndUpdateSeanceDateIfExpired();
    // The cloud draft is copied into the local store, with a new savedAt, so the two stores agree.
    QCoro::Task<> written = _saveDraftToSharedPreferences(draftMap(false));  // no temporary across the wait
    co_await std::move(written);
    co_return true;
  }
  // The local store is read only when the cloud gave nothing: signed out, another account, no
  // document, an empty one, a refused one, or an error.
  if (!_loadDraftFromSharedPreferences()) {
    trace("No draft found in any source.");
    co_return false;
  }
  trace("Draft loaded from SharedPreferences.");
  _checkAndUpdateSeanceDateIfExpired();
  // The local draft is copied up to the cloud, when the owner is signed in.
  QCoro::Task<> written = _saveDraftToFirestore(_draftLists());
  co_await std::move(written);
  co_return true;
}

QCoro::Task<bool> SeanceProvider::_loadDraftFromFirestore() {
  const std::optional<QString> uid = _cloudUid();
  // The cloud is not read unless the signed-in account owns the engine's workout.
  if (!uid) co_return false;
  QPointer<SeanceProvider> self(this);
  try {
    const corvane::DocumentReference draft = corvane::DocumentStore::instance().doc(cloudDraftPath(*uid));
    const corvane::DocumentSnapshot snapshot = co_await draft.get();
    if (!self) co_return false;
    // A document with no fields counts as no draft.
    if (!snapshot.exists || snapshot.data.empty()) co_return false;
    trace("Loading draft from Firestore...");
    // True only when the reader accepted the data.
    co_return _deserializeSeanceData(Value(snapshot.data), true);
  } catch (const std::exception& e) {
    trace(QStringLiteral("Error loading draft from Firestore: ") + e.what());
  }
  co_return false;
}

bool SeanceProvider::_loadDraftFromSharedPreferences() {
  // Another account's local draft is never read.
  if (!_storedWorkoutIsOurs()) return false;
  const std::optional<QString> text = Preferences::instance().getString(kDraftKey);
  if (!text) return false;
  trace("Loading draft from SharedPreferences...");
  bool accepted = false;
  // The reader may throw; the text is kept aside before the exception goes on, because the next
  // save would overwrite kDraftKey.
  try {
    accepted = _deserializeSeanceData(Value(*text), false);
  } catch (...) {
    keepRejectedDraftAside(*text);
    throw;
  }
  // A refused draft is kept aside for the same reason.
  if (!accepted) keepRejectedDraftAside(*text);
  return accepted;
}

// ---- the reader ----

void SeanceProvider::_resetReadState() {
  // Clears only the preset and the raw group states; the exercises, texts, phases and date keep
  // what they held.
  _selectedPreset.reset();
  _isPresetLoadedFromSource = false;
  _rawMuscleGroupStatesFromDraft.reset();
}

// Cloud data must be a map and local data a JSON text of a map. A refusal clears only the preset
// fields and gives false. An accepted map replaces every field, and a missing key leaves an empty
// value or a default.
bool SeanceProvider::_deserializeSeanceData(const Value& data, bool isFirestore) {
  ValueMap map;
  // The expected type depends on the source: a map for the cloud, a string for the local store.
  if (isFirestore ? !data.isMap() : !data.isString()) {
    trace(QStringLiteral("[SeanceProvider/_deserializeSeanceData] Invalid data type: ") + typeName(data) +
          ". Cannot deserialize.");
    _resetReadState();
    return false;
  }
  if (isFirestore) {
    map = data.toMap();
  } else {
    const QString& text = data.toString();
    QString error;
    try {
      const Value decoded = corvane::fromJson(text.toUtf8());
      if (decoded.isMap())
        map = decoded.toMap();
      else
        error = QStringLiteral("the decoded value is a %1, not a map").arg(typeName(decoded));
    } catch (const corvane::JsonError& e) {
      error = e.message();
    }
    // A decode that succeeded leaves error a null QString; each failure above sets it to a
    // non-empty message.
    if (!error.isNull()) {
      trace("[SeanceProvider/_deserializeSeanceData] Error decoding JSON from SharedPreferences: " + error +
            ". Data: " + text);
      _resetReadState();
      return false;
    }
  }

  trace(QStringLiteral("[SeanceProvider/_deserializeSeanceData] Raw seanceData from ") +
        (isFirestore ? "Firestore" : "SharedPreferences") + ": " + Value(map).toDisplayString());
  // Only traced: the "type" key is not read here, but _readPreset reads it for the cloud form.
  if (const Value* type = map.find("type")) {
    trace("[SeanceProvider/_deserializeSeanceData] DIAGNOSTIC: seanceData['type'] VALUE: " + type->toDisplayString());
    trace(QStringLiteral("[SeanceProvider/_deserializeSeanceData] DIAGNOSTIC: seanceData['type'] RUNTIME_TYPE: ") +
          typeName(*type));
  } else {
    trace("[SeanceProvider/_deserializeSeanceData] DIAGNOSTIC: seanceData does NOT contain key 'type'.");
  }

  // The preset and groups are read first; they only fill _selectedPreset and
  // _rawMuscleGroupStatesFromDraft, not _muscleGroupStates.
  _readPreset(map, isFirestore);
  _readMuscleGroups(map, isFirestore);

  // A missing or null key gives an empty text; any other type gives its display text, so a number
  // is shown as text.
  auto text = [&map](const char* key) {
    const Value& v = map.value(key);
    return v.isNull() ? QString() : v.toDisplayString();
  };
  _poidsController->setText(text("poids"));
  _masseGrasseController->setText(text("masseGrasse"));
  _notesController->setText(text("notes"));

  // A missing key, or one that is not a list, gives an empty list. The lists are built aside and
  // assigned only once they are complete.
  std::vector<Exercise> exercises;
  if (const Value& list = map.value("exercises"); list.isList())
    for (const Value& entry : list.toList()) exercises.push_back(Exercise::fromMap(entry.toMap()));
  _exercises = std::move(exercises);
  std::vector<CardioExercise> cardio;
  if (const Value& list = map.value("cardioExercises"); list.isList())
    for (const Value& entry : list.toList()) cardio.push_back(CardioExercise::fromMap(entry.toMap()));
  _cardioExercises = std::move(cardio);

  _readPhases(map, isFirestore);

  // Cloud: "date" first, then "seanceDate", and only a timestamp is used. Local: a "seanceDate"
  // text that parses. Anything else gives the current time.
  std::optional<LocalDateTime> date;
  if (isFirestore) {
    const Value* value = &map.value("date");
    if (value->isNull()) value = &map.value("seanceDate");
    if (value->isTimestamp()) date = LocalDateTime::fromTimestamp(value->toTimestamp());
  } else if (const Value& value = map.value("seanceDate"); value.isString()) {
    date = LocalDateTime::tryParse(value.toString());
  }
  _seanceDate = date.value_or(Clock::now());

  const Value& seconds = map.value("totalDuration");
  // Whole seconds: 3600 becomes one hour. A missing key or any type other than an integer gives
  // zero.
  _totalDuration = seconds.isInt() ? Micros(std::chrono::seconds(seconds.toInt())) : Micros::zero();
  return true;
}

void SeanceProvider::_readPreset(const ValueMap& map, bool isFirestore) {
  _selectedPreset.reset();
  _isPresetLoadedFromSource = false;
  // The cloud form names the preset "type" and falls back to "selectedPreset"; the local form has
  // only "selectedPreset".
  QString key = isFirestore ? "type" : "selectedPreset";
  const Value* value = &map.value(key);
  trace("[DESERIALIZE_V15] Attempting to read '" + key + "' for session type. Raw Value: '" + value->toDisplayString() +
        "', RuntimeType: " + typeName(*value));
  // The fallback is used when "type" is null or an empty string, not when it holds another type.
  if (isFirestore && (value->isNull() || (value->isString() && value->toString().isEmpty()))) {
    key = "selectedPreset";
    value = &map.value(key);
    trace("[DESERIALIZE_V15] Primary key 'type' was null or empty for Firestore. Attempting fallback key '" + key +
          "'. Raw Value: '" + value->toDisplayString() + "', RuntimeType: " + typeName(*value));
  }
  // A non-empty string is taken as it is and marks the preset as coming from the source.
  if (value->isString() && !value->toString().isEmpty()) {
    _selectedPreset = value->toString();
    _isPresetLoadedFromSource = true;
    trace("[DESERIALIZE_V15] Using key '" + key + "': _selectedPreset set to '" + *_selectedPreset + "'.");
  } else if (value->isNull()) {
    trace("[DESERIALIZE_V15] Key '" + key +
          "' (and potential fallbacks) did not yield a value. _selectedPreset remains null.");
  } else {
    // Any other non-null type is taken through its display text, when that text is not empty.
    const QString converted = value->toDisplayString();
    if (!converted.isEmpty()) {
      _selectedPreset = converted;
      _isPresetLoadedFromSource = true;
      trace("[DESERIALIZE_V15] Using key '" + key + "': Converted (Original Type: " + typeName(*value) +
            ") to String: '" + converted + "'.");
    } else {
      trace("[DESERIALIZE_V15] Using key '" + key + "': (Original Type: " + typeName(*value) +
            ") converted to an empty string. _selectedPreset remains null.");
    }
  }
  trace("[DESERIALIZE_V15] Final assignment for session type: _selectedPreset='" + orNull(_selectedPreset) +
        "', _isPresetLoadedFromSource=" + flag(_isPresetLoadedFromSource));
}

void SeanceProvider::_readMuscleGroups(const ValueMap& map, bool isFirestore) {
  _rawMuscleGroupStatesFromDraft.reset();
  // The cloud form names the groups "muscleGroups" and falls back to "muscleGroupStates" when that
  // key is null or an empty map.
  QString key = isFirestore ? "muscleGroups" : "muscleGroupStates";
  const Value* value = &map.value(key);
  trace("[DESERIALIZE_V15] Attempting to read '" + key + "' for muscle groups. Raw Value: '" +
        value->toDisplayString() + "', RuntimeType: " + typeName(*value));
  if (isFirestore && (value->isNull() || (value->isMap() && value->toMap().empty()))) {
    key = "muscleGroupStates";
    value = &map.value(key);
    trace("[DESERIALIZE_V15] Primary key 'muscleGroups' was null or empty for Firestore. Attempting fallback key '" +
          key + "'. Raw Value: '" + value->toDisplayString() + "', RuntimeType: " + typeName(*value));
  }
  if (value->isMap()) {
    OrderedMap<bool> states;
    for (const auto& [group, on] : value->toMap()) {
      // Entries that are not booleans are skipped: {"chest": true, "legs": "yes"} keeps only
      // chest.
      if (on.isBool()) {
        states.insert(group, on.toBool());
      } else {
        trace("[DESERIALIZE_V15] Invalid entry in '" + key + "' map. Key: '" + group + "' (Type: string), Value: '" +
              on.toDisplayString() + "' (Type: " + typeName(on) + "). This entry will be skipped.");
      }
    }
    // A map with no valid entry leaves the field unset, not holding an empty map.
    if (!states.empty()) {
      // This copy is built only to print it in the trace.
      ValueMap content;
      for (const auto& [group, on] : states) content.insert(group, on);
      trace("[DESERIALIZE_V15] Using key '" + key + "': deserialized into _rawMuscleGroupStatesFromDraft. Count: " +
            QString::number(states.size()) + ". Content: " + Value(content).toDisplayString());
      _rawMuscleGroupStatesFromDraft = std::move(states);
    } else {
      trace("[DESERIALIZE_V15] Using key '" + key +
            "': was a Map, but it was empty or all entries were invalid. _rawMuscleGroupStatesFromDraft remains null.");
    }
  } else if (value->isNull()) {
    trace("[DESERIALIZE_V15] Key '" + key +
          "' (and potential fallbacks) did not yield a value. _rawMuscleGroupStatesFromDraft remains null.");
  } else {
    trace("[DESERIALIZE_V15] Using key '" + key + "': data is not a Map. Actual Type: " + typeName(*value) +
          ". _rawMuscleGroupStatesFromDraft remains null.");
  }
  trace("[DESERIALIZE_V15] Final assignment for muscle groups: _rawMuscleGroupStatesFromDraft count: " +
        (_rawMuscleGroupStatesFromDraft ? QString::number(_rawMuscleGroupStatesFromDraft->size()) : "null"));
}

void SeanceProvider::_readPhases(const ValueMap& map, bool isFirestore) {
  const Value& phases = map.value("phases");
  if (!phases.isList()) {
    trace("[SeanceProvider/_deserializeSeanceData] Phases data is not a list or is null. Re-initializing phases.");
    _reinitializePhases();
    return;
  }
  const ValueList& list = phases.toList();
  // The count must match the engine's phases: two stored entries against three phases clear every
  // phase's times instead of reading any.
  if (list.size() != _phases.size()) {
    trace(QStringLiteral("[SeanceProvider/_deserializeSeanceData] Mismatch in phases count. Expected %1, got %2. "
                         "Re-initializing phases.")
              .arg(_phases.size())
              .arg(list.size()));
    _reinitializePhases();
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const ValueMap& entry = list[i].toMap();
    // Each entry replaces the phase at the same index, read in the form of its source.
    _phases[i] = isFirestore ? PhaseChronometre::fromFirestoreMap(entry) : PhaseChronometre::fromMap(entry);
  }
}

void SeanceProvider::_reinitializePhases() {
  // Only the start and end times are cleared; every other field of each phase is kept.
  for (PhaseChronometre& phase : _phases) {
    phase.startTime.reset();
    phase.endTime.reset();
  }
  trace("[SeanceProvider] Phases reinitialized.");
}

void SeanceProvider::_checkAndUpdateSeanceDateIfExpired() {
  const LocalDateTime now = Clock::now();
  // Whole hours, truncated: 24 h 59 min counts as 24 and is kept, while 25 h replaces the date.
  const auto hours = std::chrono::duration_cast<std::chrono::hours>(now - _seanceDate).count();
  if (hours <= 24) return;
  const LocalDateTime old = _seanceDate;
  const QDate today = now.toQDateTime().date();
  // The new date is built from today's local year, month and day alone, with no time of day.
  _seanceDate = *LocalDateTime::fromLocal(today.year(), today.month(), today.day());
  trace("[SeanceProvider] Date trop ancienne (" + old.toStandardString() + "), mise à jour à aujourd’hui.");
  _notify(Change::SeanceDate);
  // The save starts without waiting, and its errors are only logged; the caller's own copy into
  // the other store follows.
  _startSave();
}

// ---- the in-progress marker ----

QCoro::Task<> SeanceProvider::setSeanceInProgress(bool inProgress) {
  Preferences& preferences = Preferences::instance();
  if (inProgress) {
    // Taken first, so the marker is written under this owner and another account's stored draft
    // and marker go.
    _takeStoredWorkout();
    preferences.setBool(kInProgressKey, true);
    // With no identifier, the marker stores an empty text.
    preferences.setString(kSeanceIdKey, _seanceId.value_or(QString()));
    // This is the time isSeanceInProgress measures the 24-hour lifetime from.
    preferences.setInt(kTimestampKey, Clock::now().millisSinceEpoch());
    co_return;
  }
  // Another account's marker is left in place; the drafts below are cleared either way, with their
  // own ownership checks.
  if (_storedWorkoutIsOurs()) {
    preferences.setBool(kInProgressKey, false);
    preferences.remove(kSeanceIdKey);
    preferences.remove(kTimestampKey);
  }
  co_await clearDraftFromAllStorages();
}

QCoro::Task<bool> SeanceProvider::isSeanceInProgress() {
  QPointer<SeanceProvider> self(this);
  co_await whenLoaded();
  if (!self) co_return false;
  const Preferences& preferences = Preferences::instance();
  // Another account's marker stays in place for it.
  if (!_storedWorkoutIsOurs()) co_return false;
  if (!preferences.getBool(kInProgressKey).value_or(false)) co_return false;
  // A marker with no time counts as not in progress, and it is not cleared.
  const qint64 millis = preferences.getInt(kTimestampKey).value_or(0);
  if (millis == 0) co_return false;
  if (Clock::now() - LocalDateTime::fromMillisSinceEpoch(millis) <= kMarkerLifetime) co_return true;
  // An expired marker is cleared along with both drafts, and the answer is false.
  co_await setSeanceInProgress(false);
  co_return false;
}

// ---- reset and editing a saved workout ----

QCoro::Task<> SeanceProvider::resetSeance(QString language) {
  QPointer<SeanceProvider> self(this);
  co_await whenLoaded();
  if (!self) co_return;
  _isAddingExercise = false;
  // The catalogue is loaded first, so that _clearWorkoutInMemory switches off the groups of the
  // freshly loaded catalogue.
  co_await loadExercises(language);
  if (!self) co_return;
  // The old drafts are removed before the new identifier exists.
  co_await clearDraftFromAllStorages();
  if (!self) co_return;
  _seanceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  _clearWorkoutInMemory();
  trace("[SeanceProvider/resetSeance] Seance reset. New ID: " + *_seanceId +
        ". _isPresetLoadedFromSource: " + flag(_isPresetLoadedFromSource) +
        ", _rawMuscleGroupStatesFromDraft is null: " + flag(!_rawMuscleGroupStatesFromDraft) +
        ", _muscleGroupStatesLoadedFromDraft: " + flag(_muscleGroupStatesLoadedFromDraft));
  // Written after the new identifier, so the marker stores the new id.
  co_await setSeanceInProgress(true);
  if (!self) co_return;
  _notify(kWholeWorkout);
  // The empty workout is saved in both stores; a local error reaches the caller.
  co_await saveDraftToAllStorages();
}

QCoro::Task<bool> SeanceProvider::loadSeanceFromFirestore(QString documentId) {
  QPointer<SeanceProvider> self(this);
  co_await whenLoaded();
  if (!self) co_return false;
  const std::optional<QString> uid = _cloudUid();
  // Only the signed-in owner's saved workouts can be loaded.
  if (!uid) co_return false;
  try {
    const corvane::DocumentReference document = seancesOf(*uid).doc(documentId);
    const corvane::DocumentSnapshot snapshot = co_await document.get();
    if (!self) co_return false;
    if (!snapshot.exists || snapshot.data.empty()) co_return false;
    // The reader replaces the engine's workout fields with the saved workout's, which is read in
    // the cloud form.
    const bool read = _deserializeSeanceData(Value(snapshot.data), true);
    if (read) {
      // The document's own id replaces the engine's identifier, so later saves carry it.
      _seanceId = snapshot.id;
      // Marks the loaded workout in progress under this account; no draft is saved here.
      co_await setSeanceInProgress(true);
      if (!self) co_return false;
      _notify(kWholeWorkout);
    }
    co_return read;
  } catch (const std::exception& e) {
    trace(QStringLiteral("Erreur lors du chargement de la séance depuis Firestore: ") + e.what());
    // Only the exception's type name is traced.
    trace(QStringLiteral("Stacktrace: ") + typeid(e).name());
  }
  co_return false;
}
