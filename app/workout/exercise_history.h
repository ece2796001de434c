// What was done last time: the newest saved workout of the user holding an exercise of a given name.
#pragma once

#include <corvane/value.h>

#include <QString>

#include <optional>

#include <qcorotask.h>

class ExerciseHistory {
 public:
  ExerciseHistory() = delete;

  // The first element named exactly `name` of the list `listKey` ("exercises" or "cardioExercises") of the
  // newest of the user's saved workouts by "date" that holds one, copied with "date" set to that workout's
  // date; none when no workout holds one. The workouts are read newest first in pages that grow from
  // `firstPage`, so a recent match costs the same whatever the length of the history. A list that is not
  // a list, or an element that is not a map, throws corvane::TypeError; store failures throw
  // corvane::FirestoreException.
  static QCoro::Task<std::optional<corvane::ValueMap>> findLast(QString uid, QString listKey, QString name,
                                                                int firstPage = 10);

  // A stored date as the cards show it: "dd/MM/yyyy" in local time. Throws corvane::TypeError when the
  // value is not a timestamp.
  static QString formatDate(const corvane::Value& date);
};
