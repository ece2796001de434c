/*
 * Turns saved workout documents into rows of a list model and finds a row by its document
 * identifier. SavedSeanceRow::of builds each row once from a snapshot, the model holds those rows
 * as roles, and indexOf searches them in their stored order.
 */
#include "saved_seance_model.h"

#include "seance_document.h"

#include <corvane/date_time.h>

#include <QDateTime>

SavedSeanceRow SavedSeanceRow::of(const corvane::DocumentSnapshot& document) {
  const corvane::Value& date = document.data.value("date");
  const corvane::LocalDateTime when =
      date.isTimestamp() ? corvane::LocalDateTime::fromTimestamp(date.toTimestamp()) : corvane::Clock::now();
  const corvane::Value& type = document.data.value("type");
  // A null or absent type is labelled as "custom"; any other value goes to workoutTypeLabel as its
  // display text.
  return {document.id, when.toQDateTime().toString("dd/MM/yyyy - HH:mm"),
          workoutTypeLabel(type.isNull() ? QStringLiteral("custom") : type.toDisplayString())};
}

SavedSeanceModel::SavedSeanceModel(QObject* parent)
    : RecordListModel({field("documentId", &SavedSeanceRow::id), field("title", &SavedSeanceRow::title),
                       field("subtitle", &SavedSeanceRow::subtitle), field("selected", &SavedSeanceRow::selected)},
                      parent) {}

int SavedSeanceModel::indexOf(const QString& id) const {
  for (int i = 0; i < size(); ++i)
    if (at(i).id == id) return i;
  return -1;
}
