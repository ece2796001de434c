// The weight unit for display ("kg" or "lbs"), and weights formatted and converted for it.
// Weights are stored as typed; only what is shown is converted, and only from kilograms to pounds.
#pragma once

#include "holder_scope.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class UnitProvider : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  HOLDER_SINGLETON_FACTORY(UnitProvider)

  // Any stored text is kept as it is: shown as its own label, with weights unconverted.
  Q_PROPERTY(QString unit READ unit NOTIFY changed)

 public:
  const QString& unit() const { return _unit; }

  // Stores and notifies on every call, also when the unit does not change.
  Q_INVOKABLE void setUnit(const QString& unit);
  // The value in the selected unit, at most two decimals, a point and no grouping: 80, 80.5, 80.46.
  Q_INVOKABLE QString formatWeight(double value) const;
  Q_INVOKABLE double getValueInSelectedUnit(double value) const;
  // The label to show after a weight; the same in every interface language.
  Q_INVOKABLE QString getLocalizedUnit() const;

 signals:
  void changed();

 private:
  UnitProvider();  // created by the holder scope only
  // Decimal pattern "#.##" whatever the interface language.
  struct DecimalFormat {
    int maxFractionDigits;
    QString format(double value) const;
  };

  void _loadUnit();

  QString _unit = QStringLiteral("kg");
  const DecimalFormat _numberFormat{2};
};
