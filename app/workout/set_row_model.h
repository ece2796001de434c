// The set rows of the add/edit exercise screen: each set with the three text fields it is typed in.
#pragma once

#include "exercise_model.h"
#include "record_list_model.h"

class EditableText;

struct SetRow {
  ExerciseSet set;
  EditableText* reps = nullptr;
  EditableText* load = nullptr;
  EditableText* additional = nullptr;
  bool operator==(const SetRow&) const = default;
};

// Roles: repetitions, isBodyWeight, isUnilateral, rpe (0: none), and the fields reps, load, additional.
class SetRowModel : public RecordListModel<SetRow> {
 public:
  explicit SetRowModel(QObject* parent = nullptr);
};
