// A decimal number read as users type it in English, French and Spanish, and when its field is marked.
#include "decimal_text.h"

#include <QTest>

// Lets QTest carry an optional double as a data column, which addColumn and QFETCH need for a type
// of their own.
Q_DECLARE_METATYPE(std::optional<double>)

class DecimalTextTest : public QObject {
  Q_OBJECT

 private slots:
  void typedTexts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<double>>("read");
    // none is the expected result for a text that must not be read as a number at all.
    const std::optional<double> none;
    QTest::newRow("a point, as English writes it") << "55.5" << std::optional(55.5);
    QTest::newRow("a comma, as French and Spanish write it") << "55,5" << std::optional(55.5);
    QTest::newRow("an additional weight with a comma") << "2,5" << std::optional(2.5);
    QTest::newRow("whole") << "80" << std::optional(80.0);
    QTest::newRow("white space around") << " 72,25\t" << std::optional(72.25);
    QTest::newRow("negative with a comma") << "-2,5" << std::optional(-2.5);
    QTest::newRow("no leading digit") << ",5" << std::optional(0.5);
    // A trailing separator reads as the whole part alone, so a field still being typed already
    // yields a value.
    QTest::newRow("half typed: the comma last") << "55," << std::optional(55.0);
    // With a single comma and nothing else, three following digits are still decimals, not a
    // thousands group: 1,234 reads as 1.234, never 1234.
    QTest::newRow("one comma of three digits is decimal") << "1,234" << std::optional(1.234);
    // Every text that mixes separators or repeats one gives none, whichever mark would be meant
    // for grouping.
    QTest::newRow("grouping point and decimal comma") << "1.234,5" << none;
    QTest::newRow("grouping comma and decimal point") << "1,234.5" << none;
    QTest::newRow("two commas") << "1,234,5" << none;
    QTest::newRow("two points") << "1.234.5" << none;
    QTest::newRow("a space inside") << "1 234,5" << none;
    QTest::newRow("a unit after it") << "55,5kg" << none;
    QTest::newRow("words") << "abc" << none;
    QTest::newRow("a separator alone") << "," << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blank") << "   " << none;
    // Words naming infinity or NaN give none: only finite values are read.
    QTest::newRow("not finite") << "inf" << none;
    QTest::newRow("not a number") << "nan" << none;
  }
  void typedTexts() {
    QFETCH(QString, typed);
    QFETCH(std::optional<double>, read);
    QCOMPARE(readDecimal(typed), read);
  }

  // An empty field is marked only where a number is required.
  void marks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("emptyAllowed");
    QTest::addColumn<bool>("marked");
    QTest::newRow("a number") << "55,5" << false << false;
    QTest::newRow("words") << "abc" << true << true;
    QTest::newRow("grouping") << "1.234,5" << true << true;
    // With emptyAllowed set, an empty or blank field is not marked, while unreadable text is
    // marked either way.
    QTest::newRow("empty, none allowed") << "" << true << false;
    QTest::newRow("blank, none allowed") << "  " << true << false;
    QTest::newRow("empty, a number required") << "" << false << true;
  }
  void marks() {
    QFETCH(QString, typed);
    QFETCH(bool, emptyAllowed);
    QFETCH(bool, marked);
    // A field is marked exactly when its text cannot be read and is not an allowed empty one.
    QCOMPARE(isUnreadableDecimal(typed, emptyAllowed), marked);
  }
};

QTEST_GUILESS_MAIN(DecimalTextTest)
#include "tst_decimal_text.moc"
