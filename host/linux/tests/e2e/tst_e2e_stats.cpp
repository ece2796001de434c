// The statistics tab of the real `vorbel` program over saved workouts: a new user signs up through the
// form and finds the tab empty; workouts are then written into the program's embedded store (by the
// store's own code, on the database file in the user's data folder, while the program is closed); after a
// restart the tab shows them in its cards, and its scale button opens the weight curves (Qt Charts in the
// program's own application object) behind the disclaimer. Screenshots of every step go to screens/stats-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96 keeps it at that size whatever the screen).
#include "vorbel_driver.h"

#include <corvane/date_time.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

namespace at {
using e2e::home_screen::statsTab;
constexpr QPoint scaleButton{1256, 24};
constexpr QPoint disclaimerYes{810, 462};
// The statistics cards: the grid below the "Summary" heading.
constexpr QRect cards{16, 100, 1248, 540};
}  // namespace at

constexpr auto kEmail = "stats.e2e@example.com";

}  // namespace

using e2e::Vorbel;

class StatsEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { e2e::checkTheDisplay(); }

  void savedWorkoutsShowInTheStatisticsCards() {
    QTemporaryDir home;
    e2e::Screens screens(QStringLiteral("stats"));
    QImage empty;
    {
      Vorbel vorbel(home.path());
      STEP(vorbel.start(e2e::signedOut()));
      STEP(vorbel.signUp(kEmail));
      STEP(vorbel.clickAndSettle(at::statsTab));
      empty = vorbel.picture();
      STEP(screens.shoot(vorbel, "empty"));
      STEP(vorbel.closeWithZero());
    }

    STEP(saveWorkouts(home.path()));

    Vorbel vorbel(home.path());
    STEP(vorbel.start(e2e::signedIn(kEmail)));
    STEP(vorbel.clickAndSettle(at::statsTab));
    const QImage shown = vorbel.picture();
    STEP(screens.shoot(vorbel, "cards"));
    QVERIFY2(shown.copy(at::cards) != empty.copy(at::cards), "the cards read as they did without workouts");

    // With workouts in the period the scale button opens the weight statistics and their disclaimer.
    STEP(vorbel.clickAndSettle(at::scaleButton));
    STEP(screens.shoot(vorbel, "disclaimer"));
    STEP(vorbel.clickAndSettle(at::disclaimerYes));
    STEP(screens.shoot(vorbel, "curves"));
    STEP(vorbel.closeWithZero());
    QVERIFY2(!vorbel.log().contains(QStringLiteral("Error loading stats")), qPrintable(vorbel.log()));
  }

 private:
  // Three workouts of the last week, written as the workout screen writes them, into the database the
  // program keeps in its data folder, for the one account there.
  void saveWorkouts(const QString& home) {
    e2e::ProgramStore store(home);
    QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()));
    const auto now = corvane::LocalDateTime::fromQDateTime(QDateTime::currentDateTime());
    QVERIFY(now);
    for (int i = 0; i < 3; ++i) {
      corvane::ValueList exercises;
      for (int e = 0; e <= i; ++e)
        exercises.push_back(corvane::ValueMap{{"id", QString::number(e)}, {"name", "Squat"}});
      const corvane::ValueMap workout{{"date", now->addMicros(-int64_t(i + 1) * 86400 * 1000000).toTimestamp()},
                                      {"type", "legs"},
                                      {"poids", QString::number(80 + i)},
                                      {"masseGrasse", "18"},
                                      {"notes", ""},
                                      {"utilisateur", kEmail},
                                      {"muscleGroups", corvane::ValueMap{{"quads", true}, {"glutes", true}}},
                                      {"totalDuration", 3600},
                                      {"exercises", exercises},
                                      {"totalTonnage", 1000.0 * (i + 1)},
                                      {"cardioExercises", corvane::ValueList{}}};
      store.setWorkout(QStringLiteral("w%1").arg(i), workout);
    }
  }
};

QTEST_GUILESS_MAIN(StatsEndToEndTest)
#include "tst_e2e_stats.moc"
