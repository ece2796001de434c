// One cardio entry of a workout, with its map form.
#pragma once

#include <corvane/value.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

// Reaches QML as a value (a screen's argument), never as a map or a text.
struct CardioExercise {
  Q_GADGET
  QML_VALUE_TYPE(cardioExercise)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(qint64 duration MEMBER duration)

 public:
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
