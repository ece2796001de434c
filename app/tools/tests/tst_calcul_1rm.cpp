// The one-repetition-maximum calculator: each formula against values worked out by hand, in kilograms and
// pounds; the validators; the loads of the slider and the plans; reset.
#include "app_localizations.h"
#include "calcul_1rm_widget.h"
#include "holder_scope.h"
#include "preferences_folder.h"
#include "unit_provider.h"

#include <QSignalSpy>
#include <QTest>

// Each test runs in a fresh preferences folder and holder scope, so a unit chosen in one test does
// not carry into the next.
class Calcul1RMTest : public QObject {
  Q_OBJECT

  // A calculator with its fields filled and Calculate pressed.
  static void calculate(Calcul1RMPageState& calc, const QString& formula, const QString& weight, const QString& reps) {
    // The formula is set first because the repetitions' validator depends on it. setProperty goes
    // through the property's WRITE method, as a QML binding would.
    calc.setSelectedFormula(formula);
    calc.setProperty("weightText", weight);
    calc.setProperty("repsText", reps);
    calc._calculate1RM();
  }

  static QStringList loads(const Calcul1RMPageState& calc) {
    QStringList shown;
    // Loads are compared as shown text, through formatWeight.
    for (const ProgressionWeek& week : calc.progressionPlan()->rows()) shown << calc.formatWeight(week.load);
    return shown;
  }

 private slots:
  void init() {
    _prefs = std::make_unique<PreferencesFolder>();
    _scope = std::make_unique<HolderScope>();
    AppLocalizations::load(nullptr, QLocale("en"));
  }
  void cleanup() {
    // Torn down in reverse order of creation: the scope before the folder.
    _scope.reset();
    _prefs.reset();
  }

