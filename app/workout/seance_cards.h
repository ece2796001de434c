// The rows of the workout screen's lists: a card per phase, per exercise and per cardio entry, each
// holding the texts it shows; the workout types offered; a switch per muscle group.
#pragma once

#include "record_list_model.h"

#include <QString>

struct PhaseCard {
  QString title;
  QString startText;  // "18:05", "--:--" before the start
  QString endText;
  bool started = false;
  bool running = false;
  bool completed = false;
  QString durationText;  // once completed
  QString elapsedText;   // while running
  bool expanded = false;
  bool operator==(const PhaseCard&) const = default;
};

struct ExerciseCard {
  QString name;
  QString setCountText;
  QString tonnageText;
  bool operator==(const ExerciseCard&) const = default;
};

struct CardioCard {
  QString name;
  QString durationText;
  bool operator==(const CardioCard&) const = default;
};

struct PresetRow {
  QString key;
  QString name;
  QString description;  // its groups named, empty for "custom"
  bool operator==(const PresetRow&) const = default;
};

// A muscle group to switch on or off, here and in the exercise form's filter.
struct GroupRow {
  QString key;
  QString name;  // in the interface's language
  bool selected = false;
  bool operator==(const GroupRow&) const = default;
};

// Roles: the fields by their names.
class PhaseCardModel : public RecordListModel<PhaseCard> {
 public:
  explicit PhaseCardModel(QObject* parent = nullptr);
};

class ExerciseCardModel : public RecordListModel<ExerciseCard> {
 public:
  explicit ExerciseCardModel(QObject* parent = nullptr);
};

class CardioCardModel : public RecordListModel<CardioCard> {
 public:
  explicit CardioCardModel(QObject* parent = nullptr);
};

class PresetRowModel : public RecordListModel<PresetRow> {
 public:
  explicit PresetRowModel(QObject* parent = nullptr);
};

class GroupRowModel : public RecordListModel<GroupRow> {
 public:
  explicit GroupRowModel(QObject* parent = nullptr);
};
