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

  // The tool's index in the order of Outil (QML names no lower-case enumerators).
  Q_PROPERTY(int selectedTool READ selectedToolIndex NOTIFY selectedToolChanged)
  // The selected tool's name.
  Q_PROPERTY(QString title READ _getSelectedTitle NOTIFY selectedToolChanged)

 public:
  explicit OutilsPageState(QObject* parent = nullptr);

  Outil::Value selectedTool() const { return _selectedTool; }
  int selectedToolIndex() const { return _selectedTool; }
  QString _getSelectedTitle() const;
  void select(Outil::Value tool);
  // A title-bar button: an index outside the tools is ignored.
  Q_INVOKABLE void select(int tool);

 signals:
  void selectedToolChanged();

 private:
  Outil::Value _selectedTool = Outil::repos;
};
