/*
 * Tests LocalDateTime in Paris time: text forms and their round trips, lenient and every ISO 8601
 * parsing form, the spring gap and the autumn repeated hour, out-of-range fields, flooring before
 * the epoch, QDateTime conversion, and a Clock that can be fixed and advanced. Expected instants
 * are written as UTC fields through utcMicros, so each row states the local-to-UTC shift it
 * expects. The time zone is set before any test runs, and cleanup resets the Clock after each test
 * so a fixed clock does not leak into the next one.
 */
#include <corvane/date_time.h>

#include <QDateTime>
#include <QTest>

#include <ctime>

using namespace corvane;

namespace {

// The cases are written for Paris: UTC+1, and UTC+2 from 2024-03-31 02:00 to 2024-10-27 03:00.
const bool parisTime = [] {
  // This runs during static initialization, before main and any test; tzset makes the C library
  // read the new TZ.
  qputenv("TZ", "Europe/Paris");
  tzset();
  return true;
}();

using OptionalMicros = std::optional<qint64>;

// Dereferences without a check, so it is only called with fields that form a valid local time.
LocalDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return *LocalDateTime::fromLocal(y, mo, d, h, mi, s, us);
}

// An instant given by its UTC fields.
qint64 utcMicros(int y, int mo, int d, int h, int mi, int s, int us = 0) {
  // Milliseconds from QDateTime times 1000 plus the extra microseconds: utcMicros(2023, 12, 31,
  // 23, 0, 0) is Paris midnight on 2024-01-01.
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toMSecsSinceEpoch() * 1000 + us;
}

// Turns an optional time into optional microseconds, so QCOMPARE compares instants and can print
// both sides.
OptionalMicros micros(const std::optional<LocalDateTime>& t) {
  return t ? OptionalMicros(t->microsSinceEpoch()) : std::nullopt;
}

}  // namespace

// Needed so OptionalMicros can be a QTest data column.
Q_DECLARE_METATYPE(OptionalMicros)

class TestDateTime : public QObject {
  Q_OBJECT

 private slots:
  // Fails early if TZ did not take effect: Paris midnight on 1 January is 23:00 UTC the day
  // before.
  void initTestCase() { QCOMPARE(local(2024, 1, 1).microsSinceEpoch(), utcMicros(2023, 12, 31, 23, 0, 0)); }
  // Tests that fix the Clock would otherwise leave it fixed for the tests after them.
  void cleanup() { Clock::reset(); }

  void textForms_data() {
    QTest::addColumn<qint64>("instant");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("standard");
    // 17:04 UTC is 18:04 in Paris winter; 12000 µs is a whole millisecond and prints three digits,
    // while 12345 µs prints all six.
    QTest::newRow("milliseconds only") << utcMicros(2024, 3, 5, 17, 4, 9, 12000) << "2024-03-05T18:04:09.012"
                                       << "2024-03-05 18:04:09.012";
    QTest::newRow("microseconds") << utcMicros(2024, 3, 5, 17, 4, 9, 12345) << "2024-03-05T18:04:09.012345"
                                  << "2024-03-05 18:04:09.012345";
    QTest::newRow("whole second") << utcMicros(2024, 3, 5, 17, 4, 9) << "2024-03-05T18:04:09.000"
                                  << "2024-03-05 18:04:09.000";
    QTest::newRow("one microsecond") << utcMicros(2024, 3, 5, 17, 4, 9, 1) << "2024-03-05T18:04:09.000001"
                                     << "2024-03-05 18:04:09.000001";
    // In July, Paris is UTC+2, so 10:00 UTC prints as 12:00.
    QTest::newRow("summer time") << utcMicros(2024, 7, 1, 10, 0, 0) << "2024-07-01T12:00:00.000"
                                 << "2024-07-01 12:00:00.000";
    // One microsecond before the epoch is 23:59:59.999999 UTC, which is 00:59:59.999999 in Paris.
    QTest::newRow("before the epoch") << qint64{-1} << "1970-01-01T00:59:59.999999"
                                      << "1970-01-01 00:59:59.999999";
    QTest::newRow("a millisecond before the epoch") << qint64{-1000} << "1970-01-01T00:59:59.999"
                                                    << "1970-01-01 00:59:59.999";
  }
  // Each instant must format to both forms, parse back from each, and survive a Timestamp round
  // trip with the same microseconds.
  void textForms() {
    QFETCH(qint64, instant);
    QFETCH(QString, iso);
    QFETCH(QString, standard);
    const auto t = LocalDateTime::fromMicrosSinceEpoch(instant);
    QCOMPARE(t.toIso8601(), iso);
    QCOMPARE(t.toStandardString(), standard);
    QCOMPARE(micros(LocalDateTime::tryParse(iso)), OptionalMicros(instant));
    QCOMPARE(micros(LocalDateTime::tryParse(standard)), OptionalMicros(instant));
    QCOMPARE(LocalDateTime::fromTimestamp(t.toTimestamp()), t);
    QCOMPARE(t.toTimestamp().micros, instant);
  }

