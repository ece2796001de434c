#include "unit_provider.h"

#include "app_logging.h"

#include <corvane/preferences.h>

#include <QDebug>

namespace {

const QString kUnitKey = QStringLiteral("unit");

}  // namespace

QString UnitProvider::DecimalFormat::format(double value) const {
  QString text = QString::number(value, 'f', maxFractionDigits);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

UnitProvider::UnitProvider() { _loadUnit(); }

void UnitProvider::_loadUnit() {
  try {
    _unit = corvane::Preferences::instance().getString(kUnitKey).value_or(QStringLiteral("kg"));
  } catch (const corvane::PreferencesError& error) {
    qCWarning(lcSettings) << "[UnitProvider/_loadUnit]" << error.what();
    return;
  }
  emit unitChanged();
}

void UnitProvider::setUnit(const QString& unit) {
  _unit = unit;
  emit unitChanged();
  try {
    corvane::Preferences::instance().setString(kUnitKey, unit);
  } catch (const corvane::PreferencesError& error) {
    qCWarning(lcSettings) << "[UnitProvider/setUnit]" << error.what();
  }
}

QString UnitProvider::formatWeight(double value) const { return _numberFormat.format(value); }

// The labels are "kg" and "lbs" in English, Spanish and French alike, and any other unit is shown as
// stored, so the label is the unit itself.
QString UnitProvider::getLocalizedUnit() const { return _unit; }
