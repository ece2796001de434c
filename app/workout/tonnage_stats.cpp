#include "tonnage_stats.h"

#include "holder_scope.h"
#include "router.h"
#include "seance_provider.h"
#include "unit_provider.h"

TonnageStats::TonnageStats(QObject* parent) : QObject(parent) {
  HolderScope& scope = HolderScope::instance();
  connect(scope.lookup<SeanceProvider>(), &SeanceProvider::changed, this, &TonnageStats::changed);
  connect(scope.lookup<UnitProvider>(), &UnitProvider::changed, this, &TonnageStats::changed);
}

QString TonnageStats::totalText() const {
  HolderScope& scope = HolderScope::instance();
  return SeanceProvider::tonnageValueUnit(scope.lookup<SeanceProvider>()->totalTonnage(),
                                          scope.lookup<UnitProvider>()->getLocalizedUnit());
}

QVariantList TonnageStats::lines() const {
  HolderScope& scope = HolderScope::instance();
  const QString unit = scope.lookup<UnitProvider>()->getLocalizedUnit();
  QVariantList lines;
  for (const Exercise& exercise : scope.lookup<SeanceProvider>()->exercises())
    lines << QVariantMap{{"name", exercise.name},
                         {"setsText", qtTrId("setsCount").arg(exercise.sets.size())},
                         {"tonnageText", SeanceProvider::tonnageValueUnit(exercise.totalTonnage(), unit)}};
  return lines;
}

void TonnageStats::back() { AppRouter::router()->pop(); }
