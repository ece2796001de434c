// The calculator's training plans as rows: the weeks of the progression, the phases of a powerlifting
// cycle and the blocks of a periodization.
#pragma once

#include "record_list_model.h"

#include <QString>

#include <vector>

struct ProgressionWeek {
  int week = 0;
  int percentage = 0;  // of the maximum
  double load = 0;
  bool operator==(const ProgressionWeek&) const = default;
};

struct PowerliftingPhase {
  QString phase;
  int weeks = 0;
  QString load;  // a range of percentages, "60-75%"
  QString reps;
  bool operator==(const PowerliftingPhase&) const = default;
};

struct PeriodizationBlock {
  QString block;
  int weeks = 0;
  QString load;
  bool operator==(const PeriodizationBlock&) const = default;
};

// The weeks for a maximum: a linear plan climbs from 65 to 80 per cent, the other waves 85, 65, 75.
std::vector<ProgressionWeek> progressionWeeks(double oneRepMax, bool linear);
std::vector<PowerliftingPhase> powerliftingPhases();
std::vector<PeriodizationBlock> periodizationBlocks();

// Roles: the fields by their names.
class ProgressionWeekModel : public RecordListModel<ProgressionWeek> {
 public:
  explicit ProgressionWeekModel(QObject* parent = nullptr);
};

class PowerliftingPhaseModel : public RecordListModel<PowerliftingPhase> {
 public:
  explicit PowerliftingPhaseModel(QObject* parent = nullptr);
};

class PeriodizationBlockModel : public RecordListModel<PeriodizationBlock> {
 public:
  explicit PeriodizationBlockModel(QObject* parent = nullptr);
};
