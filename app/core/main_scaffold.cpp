#include "main_scaffold.h"

#include <array>

namespace {

// Bar items and their locations, by index.
constexpr std::array<const char*, 5> kItemLocations = {"/home", "/seance", "/outils", "/stats", "/account"};

struct Prefix {
  const char* begin;
  int index;
};
// Tested in this order; anything else highlights item 0. The import and the export are reached from the
// saved-workouts editor and keep its item.
constexpr std::array<Prefix, 8> kSelectedByPrefix = {{
    {"/home", 0},
    {"/seance", 1},
    {"/edit-seance", 1},
    {"/import_seance", 1},
    {"/export_calendar", 1},
    {"/outils", 2},
    {"/stats", 3},
    {"/account", 4},
}};

}  // namespace

MainScaffoldState::MainScaffoldState(QObject* parent) : QObject(parent) {}

void MainScaffoldState::setRouter(PathRouter* router) {
  if (_router == router) return;
  if (_router) disconnect(_router, nullptr, this, nullptr);
  _router = router;
  if (_router) connect(_router, &PathRouter::locationChanged, this, &MainScaffoldState::updateSelectedIndex);
  emit routerChanged();
  updateSelectedIndex();
}

int MainScaffoldState::_calculateSelectedIndex(const QString& location) {
  for (const Prefix& prefix : kSelectedByPrefix) {
    if (location.startsWith(QLatin1String(prefix.begin))) return prefix.index;
  }
  return 0;
}

void MainScaffoldState::_onItemTapped(int index) {
  if (!_router || index < 0 || index >= static_cast<int>(kItemLocations.size())) return;
  _router->go(QString::fromLatin1(kItemLocations[index]));
}

void MainScaffoldState::updateSelectedIndex() {
  const int index = _router ? _calculateSelectedIndex(_router->location()) : 0;
  if (index == _selectedIndex) return;
  _selectedIndex = index;
  emit selectedIndexChanged();
}
