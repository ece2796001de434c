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
  // The load or additional-weight field shows a text that does not read as a number.
  bool loadUnreadable = false;
  bool additionalUnreadable = false;
  bool operator==(const SetRow&) const = default;
};

// Roles: repetitions, isBodyWeight, isUnilateral, rpe (0: none), the fields reps, load, additional, and
// loadUnreadable, additionalUnreadable.
class SetRowModel : public RecordListModel<SetRow> {
 public:
  explicit SetRowModel(QObject* parent = nullptr);
};
