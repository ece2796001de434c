/*
 * Backs the one-rep-max page. It validates the typed weight and reps, computes the estimate by the
 * chosen formula, and derives from it the load at a percentage and the training plans.
 * _calculate1RM validates first and stops on any error. _generatePlans recomputes the load and the
 * progression weeks from the current estimate; the powerlifting and periodization tables are
 * filled once at construction. Each setter emits its signal only when the value changes.
 */
#include "calcul_1rm_widget.h"

#include "assign_changed.h"
#include "holder_scope.h"
#include "unit_provider.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString kBrzycki = QStringLiteral("Brzycki");
const QString kEpley = QStringLiteral("Epley");
const QString kLombardi = QStringLiteral("Lombardi");
const QString kOConnor = QStringLiteral("O'Connor");

// A decimal number with a point (12.5, -3, .5, 5., 1e3); a comma is refused.
bool readsAsDecimal(const QString& text, double* value) {
  static const QRegularExpression decimal(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
  if (!decimal.match(text).hasMatch()) return false;
  bool ok = false;
  const double read = text.trimmed().toDouble(&ok);
  // A text like 1e999 passes the pattern but does not convert to a finite double, so it is refused
  // here.
  if (!ok || !std::isfinite(read)) return false;
  if (value) *value = read;
  return true;
}

bool readsAsWhole(const QString& text, qint64* value) {
  static const QRegularExpression whole(QStringLiteral(R"(^\s*[+-]?\d+\s*$)"));
  if (!whole.match(text).hasMatch()) return false;
  QString trimmed = text.trimmed();
  // The leading plus is removed before conversion. A number beyond the qint64 range makes ok false
  // and is refused.
  if (trimmed.startsWith(QLatin1Char('+'))) trimmed.remove(0, 1);
  bool ok = false;
  const qint64 read = trimmed.toLongLong(&ok);
  if (!ok) return false;
  if (value) *value = read;
  return true;
}

}  // namespace

Calcul1RMPageState::Calcul1RMPageState(QObject* parent)
    : QObject(parent),
      _unit(HolderScope::instance().lookup<UnitProvider>()),
      _progressionPlan(new ProgressionWeekModel(this)),
      _powerliftingPlan(new PowerliftingPhaseModel(this)),
      _periodizationPlan(new PeriodizationBlockModel(this)) {
  connect(_unit, &UnitProvider::unitChanged, this, &Calcul1RMPageState::unitLabelChanged);
  // These two tables do not depend on the estimate, so they are filled once. The progression plan
  // is rebuilt by _generatePlans.
  _powerliftingPlan->assign(powerliftingPhases());
  _periodizationPlan->assign(periodizationBlocks());
  _generatePlans();
}

void Calcul1RMPageState::setWeightText(const QString& text) {
  if (assignChanged(_weightText, text)) emit weightTextChanged();
}

void Calcul1RMPageState::setRepsText(const QString& text) {
  if (assignChanged(_repsText, text)) emit repsTextChanged();
}

void Calcul1RMPageState::setErrors(const QString& weight, const QString& reps) {
  if (assignChanged(_weightError, weight)) emit weightErrorChanged();
  if (assignChanged(_repsError, reps)) emit repsErrorChanged();
}

void Calcul1RMPageState::setOneRepMax(double value) {
  if (assignChanged(_oneRepMax, value)) emit oneRepMaxChanged();
}

void Calcul1RMPageState::setShowResult(bool show) {
  if (assignChanged(_showResult, show)) emit showResultChanged();
}

void Calcul1RMPageState::setCalculatedLoad(double load) {
  if (assignChanged(_calculatedLoad, load)) emit calculatedLoadChanged();
}

QStringList Calcul1RMPageState::formulaKeys() const { return {kBrzycki, kEpley, kLombardi, kOConnor}; }

QString Calcul1RMPageState::unitLabel() const { return _unit->getLocalizedUnit(); }

QString Calcul1RMPageState::formatWeight(double value) const { return _unit->formatWeight(value); }

// Example, 100 at 5 reps: Brzycki gives 100 / 0.8888 ≈ 112.5, Epley 116.65, O'Connor 112.5, and
// Lombardi 100 · 5^0.1 ≈ 117.5. An unknown key gives nullopt.
std::optional<double> Calcul1RMPageState::oneRepMaxBy(const QString& formula, double w, qint64 reps) {
  const double r = static_cast<double>(reps);
  if (formula == kBrzycki) return w / (1.0278 - 0.0278 * r);
  if (formula == kEpley) return w * (1 + 0.0333 * r);
  if (formula == kLombardi) return w * std::pow(r, 0.10);
  if (formula == kOConnor) return w * (1 + 0.025 * r);
  return std::nullopt;
}

QString Calcul1RMPageState::validateWeight(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("pleaseEnterWeight");
  if (!readsAsDecimal(text, nullptr)) return QStringLiteral("pleaseEnterValidNumber");
  return {};
}

QString Calcul1RMPageState::validateReps(const QString& text, const QString& formula) {
  if (text.isEmpty()) return QStringLiteral("pleaseEnterRepetitions");
  qint64 reps = 0;
  if (!readsAsWhole(text, &reps)) return QStringLiteral("pleaseEnterWholeNumber");
  // Only Brzycki limits the count; its denominator shrinks as the reps grow.
  if (formula == kBrzycki && reps >= kBrzyckiRepsLimit) return QStringLiteral("brzyckiTooManyRepetitions");
  return {};
}

void Calcul1RMPageState::setSelectedFormula(const QString& key) {
  // A key outside formulaKeys leaves the selection unchanged.
  if (key == _selectedFormula || !formulaKeys().contains(key)) return;
  _selectedFormula = key;
  emit selectedFormulaChanged();
}

void Calcul1RMPageState::setPercentage(double value) {
  if (assignChanged(_percentage, value)) emit percentageChanged();
  // The load is recomputed even when the percentage is unchanged: 70 % of 120 gives 84.
  setCalculatedLoad(_oneRepMax * value / 100);
}

void Calcul1RMPageState::setLinearPlan(bool linear) {
  if (assignChanged(_isLinearPlan, linear)) emit isLinearPlanChanged();
  _generatePlans();
}

void Calcul1RMPageState::_calculate1RM() {
  setErrors(validateWeight(_weightText), validateReps(_repsText, _selectedFormula));
  // Errors are published first so the page shows them. Any error leaves the previous estimate and
  // result state as they were.
  if (!_weightError.isEmpty() || !_repsError.isEmpty()) return;
  double weight = 0;
  qint64 reps = 0;
  // Both reads succeed here because validation passed. value_or(0) turns a formula outside the
  // four keys into an estimate of 0.
  readsAsDecimal(_weightText, &weight);
  readsAsWhole(_repsText, &reps);
  setOneRepMax(oneRepMaxBy(_selectedFormula, weight, reps).value_or(0));
  setShowResult(true);
  _generatePlans();
}

void Calcul1RMPageState::_resetForm() {
  setWeightText({});
  setRepsText({});
  setErrors({}, {});
  setShowResult(false);
  setOneRepMax(0);
  // The percentage is assigned directly, so setPercentage's load recomputation does not run here.
  if (assignChanged(_percentage, 70.0)) emit percentageChanged();
}

void Calcul1RMPageState::_generatePlans() {
  setCalculatedLoad(_percentage * _oneRepMax / 100);
  _progressionPlan->assign(progressionWeeks(_oneRepMax, _isLinearPlan));
}
