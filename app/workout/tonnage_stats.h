// What the tonnage page shows, read from the engine and the unit setting whenever either notifies: the
// workout's total and one line per exercise, as stored (the unit changes only the label).
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

class TonnageStats : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
  // {name, setsText, tonnageText} per exercise, in the engine's order.
  Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)

 public:
  explicit TonnageStats(QObject* parent = nullptr);

  QString totalText() const;
  QVariantList lines() const;
  // The navigator's ordinary back.
  Q_INVOKABLE void back();

 signals:
  void changed();
};
