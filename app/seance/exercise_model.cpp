/*
 * Converts workout sets and exercises to and from value maps and sums their tonnage.
 * Exercise::toMap writes each set through ExerciseSet::toMap, and Exercise::fromMap reads each set
 * back through ExerciseSet::fromMap. Optional numbers go out as null when absent and come back as
 * none when null or absent, and missing flags read false.
 */
#include "exercise_model.h"

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

// Absent optionals are written as null values rather than left out, so every key is always present
// in the map.
Value optionalValue(const std::optional<double>& v) { return v ? Value(*v) : Value(); }
Value optionalValue(const std::optional<int64_t>& v) { return v ? Value(*v) : Value(); }

// A double, or none when absent or null; an integer is a type error like any other kind.
std::optional<double> optionalDouble(const ValueMap& map, const QString& key) {
  const Value& v = map.value(key);
  if (v.isNull()) return std::nullopt;
  return v.toDouble();
}

// An absent key reads as null, so a map without the flag yields false rather than a type error.
bool boolOrFalse(const ValueMap& map, const QString& key) {
  const Value& v = map.value(key);
  return v.isNull() ? false : v.toBool();
}

}  // namespace

// Literal keys: a draft holds hundreds of sets, and a key made from a C string would be allocated each time.
ValueMap ExerciseSet::toMap() const {
  // A body-weight set stores null for weight, so its weight is none after a round trip even if it
  // was set.
  return ValueMap{
      {QStringLiteral("repetitions"), repetitions},
      {QStringLiteral("weight"), isBodyWeight ? Value() : optionalValue(weight)},
      {QStringLiteral("isBodyWeight"), isBodyWeight},
      {QStringLiteral("additionalWeight"), optionalValue(additionalWeight)},
      {QStringLiteral("rpe"), optionalValue(rpe)},
      {QStringLiteral("isUnilateral"), isUnilateral},
  };
}

ExerciseSet ExerciseSet::fromMap(const ValueMap& map) {
  ExerciseSet set;
  set.repetitions = map.value("repetitions").toInt();
  set.weight = optionalDouble(map, "weight");
  set.isBodyWeight = boolOrFalse(map, "isBodyWeight");
  set.additionalWeight = optionalDouble(map, "additionalWeight");
  const Value& rpe = map.value("rpe");
  if (!rpe.isNull()) set.rpe = rpe.toInt();
  set.isUnilateral = boolOrFalse(map, "isUnilateral");
  return set;
}

// Only the fields given in the changes replace the current ones; every other field keeps its
// value.
ExerciseSet ExerciseSet::copyWith(const Changes& c) const {
  ExerciseSet set = *this;
  if (c.repetitions) set.repetitions = *c.repetitions;
  if (c.weight) set.weight = c.weight;
  if (c.isBodyWeight) set.isBodyWeight = *c.isBodyWeight;
  if (c.additionalWeight) set.additionalWeight = c.additionalWeight;
  if (c.rpe) set.rpe = c.rpe;
  if (c.isUnilateral) set.isUnilateral = *c.isUnilateral;
  return set;
}

// The load is the added weight for a body-weight set, otherwise the weight, and 0 when absent. A
// unilateral set counts both sides: 10 reps of 40 give 10 × 40 × 2 = 800, and a body-weight set
// with no added load gives 0.
double ExerciseSet::tonnage() const {
  const double load = isBodyWeight ? additionalWeight.value_or(0.0) : weight.value_or(0.0);
  return repetitions * load * (isUnilateral ? 2 : 1);
}

ValueMap Exercise::toMap() const {
  ValueList list;
  list.reserve(sets.size());
  for (const ExerciseSet& set : sets) list.emplace_back(set.toMap());
  return ValueMap{
      {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("sets"), std::move(list)}};
}

Exercise Exercise::fromMap(const ValueMap& map) {
  Exercise exercise;
  exercise.id = map.value("id").toString();
  exercise.name = map.value("name").toString();
  const Value& sets = map.value("sets");
  if (!sets.isNull()) {
    // Each entry of the list must itself be a map; a null list leaves the exercise with no sets.
    for (const Value& entry : sets.toList()) exercise.sets.push_back(ExerciseSet::fromMap(entry.toMap()));
  }
  return exercise;
}

double Exercise::totalTonnage() const {
  double total = 0.0;
  for (const ExerciseSet& set : sets) total += set.tonnage();
  return total;
}
