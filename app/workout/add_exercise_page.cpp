/*
 * Holds the state of the add/edit strength exercise form: the chosen name, muscle-group filter,
 * sets with three edit fields per row, and a four-key temporary draft in preferences. open
 * resolves the arguments, then _open runs once and either fills the form from an edited exercise
 * or restores the draft. The group boxes and showAll narrow the catalogue into _filteredExercises
 * and a parallel list of normalized names, which suggestions searches. Each change of name, group
 * or set goes through afterChange or a direct save, marks the draft changed and, when adding,
 * rewrites it. Saving hands the exercise to the engine; leaving stores any unsaved draft.
 */
#include "add_exercise_page.h"

#include "app_localizations.h"
#include "app_logging.h"
#include "assign_changed.h"
#include "decimal_text.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "exercise_history.h"
#include "holder_scope.h"
#include "unit_provider.h"

#include <corvane/date_time.h>
#include <corvane/preferences.h>

#include <QDebug>

#include <cmath>

#include <qcorotimer.h>

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using namespace std::chrono_literals;

namespace {

// The accent table, position by position: an accented code unit becomes the base character at the
// position of its first occurrence (Õ stands twice).
const QString kAccented = QStringLiteral(u"ÀÁÂÃÄÅàáâãäåÒÓÔÕÕÖØòóôõöøÈÉÊËèéêëðÇçÐÌÍÎÏìíîïÙÚÛÜùúûüÑñŠšŸÿýŽž");
// removeDiacritics indexes this text with a position found in kAccented, so it must keep a
// character at every position kAccented has.
const QString kBase = QStringLiteral(u"AAAAAAaaaaaaOOOOOOOooooooEEEEeeeeeCcDIIIIiiiiUUUUuuuuNnSsYyyZz");

// An empty query shows a list of up to 50 names whole; a longer one is cut to its first 20 names
// plus a count entry.
constexpr int kWholeListLimit = 50;
constexpr int kShortListLength = 20;

// The four keys are written together in one setValues call but read back one by one.
const QString kDraftExercise = QStringLiteral("temp_draft_exercise");
const QString kDraftGroups = QStringLiteral("temp_draft_muscle_groups");
const QString kDraftShowAll = QStringLiteral("temp_draft_show_all");
const QString kDraftSets = QStringLiteral("temp_draft_sets");

const char* const kSaveTag = "[_saveTemporaryDraft] ";
const char* const kLeaveTag = "[AddExercisePage.onLeave] ";

std::optional<double> numberOf(const QVariant& v) {
  // An invalid, null or unreadable value gives nullopt; a text such as "3" gives 3.0.
  if (!v.isValid() || v.isNull()) return std::nullopt;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? std::optional(d) : std::nullopt;
}

QString countEntry(qsizetype names) {
  // The count is of the names left out: 73 names give "... (53 ...)" with the translated label.
  return QStringLiteral("... (") + QString::number(names - kShortListLength) + ' ' + qtTrId("showMoreExercises") + ')';
}

}  // namespace

AddExercisePageState::AddExercisePageState(QObject* parent)
    : ExerciseFormState(parent), _groupRows(new GroupRowModel(this)), _setRows(new SetRowModel(this)) {
  // Without a HolderScope no listeners are connected, so catalogue and unit changes are not
  // followed.
  if (HolderScope::exists()) {
    // A catalogue loaded in another language renames the boxes.
    connect(engine(), &SeanceProvider::catalogueChanged, this, &AddExercisePageState::refreshGroupRows);
    // A unit change relabels the unit and redraws the history card, whose weights are formatted in
    // the current unit.
    connect(HolderScope::instance().lookup<UnitProvider>(), &UnitProvider::unitChanged, this, [this] {
      emit unitLabelChanged();
      refreshHistoryCard();
    });
  }
}

SeanceProvider* AddExercisePageState::engine() const { return HolderScope::instance().lookup<SeanceProvider>(); }

