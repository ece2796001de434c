/*
 * Turns the live workout into the map that is saved in the document store, and turns an object
 * from an import file into the same kind of map. Small helpers map optional times, texts and
 * decimal strings to values, or to null when absent. buildSeanceDocument reads everything from the
 * SeanceProvider's current state. buildImportedSeanceDocument copies the file object and replaces
 * only a few keys. seancesOf returns the collection that both kinds of document go into.
 */
#include "seance_document.h"

#include "app_localizations.h"
#include "decimal_text.h"
#include "holder_scope.h"
#include "seance_provider.h"

#include <chrono>

using corvane::LocalDateTime;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

// duration_cast drops the fraction: 90.9 s gives 90 and -1.5 s gives -1.
long long wholeSeconds(corvane::Micros duration) {
  return std::chrono::duration_cast<std::chrono::seconds>(duration).count();  // truncated toward zero
}

Value timestampOrNull(const std::optional<LocalDateTime>& time) { return time ? Value(time->toTimestamp()) : Value(); }

// A phase without a start or end has null for that time, and "duration" is null whenever the
// phase's duration() returns none.
ValueMap phaseEntry(const PhaseChronometre& phase) {
  const std::optional<corvane::Micros> duration = phase.duration();
  // Built key by key: GCC 12 warns falsely about an initializer list of these values in optimised builds.
  ValueMap entry;
  entry.insert("name", phase.name);
  entry.insert("start", timestampOrNull(phase.startTime));
  entry.insert("end", timestampOrNull(phase.endTime));
  entry.insert("duration", duration ? Value(wholeSeconds(*duration)) : Value());
  return entry;
}

Value textOrNull(const std::optional<QString>& text) { return text ? Value(*text) : Value(); }

// For example, "81,5" becomes 81.5, while "" or "abc" becomes null instead of being stored as
// text.
Value numberOrNull(const Value& value) {
  const std::optional<double> number = decimalValue(value);
  return number ? Value(*number) : Value();
}

}  // namespace

std::optional<double> decimalValue(const Value& value) {
  if (value.isNull()) return std::nullopt;
  // The value is read through its display text, so a stored number and a stored string both go
  // through the same decimal parsing.
  return readDecimal(value.toDisplayString());
}

corvane::CollectionReference seancesOf(const QString& uid) {
  return corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
}

QString workoutTypeLabel(const QString& type) {
  // Without an application holder there is no provider to supply localized names, so the raw key
  // is the label.
  if (!HolderScope::exists()) return type;
  return HolderScope::instance().lookup<SeanceProvider>()->getLocalizedPresetName(type, AppLocalizations::language());
}

ValueMap buildSeanceDocument(const SeanceProvider& seance, const std::optional<QString>& email) {
  ValueMap muscleGroups;
  for (const auto& [group, on] : seance.muscleGroupStates()) muscleGroups.insert(group, on);
  ValueList phases;
  for (const PhaseChronometre& phase : seance.phases()) phases.emplace_back(phaseEntry(phase));
  ValueList exercises;
  for (const Exercise& exercise : seance.exercises()) {
    ValueMap map = exercise.toMap();
    // Tonnage is written only into the stored copy; Exercise::fromMap ignores it when the document
    // is read back.
    map.insert("tonnage", exercise.totalTonnage());
    exercises.emplace_back(std::move(map));
  }
  ValueList cardio;
  for (const CardioExercise& entry : seance.cardioExercises()) cardio.emplace_back(entry.toMap());

  // With no preset selected, the type is "custom". Weight and body fat are stored as the raw typed
  // texts here, while the import path converts them to numbers.
  return ValueMap{
      {"date", seance.seanceDate().toTimestamp()},
      {"type", seance.selectedPreset().value_or("custom")},
      {"poids", seance.poidsController()->text()},
      {"masseGrasse", seance.masseGrasseController()->text()},
      {"notes", seance.notesController()->text()},
      {"utilisateur", textOrNull(email)},
      {"muscleGroups", std::move(muscleGroups)},
      {"phases", std::move(phases)},
      {"totalDuration", wholeSeconds(seance.totalDuration())},
      {"exercises", std::move(exercises)},
      {"totalTonnage", seance.totalTonnage()},
      {"cardioExercises", std::move(cardio)},
  };
}

std::optional<ValueMap> buildImportedSeanceDocument(const ValueMap& object, const std::optional<QString>& email) {
  // A missing key and an explicit null are treated alike, so either one causes the object to be
  // skipped without an error.
  for (const char* required : {"date", "muscleGroups", "type"})
    if (object.value(required).isNull()) return std::nullopt;

  const Value& dateText = object.value("date");
  const std::optional<LocalDateTime> date =
      dateText.isString() ? LocalDateTime::tryParse(dateText.toString()) : std::nullopt;
  if (!date) throw corvane::TypeError("\"date\" is not an ISO-8601 date-time: " + dateText.toDisplayString());

  // The copy keeps every key of the file object in its order, and insert on an existing key
  // replaces the value where the key already sits.
  ValueMap document = object;
  document.insert("date", date->toTimestamp());
  document.insert("poids", numberOrNull(object.value("poids")));
  document.insert("masseGrasse", numberOrNull(object.value("masseGrasse")));
  document.insert("utilisateur", textOrNull(email));
  // The key is removed before it is inserted, so it ends up last even if the file already had
  // "importedFrom" earlier in the object.
  document.remove("importedFrom");  // always the last key
  document.insert("importedFrom", "json_import_tool_v1");
  return document;
}
