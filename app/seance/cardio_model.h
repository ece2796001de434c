// One cardio entry of a workout, with its map form.
#pragma once

#include <corvane/value.h>

#include <QString>

#include <cstdint>
#include <optional>

struct CardioExercise {
  QString id;  // given like an exercise's
  QString name;
  int64_t duration = 0;          // minutes
  std::optional<QString> notes;  // none rather than an empty text

  corvane::ValueMap toMap() const;
  corvane::ValueMap toJson() const { return toMap(); }
  // Absent or null values default (empty texts, 0 minutes, no notes); a value of another kind throws
  // corvane::TypeError.
  static CardioExercise fromMap(const corvane::ValueMap& map);

  friend bool operator==(const CardioExercise&, const CardioExercise&) = default;
};
