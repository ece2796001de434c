/*
 * Names the tools and holds the selected one, signalling only on a real change. The integer
 * overload, called from QML, drops any index outside repos to calcul1RM.
 */
#include "outils_page.h"

#include <QMetaEnum>

QString Outil::toString(Value tool) {
  // valueToKey gives the enumerator's name, so calcul1RM becomes "Outil.calcul1RM".
  return QStringLiteral("Outil.") + QLatin1String(QMetaEnum::fromType<Value>().valueToKey(tool));
}

OutilsPageState::OutilsPageState(QObject* parent) : QObject(parent) {}

QString OutilsPageState::_getSelectedTitle() const {
  switch (_selectedTool) {
    case Outil::repos:
      return qtTrId("restTimer");
    case Outil::chronometre:
      return qtTrId("stopwatch");
    case Outil::calcul1RM:
      return qtTrId("oneRmCalculator");
  }
  return {};
}

void OutilsPageState::select(Outil::Value tool) {
  if (tool == _selectedTool) return;
  _selectedTool = tool;
  emit selectedToolChanged();
}

void OutilsPageState::select(int tool) {
  if (tool >= Outil::repos && tool <= Outil::calcul1RM) select(static_cast<Outil::Value>(tool));
}
