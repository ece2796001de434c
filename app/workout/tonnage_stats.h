// What the tonnage page shows, read again from the engine and the unit setting whenever either notifies:
// the workout's total and one line per exercise, as stored (the unit changes only the label).
#pragma once

#include "record_list_model.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

struct TonnageLine {
  QString name;
  QString setsText;
  QString tonnageText;
  bool operator==(const TonnageLine&) const = default;
};

// Roles: name, setsText, tonnageText.
class TonnageLineModel : public RecordListModel<TonnageLine> {
 public:
  explicit TonnageLineModel(QObject* parent = nullptr);
};

class TonnageStats : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QString totalText READ totalText NOTIFY totalTextChanged)
  // One line per exercise, in the engine's order.
  Q_PROPERTY(RecordModel* lines READ lines CONSTANT)

 public:
  explicit TonnageStats(QObject* parent = nullptr);

  const QString& totalText() const { return _totalText; }
  TonnageLineModel* lines() const { return _lines; }
  // The navigator's ordinary back.
  Q_INVOKABLE void back();

 signals:
  void totalTextChanged();

 private:
  void refresh();

  QString _totalText;
  TonnageLineModel* _lines;
};
