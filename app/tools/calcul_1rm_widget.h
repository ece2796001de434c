// The one-repetition-maximum calculator: the heaviest single lift estimated from a load lifted for several
// repetitions by one of four formulas, the load for a chosen percentage of it and fixed training plans.
// Nothing is kept: inputs and results live while the calculator shows.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class UnitProvider;

class Calcul1RMPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The two fields' texts, bound both ways by the form.
  Q_PROPERTY(QString weightText MEMBER _weightText NOTIFY changed)
  Q_PROPERTY(QString repsText MEMBER _repsText NOTIFY changed)
  // The keys of the validators' messages under the fields, empty when none; set when Calculate is pressed.
  Q_PROPERTY(QString weightError READ weightError NOTIFY changed)
  Q_PROPERTY(QString repsError READ repsError NOTIFY changed)
  // The unit label after the weight field's label; a change of unit notifies `changed`.
  Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY changed)
  Q_PROPERTY(QStringList formulaKeys READ formulaKeys CONSTANT)
  Q_PROPERTY(QString selectedFormula READ selectedFormula WRITE setSelectedFormula NOTIFY changed)
  Q_PROPERTY(int selectedFormulaIndex READ selectedFormulaIndex NOTIFY changed)
  Q_PROPERTY(double oneRepMax READ oneRepMax NOTIFY changed)
  Q_PROPERTY(bool showResult READ showResult NOTIFY changed)
  Q_PROPERTY(double percentage READ percentage WRITE setPercentage NOTIFY changed)
  Q_PROPERTY(double calculatedLoad READ calculatedLoad NOTIFY changed)
  Q_PROPERTY(bool isLinearPlan READ isLinearPlan WRITE setLinearPlan NOTIFY changed)
  // Lists of maps: "week", "percentage", "load"; "phase", "weeks", "load", "reps"; "block", "weeks", "load".
  Q_PROPERTY(QVariantList progressionPlan READ progressionPlan NOTIFY changed)
  Q_PROPERTY(QVariantList powerliftingPlan READ powerliftingPlan NOTIFY changed)
  Q_PROPERTY(QVariantList periodizationPlan READ periodizationPlan NOTIFY changed)

 public:
  // Brzycki's divisor turns negative from this many repetitions: its results mean nothing there.
  static constexpr qint64 kBrzyckiRepsLimit = 37;

  explicit Calcul1RMPageState(QObject* parent = nullptr);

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
  const QVariantList& progressionPlan() const { return _progressionPlan; }
  const QVariantList& powerliftingPlan() const { return _powerliftingPlan; }
  const QVariantList& periodizationPlan() const { return _periodizationPlan; }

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
  void changed();

 private:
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
  QVariantList _progressionPlan;
  QVariantList _powerliftingPlan;
  QVariantList _periodizationPlan;
};
