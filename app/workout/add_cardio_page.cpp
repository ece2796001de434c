/*
 * Keeps the add/edit cardio form in step with a draft in local preferences and hands the finished
 * entry to the workout engine. open turns the screen's QVariant arguments into an optional entry
 * and position, then _open runs once: with an entry it fills the fields from it, without one it
 * restores the saved draft. Every edit of the name, slider or notes ends in storeDraft, which
 * writes the whole draft as one JSON text without waiting. save builds the entry, starts an add or
 * an update depending on whether a position was given, removes the draft and closes.
 */
#include "add_cardio_page.h"

#include "app_localizations.h"
#include "app_logging.h"
#include "assign_changed.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "exercise_history.h"
#include "holder_scope.h"

#include <corvane/date_time.h>
#include <corvane/preferences.h>

#include <QDebug>
#include <QPointer>

using corvane::Value;
using corvane::ValueMap;

namespace {

// One key holds the whole draft as a single JSON text with the exercise, duration and notes
// members.
const QString kDraftKey = QStringLiteral("draft_cardio");

}  // namespace

AddCardioPageState::AddCardioPageState(QObject* parent)
    : ExerciseFormState(parent), _notesController(new EditableText(this)) {
  // Each notes edit by the user stores the draft; texts set by the code itself run with _filling
  // set, so they start no extra save.
  connect(_notesController, &EditableText::textChanged, this, [this] {
    if (!_filling) storeDraft();
  });
}

// Looked up on every call rather than kept, so each use goes to whatever provider HolderScope
// holds at that moment.
SeanceProvider* AddCardioPageState::engine() const { return HolderScope::instance().lookup<SeanceProvider>(); }

std::optional<CardioExercise> AddCardioPageState::cardioArgument(const QVariant& value) {
  // Only a QVariant holding exactly a CardioExercise is taken; any other metatype gives nullopt
  // and leaves the choice to the position fallback in open.
  if (value.metaType() != QMetaType::fromType<CardioExercise>()) return std::nullopt;
  return value.value<CardioExercise>();
}

void AddCardioPageState::open(const QVariant& cardio, const QVariant& index) {
  std::optional<int> position;
  bool ok = false;
  // An invalid, null or unreadable index leaves the position empty, which later makes save add a
  // new entry instead of updating one.
  if (index.isValid() && !index.isNull()) {
    const int n = index.toInt(&ok);
    if (ok) position = n;
  }
  std::optional<CardioExercise> edited = cardioArgument(cardio);
  // A cardio argument of another kind still opens an edit when the position is in range: index 2
  // with three entries takes the engine's third entry.
  if (!edited && cardio.isValid() && !cardio.isNull() && position && *position >= 0 &&
      static_cast<size_t>(*position) < engine()->cardioExercises().size())
    edited = engine()->cardioExercises()[*position];
  startDetached(this, _open(std::move(edited), position), lcWorkout, "[ExerciseForm] opening the cardio form");
}

QCoro::Task<> AddCardioPageState::_open(std::optional<CardioExercise> cardio, std::optional<int> index) {
  // A second call does nothing, so opening again cannot overwrite what the user has changed since.
  if (_opened) co_return;
  _opened = true;
  _cardio = std::move(cardio);
  _index = index;
  refreshSuggestions();
  if (editing()) {
    emit editingChanged();
    // The stored duration is truncated to whole minutes by the int cast.
    setSelectedExercise(_cardio->name);
    storeDuration(static_cast<int>(_cardio->duration));
    _filling = true;
    searchController()->setText(_cardio->name);
    _notesController->setText(_cardio->notes.value_or(QString()));
    _filling = false;
    // Awaited once after the fields are filled, so the draft key now holds the edited entry's
    // values.
    co_await _saveDraft();
    co_return;
  }
  co_await _loadDraft();
}

QStringList AddCardioPageState::suggestions(const QString& query) const {
  const QStringList& names = engine()->predefinedCardioExercises();
  // An empty query offers the whole catalogue in its own order.
  if (query.isEmpty()) return names;
  const QString lower = query.toLower();
  QStringList found;
  // Case-folded substring match: "run" matches "Running" and "Trail run".
  for (const QString& name : names)
    if (name.toLower().contains(lower)) found << name;
  return found;
}

void AddCardioPageState::selectSuggestion(const QString& name) {
  setSelectedExercise(name);
  searchController()->setText(name);
  // Dropping the history makes the last-exercise card refer to the newly chosen name instead of
  // the previous one.
  clearHistory();
  storeDraft();
}

void AddCardioPageState::searchTextEdited(const QString& text) {
  searchController()->setText(text);
  // An empty text clears the choice; any other text becomes the chosen name even when it is not in
  // the catalogue.
  setSelectedExercise(text.isEmpty() ? std::nullopt : std::optional(text));
  storeDraft();
}

void AddCardioPageState::setDuration(double minutes) {
  // std::lround rounds halves away from zero: 12.5 becomes 13, 12.4 becomes 12.
  storeDuration(static_cast<int>(std::lround(minutes)));
  storeDraft();
}

void AddCardioPageState::storeDuration(int minutes) {
  if (assignChanged(_duration, minutes)) emit durationChanged();
}

void AddCardioPageState::storeDraft() {
  startDetached(this, _saveDraft(), lcWorkout, "[ExerciseForm] storing the cardio draft");
}

