#include <corvane/date_time.h>

#include <QDateTime>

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

// The forms of ISO 8601 that a text may take: each of them read by a small cursor over the text.
class IsoReader {
 public:
  explicit IsoReader(QStringView text) : _text(text) {}

  bool atEnd() const { return _i == _text.size(); }
  bool eat(QChar c) {
    if (atEnd() || _text[_i] != c) return false;
    ++_i;
    return true;
  }
  bool eatAny(QStringView chars) {
    if (atEnd() || !chars.contains(_text[_i])) return false;
    ++_i;
    return true;
  }
  // One of `chars` when a digit follows it (the separator before a time, not a blank before a zone).
  bool eatBeforeDigit(QStringView chars) {
    if (_i + 1 >= _text.size() || !chars.contains(_text[_i]) || !isDigit(_text[_i + 1])) return false;
    ++_i;
    return true;
  }
  // The length of the run of digits at the cursor.
  qsizetype digitsAhead() const {
    qsizetype n = 0;
    while (_i + n < _text.size() && isDigit(_text[_i + n])) ++n;
    return n;
  }
  // Exactly `count` digits as a number; false (and nothing read) when they are not there.
  bool number(qsizetype count, int* out) {
    if (digitsAhead() < count) return false;
    int value = 0;
    for (qsizetype k = 0; k < count; ++k) value = value * 10 + _text[_i++].digitValue();
    *out = value;
    return true;
  }

  // A calendar date (YYYY-MM-DD, YYYYMMDD, YYYY-MM, YYYY), an ordinal date (YYYY-DDD, YYYYDDD) or a week
  // date (YYYY-Www-D, YYYYWwwD, YYYY-Www, YYYYWww); the first day of a month, year or week when reduced.
  QDate date() {
    int year, month = 1, day = 1, ordinal, week, weekday = 1;
    if (!number(4, &year)) return {};
    const bool extended = eat(u'-');
    if (eat(u'W')) {
      if (!number(2, &week)) return {};
      const bool hasWeekday = extended ? eat(u'-') : digitsAhead() == 1;
      if (hasWeekday && !number(1, &weekday)) return {};
      return weekDate(year, week, weekday);
    }
    switch (digitsAhead()) {
      case 0:
        return extended ? QDate() : QDate(year, 1, 1);
      case 3:
        if (!number(3, &ordinal)) return {};
        return ordinalDate(year, ordinal);
      case 2:
        if (!extended) return {};
        number(2, &month);
        if (eat(u'-') && !number(2, &day)) return {};
        return QDate(year, month, day);
      case 4:
        if (extended) return {};
        number(2, &month);
        number(2, &day);
        return QDate(year, month, day);
      default:
        return {};
    }
  }

  // hh, hh:mm, hh:mm:ss or hhmm, hhmmss, the last of them with an optional fraction ("." or ","), as
  // microseconds since midnight; -1 when malformed or out of range. 24:00 is the end of the day.
  int64_t timeOfDay() {
    constexpr int64_t kUnits[] = {3'600'000'000, 60'000'000, 1'000'000};
    int fields[3] = {0, 0, 0};
    if (!number(2, &fields[0])) return -1;
    int read = 1;
    const bool extended = !atEnd() && _text[_i] == u':';
    while (read < 3 && (extended ? eat(u':') : digitsAhead() >= 2)) {
      if (!number(2, &fields[read++])) return -1;
    }
    int64_t fraction = 0;
    if (eatAny(u".,")) {
      const qsizetype count = digitsAhead();
      if (count == 0) return -1;
      // Nine digits of the last field keep a microsecond even when that field is the hour; the rest is
      // dropped, so that ".1234567" as .NET writes it reads as 123456 microseconds.
      int64_t ninths = 0;
      for (qsizetype k = 0; k < 9; ++k) ninths = ninths * 10 + (k < count ? _text[_i + k].digitValue() : 0);
      _i += count;
      fraction = kUnits[read - 1] * ninths / 1'000'000'000;
    }
    if (fields[1] > 59 || fields[2] > 59) return -1;
    const int64_t micros = fields[0] * kUnits[0] + fields[1] * kUnits[1] + fields[2] * kUnits[2] + fraction;
    if (fields[0] == 24 && micros == 24 * kUnits[0]) return micros;
    return fields[0] < 24 ? micros : -1;
  }

  // "Z" or an offset +hh, +hhmm, +hh:mm, in seconds east of UTC; none when there is no designator.
  std::optional<int64_t> zone(bool* ok) {
    *ok = true;
    if (eatAny(u"Zz")) return 0;
    const bool west = !atEnd() && _text[_i] == u'-';
    if (!eatAny(u"+-")) return std::nullopt;
    int hours = 0, minutes = 0;
    *ok = number(2, &hours);
    const bool hasMinutes = *ok && (eat(u':') || digitsAhead() > 0);
    *ok = *ok && (!hasMinutes || number(2, &minutes)) && hours <= 23 && minutes <= 59;
    const int64_t seconds = (hours * 60 + minutes) * 60;
    return west ? -seconds : seconds;
  }

 private:
  static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

  static QDate ordinalDate(int year, int ordinal) {
    const QDate first(year, 1, 1);
    return ordinal >= 1 && ordinal <= first.daysInYear() ? first.addDays(ordinal - 1) : QDate();
  }

  // Week 1 is the week that holds 4 January; weeks start on Monday (weekday 1).
  static QDate weekDate(int year, int week, int weekday) {
    const QDate fourth(year, 1, 4);
    const QDate date = fourth.addDays(1 - fourth.dayOfWeek() + (week - 1) * 7 + (weekday - 1));
    int weekYear = 0;
    const bool inRange = week >= 1 && weekday >= 1 && weekday <= 7 && date.weekNumber(&weekYear) == week;
    return inRange && weekYear == year ? date : QDate();
  }

  QStringView _text;
  qsizetype _i = 0;
};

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

int64_t LocalDateTime::millisSinceEpoch() const { return floorDiv(_micros, kMicrosPerMilli); }

QDateTime LocalDateTime::toQDateTime() const {
  return QDateTime::fromMSecsSinceEpoch(millisSinceEpoch(), Qt::LocalTime);
}

int LocalDateTime::microsecond() const { return static_cast<int>(floorMod(_micros, kMicrosPerSecond)); }

QString LocalDateTime::toIso8601() const { return format(_micros, QLatin1Char('T')); }

QString LocalDateTime::toStandardString() const { return format(_micros, QLatin1Char(' ')); }

std::optional<LocalDateTime> LocalDateTime::tryParse(const QString& text) {
  const QString trimmed = text.trimmed();
  IsoReader reader(trimmed);
  QDate date = reader.date();
  if (!date.isValid()) return std::nullopt;
  int64_t time = 0;
  if (reader.eatBeforeDigit(u"Tt ") && (time = reader.timeOfDay()) < 0) return std::nullopt;
  reader.eat(u' ');
  bool zoneRead = false;
  const std::optional<int64_t> offset = reader.zone(&zoneRead);
  if (!zoneRead || !reader.atEnd()) return std::nullopt;
  if (time == kMillisPerDay * kMicrosPerMilli) {
    date = date.addDays(1);
    time = 0;
  }
  if (!offset) {
    const int64_t seconds = time / kMicrosPerSecond;
    return fromLocal(date.year(), date.month(), date.day(), static_cast<int>(seconds / 3600),
                     static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
                     static_cast<int>(time % kMicrosPerSecond));
  }
  return LocalDateTime(utcMillis(date, QTime(0, 0)) * kMicrosPerMilli + time - *offset * kMicrosPerSecond);
}

}  // namespace corvane
