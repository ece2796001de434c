// The stopwatch of one of a workout's phases, with its local (ISO text) and cloud (timestamp) map forms.
#pragma once

#include <corvane/date_time.h>
#include <corvane/value.h>

#include <QString>

#include <optional>

struct PhaseChronometre {
  QString name;  // "warmup", "training" or "cardio" for the engine's phases; a stored one may differ
  std::optional<corvane::LocalDateTime> startTime{};
  std::optional<corvane::LocalDateTime> endTime{};

  bool isStarted() const { return startTime.has_value(); }
  bool isRunning() const { return startTime && !endTime; }

  // {"name", "startTime", "endTime"}, the times as ISO-8601 texts or null.
  corvane::ValueMap toMap() const;
  // "name" defaults to "unknown"; a time text that does not parse gives none, never an error.
  static PhaseChronometre fromMap(const corvane::ValueMap& map);
  // {"name", "start", "end"}, the times as store timestamps or null.
  corvane::ValueMap toFirestoreMap() const;
  // Only timestamps are taken as times; any other value gives none.
  static PhaseChronometre fromFirestoreMap(const corvane::ValueMap& map);

  // end - start when both are set (negative when the end lies before the start).
  std::optional<corvane::Micros> duration() const;
  // Zero without a start, end - start when ended, now - start while running.
  corvane::Micros currentDuration() const;
};