QString AddExercisePageState::unitLabel() const {
  return HolderScope::instance().lookup<UnitProvider>()->getLocalizedUnit();
}

// ---- opening ----

std::optional<Exercise> AddExercisePageState::exerciseArgument(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<Exercise>()) return std::nullopt;
  return value.value<Exercise>();
}

void AddExercisePageState::open(const QVariant& exercise, const QVariant& index) {
  std::optional<int> position;
  // The cast truncates, so a position of 2.7 becomes 2.
  if (const auto n = numberOf(index)) position = static_cast<int>(*n);
  std::optional<Exercise> edited = exerciseArgument(exercise);
  if (!edited && exercise.isValid() && !exercise.isNull() && position && *position >= 0 &&
      static_cast<size_t>(*position) < engine()->exercises().size())
    edited = engine()->exercises()[*position];  // an argument of another kind: the engine's own exercise
  startDetached(this, _open(std::move(edited), position), lcWorkout, "[ExerciseForm] opening");
}

QCoro::Task<> AddExercisePageState::_open(std::optional<Exercise> exercise, std::optional<int> index) {
  // Guards against a second opening, which would reset fields the user has already edited.
  if (_opened) co_return;
  _opened = true;
  // Checked after each co_await to stop if the form was destroyed while waiting.
  QPointer<AddExercisePageState> self(this);
  _exercise = std::move(exercise);
  _index = index;
  // Only a new exercise starts the engine's adding status; save ends it with finishAddingExercise
  // and leaving with resetAddingExerciseStatus.
  if (!editing()) engine()->startAddingExercise();
  // Cleared here and rebuilt by _updateFilteredExercises, which runs on both paths below.
  _normalizedExercises.clear();
  if (editing()) {
    emit editingChanged();
    setSelectedExercise(_exercise->name);
    searchController()->setText(_exercise->name);
    _sets = _exercise->sets;
    // One set of edit fields per set, filled from the edited exercise.
    for (size_t i = 0; i < _sets.size(); ++i) _createControllersForSet(static_cast<int>(i), _sets[i]);
    _updateFilteredExercises();
    refreshSetRows();
    emit setCountChanged();
    refreshGroupRows();
    co_return;
  }
  refreshGroupRows();
  bool restored = false;
  try {
    // A draft that cannot be read is logged and treated as absent, so the form falls back to the
    // engine's group states.
    restored = co_await _loadTemporaryDraft();
  } catch (const std::exception& e) {
    qCDebug(lcWorkout).noquote() << "[AddExercisePage] The temporary draft cannot be read:" << e.what();
  }
  if (!self) co_return;
  if (!restored) {
    _selectedMuscleGroups.clear();
    // Without a draft the group boxes start from the engine's saved muscle-group states.
    for (const auto& [key, on] : engine()->muscleGroupStates())
      if (on) _selectedMuscleGroups << key;
    _updateFilteredExercises();
  } else {
    _updateFilteredExercises();
    // A form that is no longer shown stops before filling its search and set fields.
    if (!isShown()) co_return;
    // Restored is true only after a non-empty name was set, so the dereference always has a value.
    searchController()->setText(*selectedExercise());
    for (size_t i = 0; i < _sets.size(); ++i) _createControllersForSet(static_cast<int>(i), _sets[i]);
  }
  refreshSetRows();
  emit setCountChanged();
  refreshGroupRows();
}

// ---- search ----

QString AddExercisePageState::normalizeSearchTerm(const QString& text) { return removeDiacritics(text.toLower()); }

QString AddExercisePageState::removeDiacritics(const QString& text) {
  QString result = text;
  // Works code unit by code unit: a unit found in kAccented is replaced by the kBase unit at the
  // same position, others stay.
  for (QChar& unit : result) {
    const qsizetype at = kAccented.indexOf(unit);
    if (at >= 0) unit = kBase.at(at);
  }
  return result;
}

