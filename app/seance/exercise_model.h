// Strength exercises and their sets, with the map forms kept in the draft and in saved workouts.
#pragma once

#include <corvane/value.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// One set of a strength exercise. The creator gives every field; the record applies no defaults or ranges.
struct ExerciseSet {
  Q_GADGET
  QML_VALUE_TYPE(exerciseSet)
  Q_PROPERTY(qint64 repetitions MEMBER repetitions)
  Q_PROPERTY(bool isBodyWeight MEMBER isBodyWeight)
  Q_PROPERTY(bool isUnilateral MEMBER isUnilateral)

 public:
  int64_t repetitions = 0;
  std::optional<double> weight;  // load as typed, no unit conversion; ignored for a body-weight set
  bool isBodyWeight = false;
  std::optional<double> additionalWeight;  // the load of a body-weight set
  std::optional<int64_t> rpe;
  bool isUnilateral = false;  // one side at a time: counts twice in the tonnage

  // Replacements for copyWith: a field left empty keeps its value, so copyWith never clears anything.
  struct Changes {
    std::optional<int64_t> repetitions{};
    std::optional<double> weight{};
    std::optional<bool> isBodyWeight{};
    std::optional<double> additionalWeight{};
    std::optional<int64_t> rpe{};
    std::optional<bool> isUnilateral{};
  };

  // "weight" is null for a body-weight set whatever the field holds.
  corvane::ValueMap toMap() const;
  corvane::ValueMap toJson() const { return toMap(); }
  // Throws corvane::TypeError for a value of the wrong kind (an integer where a double is expected too).
  static ExerciseSet fromMap(const corvane::ValueMap& map);
  ExerciseSet copyWith(const Changes& changes) const;

  // repetitions x load, doubled when unilateral; the body weight itself never counts.
  double tonnage() const;

  friend bool operator==(const ExerciseSet&, const ExerciseSet&) = default;
};

// Reaches QML as a value (a screen's argument), never as a map or a text.
struct Exercise {
  Q_GADGET
  QML_VALUE_TYPE(exercise)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)

 public:
  QString id;  // the local date-time of its first save, in its standard text form
  QString name;
  std::vector<ExerciseSet> sets;

  corvane::ValueMap toMap() const;
  corvane::ValueMap toJson() const { return toMap(); }
  // "id" and "name" must be texts; "sets" absent or null gives none; other keys ("tonnage") are ignored.
  static Exercise fromMap(const corvane::ValueMap& map);

  double totalTonnage() const;

  friend bool operator==(const Exercise&, const Exercise&) = default;
};
