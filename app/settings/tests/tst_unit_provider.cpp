// The weight unit: its stored key, its notification before the save, and weights shown as stored.
#include "preferences_folder.h"
#include "unit_provider.h"

#include <QFile>
#include "holder_scope.h"

#include <QSignalSpy>
#include <QTest>

class TestUnitProvider : public QObject {
  Q_OBJECT

 private slots:
  void firstStartShowsKilograms() {
    PreferencesFolder folder;
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    // With nothing stored the unit is kg, and loading writes no file.
    QCOMPARE(provider.unit(), QStringLiteral("kg"));
    QVERIFY(!folder.fileExists());
  }

  void storedUnitIsKeptAsItIs_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("kg") << "kg";
    QTest::newRow("lbs") << "lbs";
    // An unknown unit is kept exactly as stored rather than replaced by kg, and it also serves as
    // its own label.
    QTest::newRow("unknown unit") << "stone";
  }
  void storedUnitIsKeptAsItIs() {
    QFETCH(QString, stored);
    PreferencesFolder folder;
    folder.store().setString(QStringLiteral("unit"), stored);
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    QCOMPARE(provider.unit(), stored);
    QCOMPARE(provider.getLocalizedUnit(), stored);
  }

  void unreadableStoreKeepsKilograms() {
    PreferencesFolder folder;
    folder.makeReadsFail();
    // The failing read must warn under the loader's tag, and the unit stays at the kg default.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[UnitProvider/_loadUnit\\]")));
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    QCOMPARE(provider.unit(), QStringLiteral("kg"));
  }

  // A weight is shown as stored whatever the unit: typed in the unit of the label, it is never converted.
  void weightsAsStored_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("80 kg") << "kg" << 80.0 << "80";
    QTest::newRow("80 lbs") << "lbs" << 80.0 << "80";
    QTest::newRow("20 lbs") << "lbs" << 20.0 << "20";
    QTest::newRow("one decimal") << "kg" << 2.5 << "2.5";
    // formatWeight keeps at most two decimals and drops trailing zeros: 80.456 gives 80.46, 79.999
    // rounds up to 80, and 80.10 gives 80.1. Large values have no group separators.
    QTest::newRow("third decimal rounds") << "lbs" << 80.456 << "80.46";
    QTest::newRow("rounds to a whole number") << "kg" << 79.999 << "80";
    QTest::newRow("no trailing zero") << "kg" << 80.10 << "80.1";
    QTest::newRow("no grouping") << "kg" << 1234567.25 << "1234567.25";
    QTest::newRow("zero") << "kg" << 0.0 << "0";
    QTest::newRow("unknown unit") << "stone" << 80.5 << "80.5";
  }
  void weightsAsStored() {
    QFETCH(QString, unit);
    QFETCH(double, value);
    QFETCH(QString, text);
    PreferencesFolder folder;
    folder.store().setString(QStringLiteral("unit"), unit);
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    QCOMPARE(provider.unit(), unit);
    QCOMPARE(provider.formatWeight(value), text);
  }

  void formatIgnoresTheInterfaceLanguage() {
    PreferencesFolder folder;
    // A QLocale built with no argument copies the current default, and it is kept here so it can
    // be restored. Under the French locale, 1234.5 would be written with a comma as its decimal
    // separator.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    const QString text = provider.formatWeight(1234.5);
    // The default is restored before the comparison, so a failure cannot leave French in place for
    // later tests.
    QLocale::setDefault(previous);
    QCOMPARE(text, QStringLiteral("1234.5"));
  }

  void labelIsTheUnit() {
    PreferencesFolder folder;
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    QCOMPARE(provider.getLocalizedUnit(), QStringLiteral("kg"));
    provider.setUnit(QStringLiteral("lbs"));
    QCOMPARE(provider.getLocalizedUnit(), QStringLiteral("lbs"));
  }

  // Listeners hear of the new unit before it is written; a repeated choice notifies and writes again.
  void setUnitNotifiesThenStores() {
    PreferencesFolder folder;
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    QStringList storedWhenNotified;
    connect(&provider, &UnitProvider::unitChanged, this, [&] {
      // The unit is read from the file at the moment of notification. The label "none" marks a
      // unit key that is not yet in the file.
      storedWhenNotified << folder.written().value(QStringLiteral("unit")).toString(QStringLiteral("none"));
    });

    provider.setUnit(QStringLiteral("lbs"));
    QCOMPARE(folder.written().value(QStringLiteral("unit")).toString(), QStringLiteral("lbs"));
    // Removing the file lets the repeated choice be seen: the second setUnit must write the file
    // again.
    QVERIFY(QFile::remove(corvane::Preferences::instance().filePath()));

    provider.setUnit(QStringLiteral("lbs"));
    // Both notifications saw no unit on disk. The first came before any write, and the second came
    // after the file was removed.
    QCOMPARE(storedWhenNotified, QStringList({QStringLiteral("none"), QStringLiteral("none")}));
    QCOMPARE(folder.written().value(QStringLiteral("unit")).toString(), QStringLiteral("lbs"));
    QCOMPARE(provider.unit(), QStringLiteral("lbs"));
  }

  void failedSaveKeepsTheNewUnit() {
    PreferencesFolder folder;
    HolderScope scope_provider;
    UnitProvider& provider = *scope_provider.lookup<UnitProvider>();
    // Writes are made to fail only after loading, so only the save in setUnit fails.
    folder.makeWritesFail();
    QSignalSpy changed(&provider, &UnitProvider::unitChanged);
    // The failed save must warn under setUnit's tag, while the signal and the new unit still go
    // through.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[UnitProvider/setUnit\\]")));
    provider.setUnit(QStringLiteral("lbs"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(provider.unit(), QStringLiteral("lbs"));
  }
};

QTEST_MAIN(TestUnitProvider)
#include "tst_unit_provider.moc"
