// The workout in progress across a restart of the real `vorbel` program: a workout holding only a chosen
// preset, or only an exercise, is kept; "New Workout" pressed as soon as home shows after the restart asks
// before replacing it, and the workout stays as it was when the question is left unanswered.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96), so the controls are at fixed places in it.
#include "vorbel_driver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace at {
using e2e::home_screen::newWorkout;
constexpr QPoint presetBox{640, 220};  // the workout screen's preset list, all cards collapsed
}  // namespace at

corvane::ValueMap emptyPhase(const char* name) { return {{"name", name}, {"start", nullptr}, {"end", nullptr}}; }

}  // namespace

using e2e::Vorbel;

class DraftEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { e2e::checkTheDisplay(); }
  void init() {
    _home = std::make_unique<QTemporaryDir>();
    QVERIFY(_home->isValid());
    _screens = e2e::Screens(QString::fromLatin1(QTest::currentTestFunction()));
  }

  void aChosenPresetIsAskedAboutAtOnceAfterARestart() {
    {
      Vorbel vorbel(home());
      STEP(startAWorkout(vorbel));
      // "Legs", the fifth preset, from the keyboard of the opened list (its first entry highlighted).
      STEP(vorbel.clickAndSettle(at::presetBox));
      e2e::pressKey(QStringLiteral("Down"), 4);
      e2e::pressKey(QStringLiteral("Return"));
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "preset-chosen"));
      STEP(vorbel.closeWithZero());
    }
    const QString kept = e2e::preferences(home()).value("current_seance_id").toString();
    QCOMPARE(e2e::localDraft(e2e::preferences(home())).value("selectedPreset").toString(), QString("legs"));

    STEP(pressNewWorkoutAtOnceAfterARestart());
    QCOMPARE(e2e::preferences(home()).value("current_seance_id").toString(), kept);
    QCOMPARE(e2e::localDraft(e2e::preferences(home())).value("selectedPreset").toString(), QString("legs"));
  }

  void anExerciseAloneIsAskedAboutAtOnceAfterARestart() {
    {
      Vorbel vorbel(home());
      STEP(startAWorkout(vorbel));
      STEP(vorbel.closeWithZero());
    }
    const QString kept = e2e::preferences(home()).value("current_seance_id").toString();
    {
      e2e::ProgramStore store(home());
      QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()));
      const corvane::ValueMap squat{{"id", "2024-03-05 18:04:09.012345"},
                                    {"name", "Squat"},
                                    {"sets", corvane::ValueList{corvane::ValueMap{{"repetitions", 5},
                                                                                  {"weight", 100.0},
                                                                                  {"isBodyWeight", false},
                                                                                  {"additionalWeight", nullptr},
                                                                                  {"rpe", nullptr},
                                                                                  {"isUnilateral", false}}}}};
      store.setDraft(
          {{"seanceId", kept},
           {"selectedPreset", nullptr},
           {"muscleGroupStates", corvane::ValueMap{}},
           {"phases", corvane::ValueList{emptyPhase("warmup"), emptyPhase("training"), emptyPhase("cardio")}},
           {"exercises", corvane::ValueList{squat}}});
    }

    STEP(pressNewWorkoutAtOnceAfterARestart());
    QCOMPARE(e2e::preferences(home()).value("current_seance_id").toString(), kept);
    const QJsonObject draft = e2e::localDraft(e2e::preferences(home()));
    QCOMPARE(draft.value("exercises").toArray().size(), 1);
  }

 private:
  static constexpr auto kEmail = "ana.draft@example.com";

  QString home() const { return _home->path(); }

  // A new account's first workout, opened from home.
  void startAWorkout(Vorbel& vorbel) {
    STEP(vorbel.start(e2e::signedOut()));
    STEP(vorbel.signUp(kEmail));
    vorbel.click(at::newWorkout);
    STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
    QVERIFY(vorbel.waitUntilStill());
  }

  // Starts the program again and presses "New Workout" as soon as home shows: the question comes, and
  // the program is closed with it unanswered.
  void pressNewWorkoutAtOnceAfterARestart() {
    Vorbel vorbel(home());
    STEP(vorbel.start(e2e::signedIn(kEmail)));
    STEP(vorbel.clickAndSettle(at::newWorkout));
    STEP(_screens.shoot(vorbel, "question"));
    STEP(vorbel.expectLine(QStringLiteral("Draft loaded from Firestore."), false));
    STEP(vorbel.closeWithZero());
    QVERIFY2(!vorbel.log().contains(QStringLiteral("[SeanceProvider/resetSeance] Seance reset.")),
             "the workout was replaced without a question");
  }

  std::unique_ptr<QTemporaryDir> _home;
  e2e::Screens _screens{QString()};
};

QTEST_GUILESS_MAIN(DraftEndToEndTest)
#include "tst_e2e_draft.moc"