  void lenientParsing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalMicros>("expected");
    // Wraps an expected instant; rows that must fail to parse use an empty OptionalMicros instead.
    const auto at = [](qint64 us) { return OptionalMicros(us); };
    QTest::newRow("no fraction") << "2024-03-05T18:04:09" << at(utcMicros(2024, 3, 5, 17, 4, 9));
    QTest::newRow("space, no fraction") << "2024-03-05 18:04:09" << at(utcMicros(2024, 3, 5, 17, 4, 9));
    QTest::newRow("one fraction digit") << "2024-03-05T18:04:09.5" << at(utcMicros(2024, 3, 5, 17, 4, 9, 500000));
    // Fraction digits scale to microseconds: ".5" is 500000 µs and ".0123" is 12300 µs.
    QTest::newRow("four fraction digits") << "2024-03-05T18:04:09.0123" << at(utcMicros(2024, 3, 5, 17, 4, 9, 12300));
    QTest::newRow("no seconds") << "2024-03-05T18:04" << at(utcMicros(2024, 3, 5, 17, 4, 0));
    // A date alone is local midnight, 23:00 UTC on the day before.
    QTest::newRow("date alone") << "2024-03-05" << at(utcMicros(2024, 3, 4, 23, 0, 0));
    QTest::newRow("surrounding blanks") << " 2024-03-05 18:04:09 " << at(utcMicros(2024, 3, 5, 17, 4, 9));
    // With Z the fields are UTC, so no Paris shift applies.
    QTest::newRow("Z") << "2024-03-05T18:04:09.012345Z" << at(utcMicros(2024, 3, 5, 18, 4, 9, 12345));
    // An explicit offset replaces the local zone: 18:04:09 at +05:30 is 12:34:09 UTC.
    QTest::newRow("positive offset") << "2024-03-05T18:04:09+05:30" << at(utcMicros(2024, 3, 5, 12, 34, 9));
    QTest::newRow("negative offset, no colon")
        << "2024-03-05T18:04:09.250-0200" << at(utcMicros(2024, 3, 5, 20, 4, 9, 250000));
    QTest::newRow("offset in hours") << "2024-03-05T18:04:09+01" << at(utcMicros(2024, 3, 5, 17, 4, 9));
    // 23:30 at -01:00 is 00:30 UTC on the next day, so the offset must carry the date too.
    QTest::newRow("offset across midnight") << "2024-03-05T23:30:00-01:00" << at(utcMicros(2024, 3, 6, 0, 30, 0));
    QTest::newRow("empty") << "" << OptionalMicros();
    QTest::newRow("words") << "yesterday" << OptionalMicros();
    QTest::newRow("month 13") << "2024-13-01T00:00:00" << OptionalMicros();
    QTest::newRow("30 February") << "2024-02-30" << OptionalMicros();
    // Hour 24 is refused once anything follows 24:00; 24:00 itself is accepted in everyIsoForm.
    QTest::newRow("hour 24 past midnight") << "2024-03-05T24:00:01" << OptionalMicros();
    QTest::newRow("minute 60") << "2024-03-05T18:60:00" << OptionalMicros();
    // Each field must keep its full digit count.
    QTest::newRow("single-digit month") << "2024-3-05" << OptionalMicros();
    QTest::newRow("offset of 24 hours") << "2024-03-05T18:04:09+24:00" << OptionalMicros();
    QTest::newRow("trailing text") << "2024-03-05T18:04:09 and more" << OptionalMicros();
    QTest::newRow("dot without digits") << "2024-03-05T18:04:09." << OptionalMicros();
    // One time must not mix the basic and the extended form.
    QTest::newRow("basic and extended time mixed") << "2024-03-05T18:0409" << OptionalMicros();
    QTest::newRow("extended date, basic month and day") << "2024-0305" << OptionalMicros();
    QTest::newRow("basic year and month") << "202403" << OptionalMicros();
    // 2023 has 365 days, and 2023 has no week 53; weekdays run 1 to 7.
    QTest::newRow("day 366 of a common year") << "2023-366" << OptionalMicros();
    QTest::newRow("week 53 of a 52-week year") << "2023-W53" << OptionalMicros();
    QTest::newRow("weekday 8") << "2024-W10-8" << OptionalMicros();
    QTest::newRow("T and nothing") << "2024-03-05T" << OptionalMicros();
  }
  // Each form of ISO 8601 names the same instant as its extended form.
  void everyIsoForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("extended");
    // Uses the text as the row name as well, so a failing row names its input.
    const auto row = [](const char* text, const char* extended) { QTest::newRow(text) << text << extended; };
    row("20240305T180409Z", "2024-03-05T18:04:09Z");
    row("20240305T180409.5Z", "2024-03-05T18:04:09.5Z");
    row("20240305T180409,5+0100", "2024-03-05T18:04:09.5+01:00");
    row("20240305T1804", "2024-03-05T18:04");
    row("20240305T18", "2024-03-05T18:00");
    row("20240305", "2024-03-05");
    row("2024-03-05T18", "2024-03-05T18:00");
    row("2024-03-05T18Z", "2024-03-05T18:00:00Z");
    row("2024-03-05t18:04:09,25", "2024-03-05T18:04:09.25");
    // Digits past the sixth are cut off, not rounded: .1234567 becomes .123456.
    row("2024-03-05T18:04:09.1234567", "2024-03-05T18:04:09.123456");
    row("2024-03-05T18:04:09.123456789012Z", "2024-03-05T18:04:09.123456Z");
    // A fraction on the last field given is a share of that unit: hour 18.5 is 18:30 and minute
    // 04.5 is 04:30.
    row("2024-03-05T18.5", "2024-03-05T18:30");
    row("2024-03-05T18:04.5", "2024-03-05T18:04:30");
    // 24:00 is midnight at the start of the next day.
    row("2024-03-05T24:00", "2024-03-06T00:00");
    row("2024-03-05T24:00:00.000Z", "2024-03-06T00:00:00Z");
    // Missing month and day default to the first.
    row("2024-03", "2024-03-01");
    row("2024", "2024-01-01");
    // Ordinal day 65 of leap 2024 is 31 + 29 + 5, that is 5 March.
    row("2024-065", "2024-03-05");
    row("2024065T180409", "2024-03-05T18:04:09");
    row("2024-366", "2024-12-31");
    // Week dates: day 2 of week 10 of 2024 is Tuesday 5 March, and a week without a day is its
    // Monday.
    row("2024-W10-2", "2024-03-05");
    row("2024W102T18", "2024-03-05T18:00");
    row("2024-W10", "2024-03-04");
    // Week dates can cross the year: 2020-W53-7 falls in 2021, and 2025-W01-1 falls in 2024.
    row("2020-W53-7", "2021-01-03");
    row("2025-W01-1", "2024-12-30");
    // Blanks are allowed between date, time and Z.
    row("2024-03-05 18:04:09 Z", "2024-03-05T18:04:09Z");
    row("2024-03-05 Z", "2024-03-05T00:00:00Z");
  }
  void everyIsoForm() {
    QFETCH(QString, text);
    QFETCH(QString, extended);
    // The extended form has to parse itself, or the comparison below would pass with two empty
    // results.
    const auto expected = LocalDateTime::tryParse(extended);
    QVERIFY(expected);
    QCOMPARE(micros(LocalDateTime::tryParse(text)), micros(expected));
  }

  void lenientParsing() {
    QFETCH(QString, text);
    QFETCH(OptionalMicros, expected);
    QCOMPARE(micros(LocalDateTime::tryParse(text)), expected);
  }

  // Local times in the gap are moved forward by the missing hour.
  void daylightSavingGapMovesForward() {
    // 02:00 to 03:00 does not exist on 2024-03-31.
    const auto inGap = LocalDateTime::fromLocal(2024, 3, 31, 2, 30);
    QVERIFY(inGap);
    // 02:30 does not exist, so it becomes 03:30 summer time, which is 01:30 UTC.
    QCOMPARE(inGap->microsSinceEpoch(), utcMicros(2024, 3, 31, 1, 30, 0));
    QCOMPARE(inGap->toIso8601(), QStringLiteral("2024-03-31T03:30:00.000"));
    // Parsing the gap time gives the same instant as building it from fields.
    QCOMPARE(micros(LocalDateTime::tryParse("2024-03-31T02:30:00")), micros(inGap));
  }

  // On 2024-10-27 the hour from 02:00 to 03:00 happens twice.
  void repeatedHourKeepsItsText() {
    const QString text = QStringLiteral("2024-10-27T02:30:00.000");
    const auto t = LocalDateTime::tryParse(text);
    QVERIFY(t);
    QCOMPARE(t->toIso8601(), text);
    // Both instants of the repeated hour show the same wall time.
    QCOMPARE(LocalDateTime::fromMicrosSinceEpoch(utcMicros(2024, 10, 27, 0, 30, 0)).toIso8601(), text);
    QCOMPARE(LocalDateTime::fromMicrosSinceEpoch(utcMicros(2024, 10, 27, 1, 30, 0)).toIso8601(), text);
  }

  void fieldsOutOfRangeGiveNone() {
    // 2023 is not a leap year, and microseconds must lie from 0 to 999999.
    QVERIFY(!LocalDateTime::fromLocal(2023, 2, 29));
    QVERIFY(!LocalDateTime::fromLocal(2024, 3, 5, 12, 0, 0, 1000000));
    QVERIFY(!LocalDateTime::fromLocal(2024, 3, 5, 12, 0, 0, -1));
  }

  // Milliseconds and the sub-second part both floor towards earlier times.
  void millisecondsAndMicrosecondsFloorBeforeTheEpoch() {
    const auto t = LocalDateTime::fromMicrosSinceEpoch(-1500);
    // -1500 µs lies within millisecond -2, and is 998500 µs into the second that starts at -1 s.
    QCOMPARE(t.millisSinceEpoch(), -2);
    QCOMPARE(t.microsecond(), 998500);
  }

  void qDateTimeConversion() {
    const LocalDateTime t = local(2024, 3, 5, 18, 4, 9, 12345);
    const QDateTime qt = t.toQDateTime();
    // QDateTime keeps only milliseconds, so 12345 µs becomes 12 ms, and converting back gives
    // 12000 µs.
    QCOMPARE(qt, QDateTime(QDate(2024, 3, 5), QTime(18, 4, 9, 12), Qt::LocalTime));
    QCOMPARE(LocalDateTime::fromQDateTime(qt), local(2024, 3, 5, 18, 4, 9, 12000));
    // A UTC QDateTime converts to the same instant as building it from milliseconds.
    QCOMPARE(LocalDateTime::fromQDateTime(QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC)),
             LocalDateTime::fromMillisSinceEpoch(-1));
    // -1 µs floors to -1 ms, not 0.
    QCOMPARE(LocalDateTime::fromMicrosSinceEpoch(-1).toQDateTime().toMSecsSinceEpoch(), -1);
    // An invalid QDateTime has no LocalDateTime.
    QVERIFY(!LocalDateTime::fromQDateTime(QDateTime()));
  }

  void clockCanBeFixedAndAdvanced() {
    const LocalDateTime start = local(2024, 3, 5, 18, 4, 9, 12345);
    Clock::setFixed(start);
    QCOMPARE(Clock::now(), start);
    // Advancing a fixed clock moves it by exactly the given duration, keeping the microseconds.
    Clock::advance(std::chrono::hours(24));
    QCOMPARE(Clock::now() - start, Micros(std::chrono::hours(24)));
    QCOMPARE(Clock::now().toIso8601(), QStringLiteral("2024-03-06T18:04:09.012345"));
  }

  void clockRunsInRealTimeByDefault() {
    // reset after setFixed must restore real time, which the check against the system clock below
    // confirms within 5 seconds.
    Clock::setFixed(local(2000, 1, 1));
    Clock::reset();
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const qint64 now = Clock::now().millisSinceEpoch();
    QVERIFY(now >= before);
    QVERIFY(now - before < 5000);
  }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, which needs no display.
QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_date_time.moc"
