// The tools page: one of three tools at a time, chosen in the title bar; the rest timer first.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class Outil : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("an enumeration")

 public:
  enum Value { repos, chronometre, calcul1RM };
  Q_ENUM(Value)

  // "Outil.repos", "Outil.chronometre", "Outil.calcul1RM".
  static QString toString(Value tool);
};

class OutilsPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(Outil::Value selectedTool READ selectedTool NOTIFY changed)
  Q_PROPERTY(QString title READ _getSelectedTitle NOTIFY changed)

 public:
  explicit OutilsPageState(QObject* parent = nullptr);

  Outil::Value selectedTool() const { return _selectedTool; }
  QString _getSelectedTitle() const;
  Q_INVOKABLE void select(Outil::Value tool);

 signals:
  void changed();

 private:
  Outil::Value _selectedTool = Outil::repos;
};
