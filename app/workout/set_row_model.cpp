/*
 * Gives the set-row list its roles: four read from each row's ExerciseSet and five taken straight
 * from the row's own fields, each role a name paired with a reader of one row.
 */
#include "set_row_model.h"

#include "seance_provider.h"

// The rpe role turns a missing rating into 0, so the view cannot tell an unrated set from a rating
// of 0.
SetRowModel::SetRowModel(QObject* parent)
    : RecordListModel({{"repetitions", [](const SetRow& r) { return QVariant::fromValue(r.set.repetitions); }},
                       {"isBodyWeight", [](const SetRow& r) { return QVariant(r.set.isBodyWeight); }},
                       {"isUnilateral", [](const SetRow& r) { return QVariant(r.set.isUnilateral); }},
                       {"rpe", [](const SetRow& r) { return QVariant::fromValue(r.set.rpe.value_or(0)); }},
                       field("reps", &SetRow::reps),
                       field("load", &SetRow::load),
                       field("additional", &SetRow::additional),
                       field("loadUnreadable", &SetRow::loadUnreadable),
                       field("additionalUnreadable", &SetRow::additionalUnreadable)},
                      parent) {}
