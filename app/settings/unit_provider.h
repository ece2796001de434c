// The weight unit ("kg" or "lbs") and weights formatted for display.
// Weights are typed in the unit the label shows and stored as typed; they are shown as stored, under the
// label of the unit in force, and never converted (a load typed as 50 lbs is not a kilogram figure).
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

  // Any stored text is kept as it is and shown as its own label.
  Q_PROPERTY(QString unit READ unit NOTIFY unitChanged)

 public:
  const QString& unit() const { return _unit; }

  // Stores and notifies on every call, also when the unit does not change.
  Q_INVOKABLE void setUnit(const QString& unit);
  // The value as stored, at most two decimals, a point and no grouping: 80, 80.5, 80.46.
  Q_INVOKABLE QString formatWeight(double value) const;
  // The label to show after a weight; the same in every interface language.
  Q_INVOKABLE QString getLocalizedUnit() const;

 signals:
  void unitChanged();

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
