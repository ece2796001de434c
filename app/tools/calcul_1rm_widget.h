// The one-repetition-maximum calculator: the heaviest single lift estimated from a load lifted for several
// repetitions by one of four formulas, the load for a chosen percentage of it and fixed training plans.
// Nothing is kept: inputs and results live while the calculator shows.
#pragma once

#include "training_plans.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class UnitProvider;

class Calcul1RMPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The two fields' texts, bound both ways by the form.
  Q_PROPERTY(QString weightText READ weightText WRITE setWeightText NOTIFY weightTextChanged)
  Q_PROPERTY(QString repsText READ repsText WRITE setRepsText NOTIFY repsTextChanged)
  // The keys of the validators' messages under the fields, empty when none; set when Calculate is pressed.
  Q_PROPERTY(QString weightError READ weightError NOTIFY weightErrorChanged)
  Q_PROPERTY(QString repsError READ repsError NOTIFY repsErrorChanged)
  // The unit label after the weight field's label; follows a change of unit.
  Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY unitLabelChanged)
  Q_PROPERTY(QStringList formulaKeys READ formulaKeys CONSTANT)
  Q_PROPERTY(QString selectedFormula READ selectedFormula WRITE setSelectedFormula NOTIFY selectedFormulaChanged)
  Q_PROPERTY(int selectedFormulaIndex READ selectedFormulaIndex NOTIFY selectedFormulaChanged)
  Q_PROPERTY(double oneRepMax READ oneRepMax NOTIFY oneRepMaxChanged)
  Q_PROPERTY(bool showResult READ showResult NOTIFY showResultChanged)
  Q_PROPERTY(double percentage READ percentage WRITE setPercentage NOTIFY percentageChanged)
  Q_PROPERTY(double calculatedLoad READ calculatedLoad NOTIFY calculatedLoadChanged)
  Q_PROPERTY(bool isLinearPlan READ isLinearPlan WRITE setLinearPlan NOTIFY isLinearPlanChanged)
  Q_PROPERTY(RecordModel* progressionPlan READ progressionPlan CONSTANT)
  Q_PROPERTY(RecordModel* powerliftingPlan READ powerliftingPlan CONSTANT)
  Q_PROPERTY(RecordModel* periodizationPlan READ periodizationPlan CONSTANT)

 public:
  // Brzycki's divisor turns negative from this many repetitions: its results mean nothing there.
  static constexpr qint64 kBrzyckiRepsLimit = 37;

  explicit Calcul1RMPageState(QObject* parent = nullptr);

  const QString& weightText() const { return _weightText; }
  void setWeightText(const QString& text);
  const QString& repsText() const { return _repsText; }
  void setRepsText(const QString& text);
  const QString& weightError() const { return _weightError; }
  const QString& repsError() const { return _repsError; }
  QStringList formulaKeys() const;
  const QString& selectedFormula() const { return _selectedFormula; }
  void setSelectedFormula(const QString& key);
  int selectedFormulaIndex() const { return static_cast<int>(formulaKeys().indexOf(_selectedFormula)); }
  double oneRepMax() const { return _oneRepMax; }
  bool showResult() const { return _showResult; }
  double percentage() const { return _percentage; }
  void setPercentage(double value);
  double calculatedLoad() const { return _calculatedLoad; }
  bool isLinearPlan() const { return _isLinearPlan; }
  void setLinearPlan(bool linear);
  ProgressionWeekModel* progressionPlan() const { return _progressionPlan; }
  PowerliftingPhaseModel* powerliftingPlan() const { return _powerliftingPlan; }
  PeriodizationBlockModel* periodizationPlan() const { return _periodizationPlan; }

  QString unitLabel() const;
  // A maximum or a load as shown: in the selected unit, at most two decimals.
  Q_INVOKABLE QString formatWeight(double value) const;
  // The maximum by a formula, in double precision with nothing rounded; none for an unknown key.
  static std::optional<double> oneRepMaxBy(const QString& formula, double weight, qint64 reps);
  // The validators: the key of the message for a text, or empty.
  static QString validateWeight(const QString& text);
  static QString validateReps(const QString& text, const QString& formula);

  Q_INVOKABLE void _calculate1RM();
  Q_INVOKABLE void _resetForm();
  void _generatePlans();

 signals:
  void weightTextChanged();
  void repsTextChanged();
  void weightErrorChanged();
  void repsErrorChanged();
  void unitLabelChanged();
  void selectedFormulaChanged();
  void oneRepMaxChanged();
  void showResultChanged();
  void percentageChanged();
  void calculatedLoadChanged();
  void isLinearPlanChanged();

 private:
  void setErrors(const QString& weight, const QString& reps);
  void setOneRepMax(double value);
  void setShowResult(bool show);
  void setCalculatedLoad(double load);

  UnitProvider* _unit;
  QString _weightText;
  QString _repsText;
  QString _weightError;
  QString _repsError;
  QString _selectedFormula = QStringLiteral("Brzycki");
  double _oneRepMax = 0;
  bool _showResult = false;
  double _percentage = 70;
  double _calculatedLoad = 0;
  bool _isLinearPlan = true;
  ProgressionWeekModel* _progressionPlan;
  PowerliftingPhaseModel* _powerliftingPlan;
  PeriodizationBlockModel* _periodizationPlan;
};
