// The saved workouts as the editor and the calendar export list them: one row per document, in the order
// the pages came.
#pragma once

#include "record_list_model.h"

#include <corvane/document_store.h>

#include <QString>

struct SavedSeanceRow {
  QString id;
  QString title;     // its local date and time, "05/03/2024 - 18:00"
  QString subtitle;  // its type's label
  bool selected = false;

  // The row of a saved workout; a document without a date shows the present moment.
  static SavedSeanceRow of(const corvane::DocumentSnapshot& document);
  bool operator==(const SavedSeanceRow&) const = default;
};

// Roles: documentId, title, subtitle, selected.
class SavedSeanceModel : public RecordListModel<SavedSeanceRow> {
 public:
  explicit SavedSeanceModel(QObject* parent = nullptr);

  // The row of that document, -1 when none shows it.
  int indexOf(const QString& id) const;
};
