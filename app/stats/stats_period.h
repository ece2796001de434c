// The periods both statistics screens offer: "7days", "30days" and "12months", counted back from now.
#pragma once

#include <corvane/date_time.h>

#include <QString>

#include <cstdint>

namespace stats_period {

// The period's length in seconds; an unknown key counts as 7 days.
inline int64_t seconds(const QString& key) {
  if (key == QLatin1String("30days")) return 2592000;
  if (key == QLatin1String("12months")) return 31536000;  // 365 days, not calendar months
  return 604800;
}

// The number of days the per-day averages divide by; an unknown key counts as a year.
inline int divisor(const QString& key) {
  if (key == QLatin1String("7days")) return 7;
  if (key == QLatin1String("30days")) return 30;
  return 365;
}

// The oldest "date" that still belongs to the period: now minus its length.
inline corvane::LocalDateTime start(const QString& key) {
  return corvane::Clock::now().addMicros(-seconds(key) * 1000000);
}

}  // namespace stats_period
