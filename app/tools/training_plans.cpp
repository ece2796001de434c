/*
 * Builds the rows of the calculator's three plans and the list models that show them. The
 * progression's loads are derived from the one-rep maximum, while the powerlifting phases and
 * periodization blocks are fixed tables. Each model names its roles after the record's members, in
 * the listed order.
 */
#include "training_plans.h"

std::vector<ProgressionWeek> progressionWeeks(double oneRepMax, bool linear) {
  const auto week = [oneRepMax](int number, int percentage) {
    // The maximum is a double, so the product stays fractional: 120 at 85 per cent gives 120 * 85
    // / 100 = 102.
    return ProgressionWeek{number, percentage, oneRepMax * percentage / 100};
  };
  // The wave plan has three weeks, at 85, 65 and 75 per cent.
  if (!linear) return {week(1, 85), week(2, 65), week(3, 75)};
  std::vector<ProgressionWeek> weeks;
  // The linear plan adds 5 per cent each week, giving 65, 70, 75 and 80 per cent for weeks 1 to 4.
  for (int number = 1; number <= 4; ++number) weeks.push_back(week(number, 65 + 5 * (number - 1)));
  return weeks;
}

std::vector<PowerliftingPhase> powerliftingPhases() {
  return {{QStringLiteral("Hypertrophie"), 6, QStringLiteral("60-75%"), QStringLiteral("8-12")},
          {QStringLiteral("Force"), 3, QStringLiteral("80-90%"), QStringLiteral("3-5")},
          {QStringLiteral("Compétition"), 3, QStringLiteral("90-100%"), QStringLiteral("1-3")}};
}

std::vector<PeriodizationBlock> periodizationBlocks() {
  return {{QStringLiteral("Hypertrophie"), 6, QStringLiteral("60-75%")},
          {QStringLiteral("Force"), 4, QStringLiteral("80-90%")},
          {QStringLiteral("Spécialisation"), 2, QStringLiteral("90-100%")}};
}

// Roles are numbered from Qt::UserRole in list order, so week, percentage and load take UserRole,
// +1 and +2.
ProgressionWeekModel::ProgressionWeekModel(QObject* parent)
    : RecordListModel({field("week", &ProgressionWeek::week), field("percentage", &ProgressionWeek::percentage),
                       field("load", &ProgressionWeek::load)},
                      parent) {}

PowerliftingPhaseModel::PowerliftingPhaseModel(QObject* parent)
    : RecordListModel({field("phase", &PowerliftingPhase::phase), field("weeks", &PowerliftingPhase::weeks),
                       field("load", &PowerliftingPhase::load), field("reps", &PowerliftingPhase::reps)},
                      parent) {}

PeriodizationBlockModel::PeriodizationBlockModel(QObject* parent)
    : RecordListModel({field("block", &PeriodizationBlock::block), field("weeks", &PeriodizationBlock::weeks),
                       field("load", &PeriodizationBlock::load)},
                      parent) {}
