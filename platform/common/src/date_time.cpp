#include <corvane/date_time.h>

#include <QDateTime>
#include <QRegularExpression>

namespace corvane {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerMilli = 1'000;
constexpr int64_t kMillisPerDay = 86'400'000;

// Division rounding toward negative infinity, so instants before the epoch split into the right second.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

int64_t utcMillis(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch(); }

QString format(int64_t micros, QChar separator) {
  const QDateTime local = QDateTime::fromSecsSinceEpoch(floorDiv(micros, kMicrosPerSecond), Qt::LocalTime);
  const int64_t subSecond = floorMod(micros, kMicrosPerSecond);
  const QDate date = local.date();
  const QTime time = local.time();
  QString text = QStringLiteral("%1-%2-%3%4%5:%6:%7.%8")
                     .arg(date.year(), 4, 10, QLatin1Char('0'))
                     .arg(date.month(), 2, 10, QLatin1Char('0'))
                     .arg(date.day(), 2, 10, QLatin1Char('0'))
                     .arg(separator)
                     .arg(time.hour(), 2, 10, QLatin1Char('0'))
                     .arg(time.minute(), 2, 10, QLatin1Char('0'))
                     .arg(time.second(), 2, 10, QLatin1Char('0'))
                     .arg(subSecond / kMicrosPerMilli, 3, 10, QLatin1Char('0'));
  if (const int64_t belowMilli = subSecond % kMicrosPerMilli; belowMilli != 0)
    text += QStringLiteral("%1").arg(belowMilli, 3, 10, QLatin1Char('0'));
  return text;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::fromQDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return std::nullopt;
  return LocalDateTime(dt.toMSecsSinceEpoch() * kMicrosPerMilli);
}

std::optional<LocalDateTime> LocalDateTime::fromLocal(int year, int month, int day, int hour, int minute, int second,
                                                      int microsecond) {
  const QDate date(year, month, day);
  const QTime time(hour, minute, second);
  if (!date.isValid() || !time.isValid() || microsecond < 0 || microsecond >= kMicrosPerSecond) return std::nullopt;
  const QDateTime local(date, time, Qt::LocalTime);
  int64_t millis;
  if (local.isValid()) {
    millis = local.toMSecsSinceEpoch();
  } else {
    // In a gap: read the fields with the offset in force before it, which lands after the gap.
    const int64_t asUtc = utcMillis(date, time);
    const int offsetBefore = QDateTime::fromMSecsSinceEpoch(asUtc - kMillisPerDay, Qt::LocalTime).offsetFromUtc();
    millis = asUtc - int64_t{offsetBefore} * 1000;
  }
  return LocalDateTime(millis * kMicrosPerMilli + microsecond);
}

int64_t LocalDateTime::millisSinceEpoch() const { return floorDiv(micros_, kMicrosPerMilli); }

QDateTime LocalDateTime::toQDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(millisSinceEpoch(), Qt::LocalTime);
}

int LocalDateTime::microsecond() const { return static_cast<int>(floorMod(micros_, kMicrosPerSecond)); }

QString LocalDateTime::toIso8601() const { return format(micros_, QLatin1Char('T')); }

QString LocalDateTime::toStandardString() const { return format(micros_, QLatin1Char(' ')); }

std::optional<LocalDateTime> LocalDateTime::tryParse(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      R"(^(\d{4})-(\d{2})-(\d{2}))"                                  // date
      R"((?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,6}))?)?)?)"  // time, seconds and fraction optional
      R"( ?(?:([Zz])|([+-])(\d{2})(?::?(\d{2}))?)?$)"));             // zone
  const QRegularExpressionMatch m = pattern.match(text.trimmed());
  if (!m.hasMatch()) return std::nullopt;

  const auto number = [&m](int group) { return m.captured(group).toInt(); };
  const int year = number(1), month = number(2), day = number(3);
  const int hour = number(4), minute = number(5), second = number(6);
  // The fraction read as microseconds: "5" is 500000, "012345" is 12345.
  const int microsecond = m.captured(7).leftJustified(6, QLatin1Char('0')).toInt();

  const bool utc = m.hasCaptured(8);
  const bool offset = m.hasCaptured(9);
  if (!utc && !offset) return fromLocal(year, month, day, hour, minute, second, microsecond);

  const QDate date(year, month, day);
  const QTime time(hour, minute, second);
  const int offsetHours = number(10), offsetMinutes = number(11);
  if (!date.isValid() || !time.isValid() || offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
  int64_t offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60;
  if (m.captured(9) == QLatin1String("-")) offsetSeconds = -offsetSeconds;
  return LocalDateTime((utcMillis(date, time) / 1000 - offsetSeconds) * kMicrosPerSecond + microsecond);
}

}  // namespace corvane
