// Local wall-clock date-times with microsecond resolution, and the clock that tests can set.
#pragma once

#include <corvane/value.h>

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

class QDateTime;

namespace corvane {

// A local date-time: microseconds since the epoch of the instant it denotes in the local time zone.
class LocalDateTime {
 public:
  LocalDateTime() = default;
  static LocalDateTime fromMicrosSinceEpoch(int64_t micros) { return LocalDateTime(micros); }
  static LocalDateTime fromMillisSinceEpoch(int64_t millis) { return LocalDateTime(millis * 1000); }
  // None for an invalid QDateTime.
  static std::optional<LocalDateTime> fromQDateTime(const QDateTime& dt);
  // Local fields; microsecond in 0..999999. None when a field is out of range. A time that the clocks skip
  // (a daylight-saving gap) moves forward by the gap, so 02:30 in a one-hour gap is 03:30.
  static std::optional<LocalDateTime> fromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                                                int second = 0, int microsecond = 0);
  static LocalDateTime fromTimestamp(Timestamp t) { return LocalDateTime(t.micros); }

  int64_t microsSinceEpoch() const { return _micros; }
  int64_t millisSinceEpoch() const;  // floor
  Timestamp toTimestamp() const { return Timestamp{_micros}; }
  QDateTime toQDateTime() const;  // local, milliseconds (the microseconds are dropped)
  int microsecond() const;        // 0..999999 within the second

  // "2024-03-05T18:04:09.012", or "2024-03-05T18:04:09.012345" when the part below the millisecond is not
  // zero. Local time, no zone designator.
  QString toIso8601() const;
  // "2024-03-05 18:04:09.012" / "2024-03-05 18:04:09.012345": the identifier form of new entries.
  QString toStandardString() const;
  // Reads every ISO 8601 form: calendar, ordinal and week dates, extended ("2024-03-05T18:04:09") or basic
  // ("20240305T180409"), reduced to the hour or the day, a fraction of any length on the last time field
  // (cut to the microsecond), 24:00 as the next midnight, "T", "t" or a blank before the time, a "Z" or an
  // offset +hh, +hhmm, +hh:mm (the instant it names); no designator is local time. Gives none instead of
  // failing.
  static std::optional<LocalDateTime> tryParse(const QString& text);

  LocalDateTime addMicros(int64_t us) const { return LocalDateTime(_micros + us); }
  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

 private:
  explicit LocalDateTime(int64_t micros) : _micros(micros) {}
  int64_t _micros = 0;
};

// Durations in microseconds.
using Micros = std::chrono::microseconds;
inline Micros operator-(const LocalDateTime& a, const LocalDateTime& b) {
  return Micros(a.microsSinceEpoch() - b.microsSinceEpoch());
}

// The application's clock. Real time by default; tests set or advance it.
class Clock {
 public:
  static LocalDateTime now();
  static void setFixed(LocalDateTime t);  // freezes the clock at t
  static void advance(Micros by);         // moves a fixed clock forward; freezes a real one at now + by
  static void reset();                    // back to real time
};

}  // namespace corvane