void AddExercisePageState::_updateFilteredExercises() {
  const OrderedMap<QStringList>& catalogue = engine()->predefinedExercises();
  QStringList names;
  // No checked group, or showAll on, takes every catalogue list in the catalogue's order.
  if (_selectedMuscleGroups.isEmpty() || _showAllGroups) {
    for (const auto& [key, list] : catalogue) names << list;
  } else {
    // Selected groups are taken in the order they were checked; keys missing from the catalogue
    // are skipped.
    for (const QString& key : _selectedMuscleGroups)
      if (const QStringList* list = catalogue.find(key)) names << *list;
  }
  names.removeDuplicates();  // the first occurrence keeps its place
  _filteredExercises = names;
  // _normalizedExercises stays index-parallel to _filteredExercises; suggestions pairs them by
  // position.
  _normalizedExercises.clear();
  _normalizedExercises.reserve(names.size());
  for (const QString& name : names) _normalizedExercises << normalizeSearchTerm(name);
  refreshSuggestions();
}

QStringList AddExercisePageState::suggestions(const QString& query) const {
  if (query.isEmpty()) {
    if (_filteredExercises.size() <= kWholeListLimit) return _filteredExercises;
    QStringList shortList = _filteredExercises.mid(0, kShortListLength);
    shortList << countEntry(_filteredExercises.size());
    return shortList;
  }
  // Query and names are both lowered and stripped of accents, so accented and plain spellings
  // match each other.
  const QString normalized = normalizeSearchTerm(query);
  QStringList found;
  for (qsizetype i = 0; i < _filteredExercises.size(); ++i)
    if (_normalizedExercises.at(i).contains(normalized)) found << _filteredExercises.at(i);
  return found;
}

void AddExercisePageState::selectSuggestion(const QString& entry) {
  // The count entry, or anything else that is not a name on offer, chooses nothing.
  if (editing() || !_filteredExercises.contains(entry)) return;
  setSelectedExercise(entry);
  searchController()->setText(entry);
  // A new name invalidates the sets and history of the previous one; the draft is then written
  // without waiting.
  emptySets();
  clearHistory();
  _markTemporaryDraftAsChanged();
  emit searchFocusReleased();
  startDetached(this, _saveTemporaryDraft(), lcWorkout, "[ExerciseForm] storing the temporary draft");
}

void AddExercisePageState::searchTextEdited(const QString& text) {
  // The name of an exercise under edit cannot change.
  if (editing()) return;
  searchController()->setText(text);
  // Typing away from the chosen name drops it together with its sets and history; retyping the
  // same name keeps them.
  if (selectedExercise() && text != *selectedExercise()) {
    setSelectedExercise(std::nullopt);
    emptySets();
    clearHistory();
  }
  afterChange();
}

QStringList AddExercisePageState::groupKeys() const {
  // Without a HolderScope there are no boxes.
  if (!HolderScope::exists()) return {};
  return engine()->predefinedExercises().keys();
}

void AddExercisePageState::refreshGroupRows() {
  std::vector<GroupRow> rows;
  // One row per catalogue key, checked when the key is among the selected groups.
  for (const QString& key : groupKeys()) rows.push_back({key, groupName(key), _selectedMuscleGroups.contains(key)});
  _groupRows->assign(std::move(rows));
}

void AddExercisePageState::storeShowAllGroups(bool on) {
  if (assignChanged(_showAllGroups, on)) emit showAllGroupsChanged();
}

QString AddExercisePageState::groupName(const QString& key) const {
  return engine()->getLocalizedMuscleGroupName(key, AppLocalizations::language());
}

void AddExercisePageState::setShowAllGroups(bool on) {
  storeShowAllGroups(on);
  // Turning showAll on clears the selection, so turning it off again starts with no box checked.
  if (on) _selectedMuscleGroups.clear();
  _updateFilteredExercises();
  refreshGroupRows();
  _markTemporaryDraftAsChanged();
  // An exercise under edit never writes the temporary draft.
  if (!editing()) startDetached(this, _saveTemporaryDraft(), lcWorkout, "[ExerciseForm] storing the temporary draft");
}

