// The cards of the workout screen's sections: one per phase, per exercise and per cardio entry, each
// holding the texts it shows.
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
