// What the add-exercise and add-cardio tests share: the engine in a scope of the test's own over a fresh
// world, catalogues written for the test, the short messages shown, and a navigator holding the screen's
// page so that going back is heard as it is in the program.
#pragma once

#include "add_cardio_page.h"
#include "add_exercise_page.h"
#include "built_assets.h"
#include "dialog_service.h"
#include "navigator.h"
#include "seance_test_support.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

namespace workout_test {

using namespace seance_test;

class World {
 public:
  World() {
    AppLocalizations::load(nullptr, QLocale(QLocale::English));
    _scope = std::make_unique<HolderScope>();
    seance = _scope->lookup<SeanceProvider>();
    waitForStart(*seance);
    useCatalogue({{"chest", {"Bench Press", "Dip", "Fly", "Push-up"}}, {"legs", {"Squat", "Lunge"}}, {"back", {"Row"}}},
                 {"Running", "Treadmill", "Swim"});
    QObject::connect(&DialogService::instance(), &DialogService::messageRequested, &_context,
                     [this](const QString& text) { messages << text; });
  }
  ~World() {
    _scope.reset();
    AppAssets::setRoot(builtAssetsDir());
  }

  // Replaces the engine's catalogues by these (muscle group to names, in order).
  void useCatalogue(const QList<std::pair<QString, QStringList>>& groups, const QStringList& cardio = {}) {
    QVERIFY(QDir(_assets.path()).mkpath("assets/lang"));
    corvane::ValueMap exercises;
    for (const auto& [group, names] : groups) {
      corvane::ValueList list;
      for (const QString& name : names) list.emplace_back(name);
      exercises.insert(group, std::move(list));
    }
    corvane::ValueList cardioList;
    for (const QString& name : cardio) cardioList.emplace_back(name);
    write("assets/lang/exo_en.json", corvane::toJson(exercises));
    write("assets/lang/cardio_en.json", corvane::toJson(cardioList));
    AppAssets::setRoot(_assets.path());
    await(seance->loadExercises("en"));
  }

  // A screen's state on a page of a navigator above a page standing for the workout screen.
  template <class State>
  std::unique_ptr<State> screen() {
    auto state = std::make_unique<State>();
    if (navigator.depth() == 0) navigator.push(QUrl("workout/Below.qml"), {});
    PageRoute* route = navigator.push(QUrl("workout/Screen.qml"), {});
    auto* page = new QQuickItem();
    page->setParent(state.get());
    route->attach(page);
    state->setPage(page);
    state->setNavigator(&navigator);
    return state;
  }
  bool shown(QObject* state) const {
    return navigator.top() && navigator.top()->item() && navigator.top()->item()->parent() == state;
  }

  Environment env;
  SeanceProvider* seance = nullptr;
  Navigator navigator;
  QStringList messages;

 private:
  void write(const QString& path, const QByteArray& bytes) {
    QFile file(QDir(_assets.path()).filePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  std::unique_ptr<HolderScope> _scope;
  QTemporaryDir _assets;
  QObject _context;
};

// Names "<prefix> 1" to "<prefix> n".
inline QStringList names(const QString& prefix, int n) {
  QStringList list;
  for (int i = 1; i <= n; ++i) list << QStringLiteral("%1 %2").arg(prefix).arg(i);
  return list;
}

}  // namespace workout_test