  void formulasGiveTheHandWorkedMaximum_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("reps");
    QTest::addColumn<double>("expected");  // by hand from the published formula
    // Values are compared within 1e-5; this column holds the text formatWeight must give.
    QTest::addColumn<QString>("kilograms");
    // 100 for 5: 100 / 0.8888, 100 x 1.1665, 100 x 5^0.1, 100 x 1.125.
    QTest::newRow("Brzycki 100x5") << "Brzycki"
                                   << "100"
                                   << "5" << 112.511251 << "112.51";
    // Epley here multiplies the weight by 1 + 0.0333 × reps: 0.0333 × 5 = 0.1665.
    QTest::newRow("Epley 100x5") << "Epley"
                                 << "100"
                                 << "5" << 116.65 << "116.65";
    // Lombardi: 5^0.1 ≈ 1.174619, shown rounded to 117.46.
    QTest::newRow("Lombardi 100x5") << "Lombardi"
                                    << "100"
                                    << "5" << 117.461894 << "117.46";
    // O'Connor: 1 + 0.025 × 5 = 1.125.
    QTest::newRow("O'Connor 100x5") << "O'Connor"
                                    << "100"
                                    << "5" << 112.5 << "112.5";
    // 80 for 10: 80 / 0.7498, 80 x 1.333, 80 x 10^0.1, 80 x 1.25.
    QTest::newRow("Brzycki 80x10") << "Brzycki"
                                   << "80"
                                   << "10" << 106.695119 << "106.7";
    // Epley: 0.0333 × 10 = 0.333, so 80 × 1.333 = 106.64.
    QTest::newRow("Epley 80x10") << "Epley"
                                 << "80"
                                 << "10" << 106.64 << "106.64";
    QTest::newRow("Lombardi 80x10") << "Lombardi"
                                    << "80"
                                    << "10" << 100.714033 << "100.71";
    // 100.0 shows as "100": trailing zeros and the point are dropped, just as 106.70 became
    // "106.7" above.
    QTest::newRow("O'Connor 80x10") << "O'Connor"
                                    << "80"
                                    << "10" << 100.0 << "100";
    // One repetition: the weight itself, or the weight times 1.0333 and 1.025.
    QTest::newRow("Brzycki 1 rep") << "Brzycki"
                                   << "67.5"
                                   << "1" << 67.5 << "67.5";
    // With one repetition, Brzycki's divisor is 1.0278 − 0.0278 = 1 and Lombardi's power is 1, so
    // only Epley and O'Connor raise the weight.
    QTest::newRow("Epley 1 rep") << "Epley"
                                 << "67.5"
                                 << "1" << 69.74775 << "69.75";
    QTest::newRow("Lombardi 1 rep") << "Lombardi"
                                    << "67.5"
                                    << "1" << 67.5 << "67.5";
    // 67.5 × 1.025 = 69.1875, shown as 69.19.
    QTest::newRow("O'Connor 1 rep") << "O'Connor"
                                    << "67.5"
                                    << "1" << 69.1875 << "69.19";
    // The most repetitions Brzycki takes: 100 / 0.027; the others take any number.
    QTest::newRow("Brzycki 36 reps") << "Brzycki"
                                     << "100"
                                     << "36" << 3703.703704 << "3703.7";
    // Epley with 500 repetitions: 1 + 0.0333 × 500 = 17.65.
    QTest::newRow("Epley 500 reps") << "Epley"
                                    << "100"
                                    << "500" << 1765.0 << "1765";
    // No repetitions: w / 1.0278, w, 0, w.
    QTest::newRow("Brzycki 0 reps") << "Brzycki"
                                    << "100"
                                    << "0" << 97.295194 << "97.3";
    // 0^0.1 is 0, so Lombardi gives a maximum of 0 for no repetitions, with no error.
    QTest::newRow("Lombardi 0 reps") << "Lombardi"
                                     << "100"
                                     << "0" << 0.0 << "0";
    // Texts the validators let through: signs, a leading point, spaces around.
    QTest::newRow("O'Connor .5") << "O'Connor"
                                 << ".5"
                                 << "+4" << 0.55 << "0.55";
    // The spaces are trimmed: 60 × (1 + 0.666) = 99.96.
    QTest::newRow("Epley spaces") << "Epley"
                                  << " 60 "
                                  << " 20 " << 99.96 << "99.96";
  }
  void formulasGiveTheHandWorkedMaximum() {
    QFETCH(QString, formula);
    QFETCH(QString, weight);
    QFETCH(QString, reps);
    QFETCH(double, expected);
    QFETCH(QString, kilograms);

    UnitProvider* unit = HolderScope::instance().lookup<UnitProvider>();
    Calcul1RMPageState calc;
    calculate(calc, formula, weight, reps);
    QCOMPARE(calc.weightError(), QString());
    QCOMPARE(calc.repsError(), QString());
    QVERIFY(calc.showResult());
    // When the check fails, the message prints the computed maximum to eight decimals.
    QVERIFY2(qAbs(calc.oneRepMax() - expected) < 1e-5, qPrintable(QString::number(calc.oneRepMax(), 'f', 8)));
    QCOMPARE(calc.formatWeight(calc.oneRepMax()), kilograms);
    // The plan follows the maximum: 65, 70, 75 and 80 per cent of it; the load line 70 per cent.
    QCOMPARE(calc.calculatedLoad(), calc.oneRepMax() * 70 / 100);
    QCOMPARE(calc.progressionPlan()->size(), 4);
    QCOMPARE(calc.progressionPlan()->at(3).load, calc.oneRepMax() * 80 / 100);

    // In pounds the weight is read as typed and the maximum shown as computed, under the pounds label;
    // the calculator follows the unit without a new calculation.
    QSignalSpy changed(&calc, &Calcul1RMPageState::unitLabelChanged);
    unit->setUnit("lbs");
    // Exactly one signal is expected for one change of unit.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(calc.unitLabel(), QString("lbs"));
    QCOMPARE(calc.formatWeight(calc.oneRepMax()), kilograms);
  }

  void validatorsRefuseWhatTheyCannotRead_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("reps");
    QTest::addColumn<QString>("weightError");
    QTest::addColumn<QString>("repsError");
    // Each empty field gets its own message, and both show at once.
    QTest::newRow("both empty") << "Epley"
                                << ""
                                << ""
                                << "pleaseEnterWeight"
                                << "pleaseEnterRepetitions";
    // A comma as the decimal separator is refused.
    QTest::newRow("comma") << "Epley"
                           << "12,5"
                           << "5"
                           << "pleaseEnterValidNumber"
                           << "";
    QTest::newRow("letters") << "Epley"
                             << "abc"
                             << "5"
                             << "pleaseEnterValidNumber"
                             << "";
    // Spaces alone get the not-a-number message, not the empty one, so emptiness is judged on the
    // text before trimming.
    QTest::newRow("blank weight") << "Epley"
                                  << "  "
                                  << "5"
                                  << "pleaseEnterValidNumber"
                                  << "";
    // A value too large for a double is refused with the same message.
    QTest::newRow("infinite") << "Epley"
                              << "1e999"
                              << "5"
                              << "pleaseEnterValidNumber"
                              << "";
    QTest::newRow("decimal reps") << "Epley"
                                  << "100"
                                  << "5.5"
                                  << ""
                                  << "pleaseEnterWholeNumber";
    // Twenty digits exceed qint64 and get the whole-number message rather than a separate one.
    QTest::newRow("reps too large to read") << "Epley"
                                            << "100"
                                            << "99999999999999999999"
                                            << ""
                                            << "pleaseEnterWholeNumber";
    // 37 is kBrzyckiRepsLimit, the first count at which Brzycki's divisor, 1.0278 − 0.0278 × reps,
    // turns negative.
    QTest::newRow("Brzycki 37") << "Brzycki"
                                << "100"
                                << "37"
                                << ""
                                << "brzyckiTooManyRepetitions";
    QTest::newRow("Brzycki 1000") << "Brzycki"
                                  << "100"
                                  << "1000"
                                  << ""
                                  << "brzyckiTooManyRepetitions";
    // Both fields are judged on each press, so both messages can show together.
    QTest::newRow("Brzycki 37, no weight") << "Brzycki"
                                           << ""
                                           << "37"
                                           << "pleaseEnterWeight"
                                           << "brzyckiTooManyRepetitions";
  }
  void validatorsRefuseWhatTheyCannotRead() {
    QFETCH(QString, formula);
    QFETCH(QString, weight);
    QFETCH(QString, reps);
    QFETCH(QString, weightError);
    QFETCH(QString, repsError);

    Calcul1RMPageState calc;
    // Epley with 100 for 5 gives 116.65, which the refused calculation must leave in place.
    calculate(calc, "Epley", "100", "5");  // a result on show before the refused calculation
    calculate(calc, formula, weight, reps);
    QCOMPARE(calc.weightError(), weightError);
    QCOMPARE(calc.repsError(), repsError);
    QCOMPARE(calc.oneRepMax(), 116.65);  // nothing computed
    // A refused input leaves the result on show as it was.
    QVERIFY(calc.showResult());
    // Every message has its text in the three languages.
    for (const QString& key : {weightError, repsError}) {
      if (key.isEmpty()) continue;
      QStringList texts;
      for (const char* language : {"en", "es", "fr"}) {
        AppLocalizations::load(nullptr, QLocale(language));
        texts << qtTrId(key.toUtf8().constData());
      }
      // English is restored for the checks that follow.
      AppLocalizations::load(nullptr, QLocale("en"));
      // removeDuplicates returning 0 means the three languages give three different texts; a text
      // equal to the key would mean no translation was found.
      QVERIFY2(texts.removeDuplicates() == 0 && !texts.contains(key), qPrintable(texts.join(" | ")));
    }
  }

  void brzyckiRefusalNamesItsLimitInEachLanguage() {
    // The limit named in the message is 36, one below kBrzyckiRepsLimit.
    const QStringList expected = {"Brzycki works up to 36 repetitions: choose another formula",
                                  "Brzycki funciona hasta 36 repeticiones: elija otra fórmula",
                                  "Brzycki fonctionne jusqu'à 36 répétitions : choisissez une autre formule"};
    int i = 0;
    for (const char* language : {"en", "es", "fr"}) {
      AppLocalizations::load(nullptr, QLocale(language));
      QCOMPARE(qtTrId("brzyckiTooManyRepetitions"), expected.at(i++));
    }
  }

  void loadsFollowTheSliderAndThePlanChoice() {
    Calcul1RMPageState calc;
    // Before any calculation every load is 0.
    QCOMPARE(calc.percentage(), 70.0);
    // The maximum is still 0, so the load at 70 per cent is 0 as well.
    QCOMPARE(calc.formatWeight(calc.calculatedLoad()), QString("0"));
    QCOMPARE(loads(calc), (QStringList{"0", "0", "0", "0"}));
    // The plans' names are the same French texts under the English locale.
    QCOMPARE(calc.powerliftingPlan()->at(0).phase, QString("Hypertrophie"));
    QCOMPARE(calc.periodizationPlan()->at(2).block, QString("Spécialisation"));

    // With a maximum of 100, each load reads as its own percentage.
    calculate(calc, "O'Connor", "80", "10");  // a maximum of 100
    QCOMPARE(loads(calc), (QStringList{"65", "70", "75", "80"}));
    calc.setPercentage(85);
    QCOMPARE(calc.formatWeight(calc.calculatedLoad()), QString("85"));
    // The other plan has three rows, its first at 85 per cent.
    calc.setLinearPlan(false);
    QCOMPARE(loads(calc), (QStringList{"85", "65", "75"}));
    QCOMPARE(calc.progressionPlan()->at(0).percentage, 85);

    // A new formula leaves the maximum until Calculate.
    calc.setSelectedFormula("Epley");
    // A new formula does not recompute, so the maximum stays at O'Connor's 100.
    QCOMPARE(calc.oneRepMax(), 100.0);

    // Reset empties the form and hides the result; the load line and the plans keep their values.
    calc._resetForm();
    QVERIFY(!calc.showResult());
    QCOMPARE(calc.oneRepMax(), 0.0);
    QCOMPARE(calc.percentage(), 70.0);
    QCOMPARE(calc.property("weightText").toString(), QString());
    QCOMPARE(calc.property("repsText").toString(), QString());
    // The load line keeps 85 even though the maximum is now 0.
    QCOMPARE(calc.formatWeight(calc.calculatedLoad()), QString("85"));
    QCOMPARE(loads(calc), (QStringList{"85", "65", "75"}));
    // Calculate on the emptied form gets the empty-weight message.
    calc._calculate1RM();
    QCOMPARE(calc.weightError(), QString("pleaseEnterWeight"));
  }

 private:
  std::unique_ptr<PreferencesFolder> _prefs;
  std::unique_ptr<HolderScope> _scope;
};

// The tests run under a QCoreApplication, with no windows.
QTEST_GUILESS_MAIN(Calcul1RMTest)
#include "tst_calcul_1rm.moc"
