// The saved workout document, kept at users/{uid}/seances/{id} (the identifier is not stored inside):
// the map the workout screen writes from the engine, and the variant the import writes from a file.
#pragma once

#include <corvane/document_store.h>
#include <corvane/value.h>

#include <QString>

#include <optional>

class SeanceProvider;

// The user's saved workouts: users/{uid}/seances.
corvane::CollectionReference seancesOf(const QString& uid);

// A saved workout's type as the interface names it in its language (the key itself without a running
// application to ask).
QString workoutTypeLabel(const QString& type);

// The twelve keys in order: "date", "type", "poids", "masseGrasse", "notes", "utilisateur", "muscleGroups",
// "phases", "totalDuration", "exercises", "totalTonnage", "cardioExercises". The e-mail of the signed-in
// account goes into "utilisateur" (null for an account without one).
corvane::ValueMap buildSeanceDocument(const SeanceProvider& seance, const std::optional<QString>& email);

// A stored "poids" or "masseGrasse" read as a number through its text form, as readDecimal reads what is
// typed ("81,5" and "81.5" both read 81.5). None when absent, null, "" or not a finite number.
std::optional<double> decimalValue(const corvane::Value& value);

// The document the import writes for one workout object of an import file: every key of the object in
// its order, "date" parsed into a timestamp in its place, "poids" and "masseGrasse" as numbers read by
// decimalValue (null when missing or not a number), "utilisateur" the importing user's e-mail, "importedFrom" added
// last. None when the object lacks a "date", "muscleGroups" or "type" (or holds null there): it is not imported. Throws
// corvane::TypeError when "date" is not an ISO-8601 date-time text.
std::optional<corvane::ValueMap> buildImportedSeanceDocument(const corvane::ValueMap& object,
                                                             const std::optional<QString>& email);