void AddExercisePageState::setGroupSelected(const QString& key, bool selected) {
  if (_showAllGroups) return;  // the boxes are disabled meanwhile
  // A key is added only once, so removeAll below removes every occurrence.
  if (selected && !_selectedMuscleGroups.contains(key)) _selectedMuscleGroups << key;
  if (!selected) _selectedMuscleGroups.removeAll(key);
  _updateFilteredExercises();
  refreshGroupRows();
  _markTemporaryDraftAsChanged();
  if (!editing()) startDetached(this, _saveTemporaryDraft(), lcWorkout, "[ExerciseForm] storing the temporary draft");
}

// ---- sets ----

QString AddExercisePageState::decimalText(const std::optional<double>& value) {
  if (!value) return QString();
  // Shortest round-trip text with ".0" added to whole finite numbers: 20 gives "20.0", 2.5 stays
  // "2.5", nullopt gives "".
  QString text = QString::number(*value, 'g', QLocale::FloatingPointShortest);
  if (std::isfinite(*value) && !text.contains('.') && !text.contains('e')) text += QStringLiteral(".0");
  return text;
}

void AddExercisePageState::refreshSetRows() {
  std::vector<SetRow> rows;
  rows.reserve(_sets.size());
  // Rows follow _sets; a row without fields gets null pointers, which marked treats as unmarked.
  for (int row = 0; row < setCount(); ++row) {
    const ExerciseSet& set = _sets[row];
    EditableText* load = weightController(row);
    EditableText* additional = additionalWeightController(row);
    // A text that does not stand for what the set holds (its edit kept the last readable value) is marked.
    // An empty additional weight stands for no added load.
    const auto marked = [](EditableText* field, bool emptyAllowed) {
      // The empty text counts as readable where the set has no weight, or no or zero additional
      // weight.
      return field && isUnreadableDecimal(field->text(), emptyAllowed);
    };
    rows.push_back({set, repController(row), load, additional, marked(load, !set.weight),
                    marked(additional, set.additionalWeight.value_or(0.0) == 0.0)});
  }
  _setRows->assign(std::move(rows));
}

namespace {
EditableText* fieldAt(const std::vector<EditableText*>& list, int row) {
  // Out-of-range rows, negative ones included, give nullptr instead of indexing past the list.
  return row >= 0 && static_cast<size_t>(row) < list.size() ? list[row] : nullptr;
}
}  // namespace

EditableText* AddExercisePageState::repController(int row) const { return fieldAt(_repControllers, row); }
EditableText* AddExercisePageState::weightController(int row) const { return fieldAt(_weightControllers, row); }
EditableText* AddExercisePageState::additionalWeightController(int row) const {
  return fieldAt(_additionalWeightControllers, row);
}

