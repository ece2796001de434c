// The statistics tab of the real `vorbel` program over saved workouts: a new user signs up through the
// form and finds the tab empty; workouts are then written into the program's embedded store (by the
// store's own code, on the database file in the user's data folder, while the program is closed); after a
// restart the tab shows them in its cards, and its scale button opens the weight curves (Qt Charts in the
// program's own application object) behind the disclaimer. Screenshots of every step go to screens/stats-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96 keeps it at that size whatever the screen).
#include "vorbel_driver.h"

#include <embedded/database.h>
#include <embedded/document_service.h>

#include <corvane/date_time.h>

#include <QDirIterator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace at {
using e2e::sign_in_form::emailField;
using e2e::sign_in_form::modeSwitch;
using e2e::sign_in_form::otherLoginOptions;
constexpr QPoint statsTab{896, 690};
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
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X server (the test command starts one)");
    QVERIFY(QDir().mkpath(QStringLiteral("screens")));
  }

  void savedWorkoutsShowInTheStatisticsCards() {
    QTemporaryDir home;
    QImage empty;
    {
      Vorbel vorbel(home.path());
      STEP(start(vorbel, QStringLiteral("Utilisateur déconnecté")));
      STEP(clickAndSettle(vorbel, at::otherLoginOptions));
      STEP(clickAndSettle(vorbel, at::modeSwitch));
      vorbel.click(at::emailField);  // a plain click: the focused field's blinking cursor never settles
      QTest::qWait(500);
      Vorbel::typeAndReturn(QString::fromLatin1(kEmail));
      Vorbel::typeAndReturn(QStringLiteral("secret1"));
      STEP(waitForLine(vorbel, QStringLiteral("Utilisateur connecté: ") + kEmail));
      QVERIFY(vorbel.waitUntilStill());
      STEP(clickAndSettle(vorbel, at::statsTab));
      empty = vorbel.picture();
      QVERIFY(empty.save(QStringLiteral("screens/stats-01-empty.png")));
      QCOMPARE(vorbel.close(), 0);
    }

    STEP(saveWorkouts(home.path()));

    Vorbel vorbel(home.path());
    STEP(start(vorbel, QStringLiteral("Utilisateur connecté: ") + kEmail));
    STEP(clickAndSettle(vorbel, at::statsTab));
    const QImage shown = vorbel.picture();
    QVERIFY(shown.save(QStringLiteral("screens/stats-02-cards.png")));
    QVERIFY2(shown.copy(at::cards) != empty.copy(at::cards), "the cards read as they did without workouts");

    // With workouts in the period the scale button opens the weight statistics and their disclaimer.
    STEP(clickAndSettle(vorbel, at::scaleButton));
    QVERIFY(vorbel.saveScreenshot(QStringLiteral("screens/stats-03-disclaimer.png")));
    STEP(clickAndSettle(vorbel, at::disclaimerYes));
    QVERIFY(vorbel.saveScreenshot(QStringLiteral("screens/stats-04-curves.png")));
    QCOMPARE(vorbel.close(), 0);
    QVERIFY2(!vorbel.log().contains(QStringLiteral("Error loading stats")), qPrintable(vorbel.log()));
  }

 private:
  // Three workouts of the last week, written as the workout screen writes them, into the database the
  // program keeps in its data folder, for the one account there.
  void saveWorkouts(const QString& home) {
    QDirIterator files(home, {QStringLiteral("cloud.sqlite")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    QVERIFY2(files.hasNext(), "no cloud.sqlite under the program's data folder");
    corvane::cloud::Database database(files.next());
    QVERIFY2(database.failure().isEmpty(), qPrintable(database.failure()));
    QSqlQuery& account = database.exec(QStringLiteral("SELECT uid FROM accounts"));
    QVERIFY(account.next());
    const QString uid = account.value(0).toString();
    database.finishStatements();
    corvane::cloud::DocumentService documents(database, [](const QString&) {});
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
      documents.set(
          {{"path", QStringLiteral("users/%1/seances/w%2").arg(uid).arg(i)}, {"data", workout}, {"merge", false}});
    }
  }

  void start(Vorbel& vorbel, const QString& signInLine) {
    QVERIFY2(vorbel.waitForWindow(), qPrintable("no window; the log:\n" + vorbel.log()));
    STEP(waitForLine(vorbel, signInLine));
    QVERIFY(vorbel.waitUntilStill());
  }
  void waitForLine(Vorbel& vorbel, const QString& text) {
    QVERIFY2(vorbel.waitForLine(text), qPrintable("no line \"" + text + "\" in the log:\n" + vorbel.log()));
  }
  void clickAndSettle(const Vorbel& vorbel, QPoint point) {
    QVERIFY2(vorbel.clickAndSettle(point),
             qPrintable(QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y())));
  }
};

QTEST_GUILESS_MAIN(StatsEndToEndTest)
#include "tst_e2e_stats.moc"
