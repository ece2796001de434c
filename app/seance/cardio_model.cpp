/*
 * Converts a cardio entry to and from a value map. toMap writes all four keys, with null for
 * absent notes. fromMap keeps each field's default for an absent or null key, so an entry survives
 * a round trip.
 */
#include "cardio_model.h"

using corvane::Value;
using corvane::ValueMap;

ValueMap CardioExercise::toMap() const {
  return ValueMap{{"id", id}, {"name", name}, {"duration", duration}, {"notes", notes ? Value(*notes) : Value()}};
}

CardioExercise CardioExercise::fromMap(const ValueMap& map) {
  CardioExercise cardio;
  if (const Value& v = map.value("id"); !v.isNull()) cardio.id = v.toString();
  if (const Value& v = map.value("name"); !v.isNull()) cardio.name = v.toString();
  if (const Value& v = map.value("duration"); !v.isNull()) cardio.duration = v.toInt();
  if (const Value& v = map.value("notes"); !v.isNull()) cardio.notes = v.toString();
  return cardio;
}
