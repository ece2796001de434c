/*
 * Produces what the tonnage page shows: a total text and one line per exercise, all read from the
 * engine and formatted with the current unit. refresh rebuilds both whenever the exercises or the
 * unit change, and it runs once in the constructor, so the page starts out filled.
 */
#include "tonnage_stats.h"

#include "assign_changed.h"
#include "holder_scope.h"
#include "router.h"
#include "seance_provider.h"
#include "unit_provider.h"

#include <vector>

// Binds the role names name, setsText and tonnageText to the line's fields, in that order.
TonnageLineModel::TonnageLineModel(QObject* parent)
    : RecordListModel({field("name", &TonnageLine::name), field("setsText", &TonnageLine::setsText),
                       field("tonnageText", &TonnageLine::tonnageText)},
                      parent) {}

TonnageStats::TonnageStats(QObject* parent) : QObject(parent), _lines(new TonnageLineModel(this)) {
  HolderScope& scope = HolderScope::instance();
  connect(scope.lookup<SeanceProvider>(), &SeanceProvider::exercisesChanged, this, &TonnageStats::refresh);
  connect(scope.lookup<UnitProvider>(), &UnitProvider::unitChanged, this, &TonnageStats::refresh);
  refresh();
}

void TonnageStats::refresh() {
  HolderScope& scope = HolderScope::instance();
  const SeanceProvider* seance = scope.lookup<SeanceProvider>();
  const QString unit = scope.lookup<UnitProvider>()->getLocalizedUnit();
  // Signals only when the formatted total actually differs from the text already shown.
  if (assignChanged(_totalText, SeanceProvider::tonnageValueUnit(seance->totalTonnage(), unit)))
    emit totalTextChanged();
  std::vector<TonnageLine> lines;
  for (const Exercise& exercise : seance->exercises())
    lines.push_back({exercise.name, qtTrId("setsCount").arg(exercise.sets.size()),
                     SeanceProvider::tonnageValueUnit(exercise.totalTonnage(), unit)});
  // Replaces the whole list with the lines just built, in the engine's order of exercises.
  _lines->assign(std::move(lines));
}

// Pops the router's current page.
void TonnageStats::back() { AppRouter::router()->pop(); }
