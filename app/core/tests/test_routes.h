// Small pages standing in for the application's screens, routed like them.
#pragma once

#include "path_router.h"
#include "router.h"

#include <vector>

// Same paths, shell flags and argument function as the application's table, so routing runs as in
// the application. Only the pages differ: the workout route has its own page, and the others share
// one.
inline std::vector<RouteDef> testRoutes() {
  const QUrl page(QStringLiteral("qrc:/pages/TestPage.qml"));
  const QUrl seance(QStringLiteral("qrc:/pages/TestSeancePage.qml"));
  return {
      {QStringLiteral("/login"), page, false, {}},
      {QStringLiteral("/home"), page, true, {}},
      {QStringLiteral("/seance"), seance, true, AppRouter::seanceArguments},
      {QStringLiteral("/edit-seance"), page, true, {}},
      {QStringLiteral("/stats"), page, true, {}},
      {QStringLiteral("/outils"), page, true, {}},
      {QStringLiteral("/account"), page, true, {}},
      {QStringLiteral("/import_seance"), page, true, {}},
      {QStringLiteral("/export_calendar"), page, true, {}},
  };
}
