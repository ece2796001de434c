/*
 * Converts a workout phase's stopwatch to and from two map forms, one keeping its times as
 * ISO-8601 texts and one as store timestamps, and measures how long the phase lasted. An unset
 * time is written as null in either form. When read back, a missing or unreadable time becomes an
 * unset time, and a missing name becomes "unknown".
 */
#include "seance_provider_phase.h"

using corvane::Clock;
using corvane::LocalDateTime;
using corvane::Micros;
using corvane::Value;
using corvane::ValueMap;

namespace {

QString nameOrUnknown(const ValueMap& map) {
  const Value& v = map.value("name");
  return v.isNull() ? QStringLiteral("unknown") : v.toString();
}

Value isoOrNull(const std::optional<LocalDateTime>& t) { return t ? Value(t->toIso8601()) : Value(); }
Value timestampOrNull(const std::optional<LocalDateTime>& t) { return t ? Value(t->toTimestamp()) : Value(); }

std::optional<LocalDateTime> parseIso(const Value& v) {
  if (v.isNull()) return std::nullopt;
  return LocalDateTime::tryParse(v.toString());
}

// Unlike parseIso, no text is read here: only a value that already holds a timestamp gives a time.
std::optional<LocalDateTime> timestampOnly(const Value& v) {
  if (!v.isTimestamp()) return std::nullopt;
  return LocalDateTime::fromTimestamp(v.toTimestamp());
}

}  // namespace

ValueMap PhaseChronometre::toMap() const {
  return ValueMap{{"name", name}, {"startTime", isoOrNull(startTime)}, {"endTime", isoOrNull(endTime)}};
}

PhaseChronometre PhaseChronometre::fromMap(const ValueMap& map) {
  return {nameOrUnknown(map), parseIso(map.value("startTime")), parseIso(map.value("endTime"))};
}

ValueMap PhaseChronometre::toFirestoreMap() const {
  return ValueMap{{"name", name}, {"start", timestampOrNull(startTime)}, {"end", timestampOrNull(endTime)}};
}

PhaseChronometre PhaseChronometre::fromFirestoreMap(const ValueMap& map) {
  return {nameOrUnknown(map), timestampOnly(map.value("start")), timestampOnly(map.value("end"))};
}

std::optional<Micros> PhaseChronometre::duration() const {
  if (!startTime || !endTime) return std::nullopt;
  return *endTime - *startTime;
}

Micros PhaseChronometre::currentDuration() const {
  if (!startTime) return Micros::zero();
  // An ended phase has a fixed length. A running one grows with the clock: a phase started 90 s
  // ago and not ended gives 90 s.
  return (endTime ? *endTime : Clock::now()) - *startTime;
}