QCoro::Task<> AddCardioPageState::_loadDraft() {
  // An edit never reads the draft, so a draft left by an earlier add stays untouched.
  if (editing()) co_return;
  const std::optional<QString> text = corvane::Preferences::instance().getString(kDraftKey);
  // A missing key is silent; a key present with another kind of value is only logged.
  if (!text) {
    if (corvane::Preferences::instance().containsKey(kDraftKey))
      qCDebug(lcWorkout).noquote() << "[AddCardioPage] The cardio draft is not a text and is ignored.";
    co_return;
  }
  // A hand-edited draft: each value of another kind is passed over with a line on the console, the rest
  // is restored.
  ValueMap draft;
  try {
    // Both parsing and toMap run inside the try, so malformed JSON ends the load with nothing
    // restored.
    draft = corvane::fromJson(text->toUtf8()).toMap();
  } catch (const std::exception& e) {
    qCDebug(lcWorkout).noquote() << "[AddCardioPage] The cardio draft is not a JSON object and is ignored:" << e.what();
    co_return;
  }
  const auto wrongKind = [](const char* key) {
    qCDebug(lcWorkout).noquote() << "[AddCardioPage] The cardio draft's" << key << "is of another kind and is ignored.";
  };
  // A missing member reads as null and leaves that field as it was, without a log line.
  const Value& exercise = draft.value("exercise");
  if (exercise.isString())
    setSelectedExercise(exercise.toString().isEmpty() ? std::nullopt : std::optional(exercise.toString()));
  else if (!exercise.isNull())
    wrongKind("exercise");
  const Value& duration = draft.value("duration");
  if (duration.isInt())
    storeDuration(static_cast<int>(std::clamp<int64_t>(duration.toInt(), INT_MIN, INT_MAX)));
  else if (!duration.isNull())
    wrongKind("duration");
  const Value& notes = draft.value("notes");
  _filling = true;
  // The search field is filled from the selection whether or not the draft named an exercise.
  searchController()->setText(selectedExerciseText());
  if (notes.isString())
    _notesController->setText(notes.toString());
  else if (!notes.isNull())
    wrongKind("notes");
  _filling = false;
}

QCoro::Task<> AddCardioPageState::_saveDraft() {
  // A missing selection is written as null; the duration and notes are always written.
  const ValueMap draft{{"exercise", selectedExercise() ? Value(*selectedExercise()) : Value()},
                       {"duration", _duration},
                       {"notes", _notesController->text()}};
  // Saved after every keystroke: written on the store's writer thread, without a sync.
  corvane::Preferences::instance().setString(kDraftKey, QString::fromUtf8(corvane::toJson(draft)),
                                             corvane::Durability::Deferred);
  co_return;
}

QCoro::Task<> AddCardioPageState::_clearDraft() {
  corvane::Preferences::instance().remove(kDraftKey);
  co_return;
}

void AddCardioPageState::save() { startDetached(this, _save(), lcWorkout, "[ExerciseForm] saving the cardio entry"); }

QCoro::Task<> AddCardioPageState::_save() {
  // A missing or empty name only shows the message; nothing is saved and the draft is kept.
  if (!selectedExercise() || selectedExercise()->isEmpty()) {
    DialogService::instance().showMessage(qtTrId("pleaseSelectExercise"));
    co_return;
  }
  // A new entry gets an id from the current time; an edit keeps the entry's own id.
  const QString id = editing() ? _cardio->id : corvane::Clock::now().toStandardString();
  const QString& notes = _notesController->text();
  CardioExercise entry{id, *selectedExercise(), _duration, notes.isEmpty() ? std::nullopt : std::optional(notes)};
  // No position means add, otherwise update at that position; the call is not awaited, so the
  // draft removal and close follow at once.
  if (!_index)
    startDetached(this, engine()->addCardioExercise(std::move(entry)), lcWorkout,
                  "[ExerciseForm] adding the cardio entry");
  else
    startDetached(this, engine()->updateCardioExercise(*_index, std::move(entry)), lcWorkout,
                  "[ExerciseForm] changing the cardio entry");
  startDetached(this, _clearDraft(), lcWorkout, "[ExerciseForm] removing the cardio draft");
  close();
}

QList<ExerciseFormState::Line> AddCardioPageState::_buildLastExerciseInfo() const {
  const std::optional<ValueMap>& record = lastExerciseData();
  if (!record) return {};
  try {
    const QString date = ExerciseHistory::formatDate(record->value("date"));
    const Value& duration = record->value("duration");
    // A duration of another kind throws here, so the whole card becomes the single error line from
    // the catch.
    if (!duration.isNull()) duration.toNumber();  // minutes of another kind cannot be shown
    QList<Line> lines{
        {AppLocalizations::last_cardio_date(date, selectedExerciseText()), QString()},
        {AppLocalizations::duration_label(duration.isNull() ? QStringLiteral("0") : duration.toDisplayString()),
         QString()}};
    const Value& notes = record->value("notes");
    // The notes line appears only for non-empty notes and uses the second column.
    if (!notes.isNull() && !notes.toString().isEmpty())
      lines << Line{QString(), AppLocalizations::notes_label(notes.toString())};
    return lines;
  } catch (const std::exception& e) {
    qCDebug(lcWorkout).noquote() << "Error building cardio info: " + QString::fromUtf8(e.what());
    return {Line{QString(), qtTrId("errorDisplayingData")}};
  }
}
