#include "calcul_1rm_widget.h"

#include "holder_scope.h"
#include "unit_provider.h"

#include <QRegularExpression>
#include <QVariantMap>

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
  if (!ok || !std::isfinite(read)) return false;
  if (value) *value = read;
  return true;
}

bool readsAsWhole(const QString& text, qint64* value) {
  static const QRegularExpression whole(QStringLiteral(R"(^\s*[+-]?\d+\s*$)"));
  if (!whole.match(text).hasMatch()) return false;
  QString trimmed = text.trimmed();
  if (trimmed.startsWith(QLatin1Char('+'))) trimmed.remove(0, 1);
  bool ok = false;
  const qint64 read = trimmed.toLongLong(&ok);
  if (!ok) return false;
  if (value) *value = read;
  return true;
}

QVariantMap progressionWeek(int week, int percentage, double load) {
  return {{QStringLiteral("week"), week}, {QStringLiteral("percentage"), percentage}, {QStringLiteral("load"), load}};
}

}  // namespace

Calcul1RMPageState::Calcul1RMPageState(QObject* parent)
    : QObject(parent), _unit(HolderScope::instance().lookup<UnitProvider>()) {
  connect(_unit, &UnitProvider::changed, this, &Calcul1RMPageState::changed);
  _generatePlans();
}

QStringList Calcul1RMPageState::formulaKeys() const { return {kBrzycki, kEpley, kLombardi, kOConnor}; }

QString Calcul1RMPageState::unitLabel() const { return _unit->getLocalizedUnit(); }

QString Calcul1RMPageState::formatWeight(double value) const { return _unit->formatWeight(value); }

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
  if (formula == kBrzycki && reps >= kBrzyckiRepsLimit) return QStringLiteral("brzyckiTooManyRepetitions");
  return {};
}

void Calcul1RMPageState::setSelectedFormula(const QString& key) {
  if (key == _selectedFormula || !formulaKeys().contains(key)) return;
  _selectedFormula = key;
  emit changed();
}

void Calcul1RMPageState::setPercentage(double value) {
  _percentage = value;
  _calculatedLoad = _oneRepMax * value / 100;
  emit changed();
}

void Calcul1RMPageState::setLinearPlan(bool linear) {
  _isLinearPlan = linear;
  _generatePlans();
  emit changed();
}

void Calcul1RMPageState::_calculate1RM() {
  _weightError = validateWeight(_weightText);
  _repsError = validateReps(_repsText, _selectedFormula);
  if (!_weightError.isEmpty() || !_repsError.isEmpty()) {
    emit changed();
    return;
  }
  double weight = 0;
  qint64 reps = 0;
  readsAsDecimal(_weightText, &weight);
  readsAsWhole(_repsText, &reps);
  _oneRepMax = oneRepMaxBy(_selectedFormula, weight, reps).value_or(0);
  _showResult = true;
  _generatePlans();
  emit changed();
}

void Calcul1RMPageState::_resetForm() {
  _weightText.clear();
  _repsText.clear();
  _weightError.clear();
  _repsError.clear();
  _showResult = false;
  _oneRepMax = 0;
  _percentage = 70;
  emit changed();
}

void Calcul1RMPageState::_generatePlans() {
  _calculatedLoad = _percentage * _oneRepMax / 100;
  _progressionPlan.clear();
  if (_isLinearPlan) {
    for (int week = 1; week <= 4; ++week) {
      const int percentage = 65 + 5 * (week - 1);
      _progressionPlan << progressionWeek(week, percentage, _oneRepMax * percentage / 100);
    }
  } else {
    _progressionPlan << progressionWeek(1, 85, _oneRepMax * 0.85) << progressionWeek(2, 65, _oneRepMax * 0.65)
                     << progressionWeek(3, 75, _oneRepMax * 0.75);
  }
  const auto phase = [](const char* name, int weeks, const char* load, const char* reps) {
    return QVariantMap{{QStringLiteral("phase"), QString::fromUtf8(name)},
                       {QStringLiteral("weeks"), weeks},
                       {QStringLiteral("load"), QString::fromUtf8(load)},
                       {QStringLiteral("reps"), QString::fromUtf8(reps)}};
  };
  _powerliftingPlan = {phase("Hypertrophie", 6, "60-75%", "8-12"), phase("Force", 3, "80-90%", "3-5"),
                       phase("Compétition", 3, "90-100%", "1-3")};
  const auto block = [](const char* name, int weeks, const char* load) {
    return QVariantMap{{QStringLiteral("block"), QString::fromUtf8(name)},
                       {QStringLiteral("weeks"), weeks},
                       {QStringLiteral("load"), QString::fromUtf8(load)}};
  };
  _periodizationPlan = {block("Hypertrophie", 6, "60-75%"), block("Force", 4, "80-90%"),
                        block("Spécialisation", 2, "90-100%")};
}