int AddExercisePageState::rowOf(const std::vector<EditableText*>& list, EditableText* field) const {
  const auto it = std::find(list.begin(), list.end(), field);
  // A field no longer in the list gives -1, which every listener treats as no row.
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void AddExercisePageState::_createControllersForSet(int row, const ExerciseSet& set) {
  // Grows all three lists together up to row + 1; existing fields are reused and only their texts
  // are rewritten.
  while (_repControllers.size() < static_cast<size_t>(row) + 1) {
    // Each field keeps one listener; it finds its row at the moment of the edit, so it follows the row
    // when a row above goes.
    auto* reps = new EditableText(this);
    auto* weight = new EditableText(this);
    auto* additional = new EditableText(this);
    connect(reps, &EditableText::textChanged, this, [this, reps] { _onRepChanged(reps); });
    connect(weight, &EditableText::textChanged, this, [this, weight] { _onWeightChanged(weight); });
    connect(additional, &EditableText::textChanged, this, [this, additional] { _onAddWeightChanged(additional); });
    _repControllers.push_back(reps);
    _weightControllers.push_back(weight);
    _additionalWeightControllers.push_back(additional);
  }
  // The guard stops the three listeners from treating these texts as user edits.
  _fillingFields = true;
  _repControllers[row]->setText(repetitionsText(set.repetitions));
  _weightControllers[row]->setText(decimalText(set.weight));
  _additionalWeightControllers[row]->setText(decimalText(set.additionalWeight));
  _fillingFields = false;
}

void AddExercisePageState::_onRepChanged(EditableText* field) {
  if (_fillingFields) return;
  const int row = rowOf(_repControllers, field);
  if (row < 0 || row >= setCount()) return;
  bool ok = false;
  // The text is trimmed and an unreadable one counts as 0 repetitions: "abc" sets 0, "12 " sets
  // 12.
  int64_t n = field->text().trimmed().toLongLong(&ok);
  if (!ok) n = 0;
  // An unchanged count returns before afterChange, so no row refresh or draft write happens.
  if (n == _sets[row].repetitions) return;
  changeSet(row, _sets[row].copyWith({.repetitions = n}));
}

void AddExercisePageState::_onWeightChanged(EditableText* field) {
  if (_fillingFields) return;
  const int row = rowOf(_weightControllers, field);
  // A body-weight set ignores its load field, and a loaded set its additional-weight field below.
  if (row < 0 || row >= setCount() || _sets[row].isBodyWeight) return;
  const std::optional<double> v = readDecimal(field->text());
  // Only a readable, different value changes the set, but afterChange still runs so the row marks
  // refresh.
  if (v && v != _sets[row].weight) _sets[row] = _sets[row].copyWith({.weight = v});
  afterChange();  // an unreadable text keeps the old load, and the draft is stored all the same
}

void AddExercisePageState::_onAddWeightChanged(EditableText* field) {
  if (_fillingFields) return;
  const int row = rowOf(_additionalWeightControllers, field);
  if (row < 0 || row >= setCount() || !_sets[row].isBodyWeight) return;
  const std::optional<double> v = readDecimal(field->text());
  if (v && v != _sets[row].additionalWeight) _sets[row] = _sets[row].copyWith({.additionalWeight = v});
  afterChange();
}

void AddExercisePageState::changeSet(int row, const ExerciseSet& set) {
  _sets[row] = set;
  afterChange();
}

void AddExercisePageState::afterChange() {
  refreshSetRows();
  _markTemporaryDraftAsChanged();
  if (!editing()) startDetached(this, _saveTemporaryDraft(), lcWorkout, "[ExerciseForm] storing the temporary draft");
}

void AddExercisePageState::setBodyWeight(int row, bool on) {
  if (row < 0 || row >= setCount()) return;
  const ExerciseSet& set = _sets[row];
  if (on) {
    // Switching to body weight keeps any additional weight, or starts it at 0.
    changeSet(row, set.copyWith({.isBodyWeight = true, .additionalWeight = set.additionalWeight.value_or(0.0)}));
  } else {
    // Switching back resets the load to 0 and shows "0.0" under the guard, so the listener does
    // not run before changeSet.
    ExerciseSet changed = set.copyWith({.weight = 0.0, .isBodyWeight = false});
    _fillingFields = true;
    if (EditableText* load = weightController(row)) load->setText(decimalText(0.0));
    _fillingFields = false;
    changeSet(row, changed);
  }
}

void AddExercisePageState::setUnilateral(int row, bool on) {
  if (row < 0 || row >= setCount()) return;
  changeSet(row, _sets[row].copyWith({.isUnilateral = on}));
}

void AddExercisePageState::setRpe(int row, int rpe) {
  if (row < 0 || row >= setCount()) return;
  ExerciseSet set = _sets[row];
  // Zero or a negative value stores no RPE.
  set.rpe = rpe > 0 ? std::optional<int64_t>(rpe) : std::nullopt;
  changeSet(row, set);
}

void AddExercisePageState::deleteSet(int row) {
  if (row < 0 || row >= setCount()) return;
  // The set, its row and its three fields at that index go together; later fields shift up and
  // still find their rows through rowOf.
  _sets.erase(_sets.begin() + row);
  _setRows->remove(row);
  for (auto* list : {&_repControllers, &_weightControllers, &_additionalWeightControllers}) {
    if (static_cast<size_t>(row) >= list->size()) continue;
    EditableText* field = (*list)[row];
    list->erase(list->begin() + row);
    // Disconnected first, so an edit landing before deleteLater runs can no longer reach the
    // lists.
    disconnect(field, nullptr, this, nullptr);
    field->deleteLater();  // its row's delegate goes after the current event
  }
  emit setCountChanged();
  afterChange();
}

void AddExercisePageState::addSet() {
  // A new set always starts from these fixed values, not from the previous set.
  _sets.push_back(ExerciseSet{10, 20.0, false, std::nullopt, std::nullopt, false});
  _createControllersForSet(setCount() - 1, _sets.back());
  emit setCountChanged();
  afterChange();
}

void AddExercisePageState::duplicateSet() {
  if (_sets.empty()) return;
  // A copy of the last set; an empty list has nothing to copy.
  _sets.push_back(_sets.back());
  _createControllersForSet(setCount() - 1, _sets.back());
  emit setCountChanged();
  afterChange();
}

void AddExercisePageState::emptySets() {
  if (_sets.empty()) return;
  _sets.clear();  // the row fields stay for reuse
  refreshSetRows();
  emit setCountChanged();
}

// ---- temporary draft ----

void AddExercisePageState::_markTemporaryDraftAsChanged() { _temporaryDraftChanged = true; }

QCoro::Task<> AddExercisePageState::_saveTemporaryDraft(bool showMessage) {
  // An edit never writes the temporary draft.
  if (editing()) co_return;
  QPointer<AddExercisePageState> self(this);
  qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "Attempting to save draft. showMessage: "
                                         << (showMessage ? "true" : "false");
  ValueList sets;
  // Each set becomes its own JSON text, giving the list of texts _loadTemporaryDraft reads with
  // getStringList.
  for (const ExerciseSet& set : _sets) sets.emplace_back(QString::fromUtf8(corvane::toJson(set.toMap())));
  // One write of the four keys. Saved after every keystroke, it goes to the disk on the store's writer
  // thread, without a sync; the draft saved on request is synced before its notice.
  corvane::Preferences::instance().setValues(
      {{kDraftExercise, selectedExerciseText()},
       {kDraftGroups, ValueList(_selectedMuscleGroups.begin(), _selectedMuscleGroups.end())},
       {kDraftShowAll, _showAllGroups},
       {kDraftSets, std::move(sets)}},
      showMessage ? corvane::Durability::Synced : corvane::Durability::Deferred);
  qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "Draft data written to the preferences store.";
  // If the form is no longer shown, the changed mark stays set.
  if (!isShown()) {
    qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "The screen is no longer shown: no notice can be shown.";
    co_return;
  }
  qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "The screen is shown.";
  _temporaryDraftChanged = false;
  if (!showMessage) {
    qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "No notice is shown.";
    co_return;
  }
  qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "A notice will be shown.";
  co_await QCoro::sleepFor(0ms);  // right after the current frame
  // The form may be gone or hidden after the wait, so both are checked before the notice.
  const bool shown = self && self->isShown();
  qCDebug(lcWorkout).noquote().nospace() << kSaveTag
                                         << "After the frame, the screen is shown: " << (shown ? "true" : "false");
  if (!shown) {
    qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "The screen is gone: no notice.";
    co_return;
  }
  qCDebug(lcWorkout).noquote().nospace() << kSaveTag << "Showing the notice.";
  DialogService::instance().showMessage(qtTrId("draftSaved"));
}

QCoro::Task<bool> AddExercisePageState::_loadTemporaryDraft() {
  if (editing()) co_return false;
  const corvane::Preferences& preferences = corvane::Preferences::instance();
  // A value of another kind than this screen writes (a hand-edited file) is passed over with a line on
  // the console; what does read back is restored.
  const auto unreadable = [&](const QString& key, const char* kind) {
    if (preferences.containsKey(key))
      qCDebug(lcWorkout).noquote() << "[AddExercisePage] The temporary draft's" << key << "is not" << kind
                                   << "and is ignored.";
  };
  const std::optional<QString> name = preferences.getString(kDraftExercise);
  if (!name) unreadable(kDraftExercise, "a text");
  // A missing or empty name means no draft: nothing else is read and the caller falls back to the
  // engine's groups.
  if (!name || name->isEmpty()) co_return false;
  setSelectedExercise(*name);
  const std::optional<QStringList> groups = preferences.getStringList(kDraftGroups);
  if (!groups) unreadable(kDraftGroups, "a list of texts");
  _selectedMuscleGroups = groups.value_or(QStringList());
  // Duplicate keys in a hand-edited list are reduced to one each.
  _selectedMuscleGroups.removeDuplicates();
  const std::optional<bool> showAll = preferences.getBool(kDraftShowAll);
  if (!showAll) unreadable(kDraftShowAll, "a boolean");
  storeShowAllGroups(showAll.value_or(false));
  _sets.clear();
  const std::optional<QStringList> sets = preferences.getStringList(kDraftSets);
  if (!sets) unreadable(kDraftSets, "a list of texts");
  // A set that fails to parse is left out; the others keep their order.
  for (const QString& entry : sets.value_or(QStringList())) {
    try {
      _sets.push_back(ExerciseSet::fromMap(corvane::fromJson(entry.toUtf8()).toMap()));
    } catch (const std::exception& e) {
      qCDebug(lcWorkout).noquote()
          << "[AddExercisePage] A set of the temporary draft does not read back and is left out:" << entry << "-"
          << e.what();
    }
  }
  // The restored state counts as saved, so leaving right away writes nothing.
  _temporaryDraftChanged = false;
  co_return true;
}

QCoro::Task<> AddExercisePageState::_clearTemporaryDraft() {
  corvane::Preferences& preferences = corvane::Preferences::instance();
  // Removes all four keys, so a later opening finds no draft.
  for (const QString& key : {kDraftExercise, kDraftGroups, kDraftShowAll, kDraftSets}) preferences.remove(key);
  co_return;
}

void AddExercisePageState::setSearchError(const QString& error) {
  if (assignChanged(_searchError, error)) emit searchErrorChanged();
}

void AddExercisePageState::saveDraft() {
  // Asked for by the user: written with a sync and followed by the saved notice.
  startDetached(this, _saveTemporaryDraft(true), lcWorkout, "[ExerciseForm] storing the temporary draft");
}

// ---- saving and leaving ----

void AddExercisePageState::saveAndClose() {
  startDetached(this, _saveAndClose(), lcWorkout, "[ExerciseForm] saving the exercise");
}

QCoro::Task<> AddExercisePageState::_saveAndClose() {
  QPointer<AddExercisePageState> self(this);
  // Any typed text counts as valid input, but without a chosen name nothing is saved.
  const bool valid = editing() || selectedExercise() || !searchController()->text().isEmpty();
  setSearchError(valid ? QString() : qtTrId("selectOrEnterExercise"));
  if (!valid || !selectedExercise()) co_return;
  // A new exercise gets an id from the current time; an edit keeps its own id.
  const QString id = editing() ? _exercise->id : corvane::Clock::now().toStandardString();
  Exercise exercise{id, *selectedExercise(), _sets};
  SeanceProvider* seance = engine();
  // Adding also ends the engine's adding status, so leaving afterwards has nothing to reset.
  if (!_index) {
    startDetached(this, seance->addExercise(std::move(exercise)), lcWorkout, "[ExerciseForm] adding the exercise");
    seance->finishAddingExercise();
  } else {
    startDetached(this, seance->updateExercise(*_index, std::move(exercise)), lcWorkout,
                  "[ExerciseForm] changing the exercise");
  }
  // The workout draft is saved without waiting, just after the add or update is started.
  startDetached(this, seance->saveDraftToAllStorages(), lcWorkout, "[ExerciseForm] saving the workout draft");
  co_await _clearTemporaryDraft();
  if (!self) co_return;
  // Nothing is left unsaved, so leaving after this writes no temporary draft.
  _temporaryDraftChanged = false;
  if (isShown()) close();
}

void AddExercisePageState::onLeft() { startDetached(this, _onLeave(), lcWorkout, "[ExerciseForm] leaving"); }

QCoro::Task<> AddExercisePageState::_onLeave() {
  // Runs only once, however often the leave is reported.
  if (_left) co_return;
  _left = true;
  if (editing()) co_return;
  SeanceProvider* seance = engine();
  // A new exercise left without saving ends the engine's adding status.
  if (seance->isAddingExercise()) {
    seance->resetAddingExerciseStatus();
    qCDebug(lcWorkout).noquote().nospace()
        << kLeaveTag << "Nouvel exercice abandonné, resetAddingExerciseStatus appelé.";
  }
  // Only unsaved changes are written, without a notice, since the screen is going.
  if (_temporaryDraftChanged) {
    qCDebug(lcWorkout).noquote().nospace() << kLeaveTag << "(AddExercise): Sauvegarde du brouillon temporaire...";
    co_await _saveTemporaryDraft(false);
    qCDebug(lcWorkout).noquote().nospace() << kLeaveTag << "(AddExercise): Brouillon temporaire sauvegardé.";
  }
}

// ---- history ----

QList<ExerciseFormState::Line> AddExercisePageState::_buildLastExerciseInfo() const {
  const std::optional<ValueMap>& record = lastExerciseData();
  if (!record) return {};
  try {
    const UnitProvider* unit = HolderScope::instance().lookup<UnitProvider>();
    const Value& setsValue = record->value("sets");
    const QString date = ExerciseHistory::formatDate(record->value("date"));
    QList<Line> lines{{AppLocalizations::last_exercise_date(date, selectedExerciseText()), QString()}};
    // A record with no sets, or an empty list, shows a single "no sets" line after the date.
    if (setsValue.isNull() || setsValue.toList().empty()) {
      lines << Line{QString(), qtTrId("noSetsRecorded")};
      return lines;
    }
    int number = 0;
    for (const Value& entry : setsValue.toList()) {
      const ValueMap& set = entry.toMap();
      const Value& reps = set.value("repetitions");
      reps.toNumber();  // a repetition count of another kind cannot be shown
      QStringList parts{reps.toDisplayString() + ' ' + qtTrId("repetitionsLabel").toLower()};
      const Value& bodyWeight = set.value("isBodyWeight");
      // A body-weight set shows the label instead of a weight.
      if (!bodyWeight.isNull() && bodyWeight.toBool()) {
        parts << qtTrId("bodyWeight");
      } else {
        const Value& weight = set.value("weight");
        // A missing weight shows as 0 in the current unit.
        parts << unit->formatWeight(weight.isNull() ? 0.0 : weight.toNumber()) + ' ' + unit->getLocalizedUnit();
      }
      const Value& rpe = set.value("rpe");
      if (!rpe.isNull()) parts << qtTrId("rpeLabel") + ' ' + rpe.toDisplayString();
      // Sets are numbered from 1 in the record's order.
      lines << Line{AppLocalizations::set_number(++number), parts.join(QStringLiteral(" - "))};
    }
    return lines;
  } catch (const std::exception& e) {
    qCDebug(lcWorkout).noquote() << "Error building exercise info: " + QString::fromUtf8(e.what());
    // Any member of an unexpected kind replaces the whole card with this single error line.
    return {Line{QString(), qtTrId("errorDisplayingData")}};
  }
}
