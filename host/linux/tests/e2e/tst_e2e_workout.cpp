// The road of one workout through the real `vorbel` program, driven with xdotool: sign up, "New Workout",
// a preset, the warm-up started and then the training (which completes the warm-up), a body weight typed,
// "Save and Close" confirmed, back on the home screen with the workout listed; after a restart a new empty
// workout is in progress and the saved document in the embedded store holds what was entered. A screenshot
// of every step goes to screens/<scenario>-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96), so the controls are at fixed places in it.
#include "vorbel_driver.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace at {
using e2e::home_screen::newWorkout;
// The workout screen, all cards collapsed: the preset list, the warm-up's and the training's headers.
constexpr QPoint presetBox{640, 220};
constexpr QPoint warmupHeader{640, 354};
// With the warm-up open, its start button; then the training's header lower down, and its start button.
constexpr QPoint warmupStart{60, 438};
constexpr QPoint trainingHeaderBelowOpenWarmup{640, 522};
constexpr QPoint trainingStartBelowWarmup{60, 600};
// The floating button; the dialog's confirming button.
using e2e::workout_screen::saveButton;
constexpr QPoint confirmButton{800, 443};
}  // namespace at

}  // namespace

using e2e::Vorbel;

class WorkoutEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { e2e::checkTheDisplay(); }
  void init() {
    _home = std::make_unique<QTemporaryDir>();
    QVERIFY(_home->isValid());
    _screens = e2e::Screens(QString::fromLatin1(QTest::currentTestFunction()));
  }

  void aWorkoutFromNewToSavedAndListed() {
    QString savedId;
    {
      Vorbel vorbel(home());
      STEP(vorbel.start(e2e::signedOut()));
      STEP(vorbel.signUp(kEmail));
      vorbel.click(at::newWorkout);
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "workout-opened"));
      savedId = e2e::preferences(home()).value("current_seance_id").toString();
      QVERIFY(!savedId.isEmpty());

      // "Legs", the fifth preset, from the keyboard of the opened list (its first entry highlighted).
      STEP(vorbel.clickAndSettle(at::presetBox));
      STEP(_screens.shoot(vorbel, "preset-list"));
      e2e::pressKey(QStringLiteral("Down"), 4);
      e2e::pressKey(QStringLiteral("Return"));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "preset-chosen"));

      STEP(vorbel.clickAndSettle(at::warmupHeader));
      STEP(_screens.shoot(vorbel, "warmup-open"));
      vorbel.click(at::warmupStart);
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
      STEP(_screens.shoot(vorbel, "warmup-running"));  // the running clock moves every second: no still picture
      STEP(vorbel.clickAndAnswer(at::trainingHeaderBelowOpenWarmup));
      STEP(_screens.shoot(vorbel, "training-open"));
      vorbel.click(at::trainingStartBelowWarmup);
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
      STEP(_screens.shoot(vorbel, "training-running"));

      STEP(vorbel.enterBodyWeight(QStringLiteral("82,5kg")));
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));  // each keystroke saves the draft
      STEP(_screens.shoot(vorbel, "body-weight-typed"));

      STEP(vorbel.clickAndAnswer(at::saveButton));
      STEP(_screens.shoot(vorbel, "confirmation"));
      vorbel.click(at::confirmButton);
      STEP(vorbel.expectLine(QStringLiteral("Seance reset. New ID: ")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "saved-on-home"));
      STEP(vorbel.closeWithZero());
    }

    const QJsonObject stored = e2e::preferences(home());
    QCOMPARE(stored.value("seance_in_progress"), QJsonValue(true));
    const QString nextId = stored.value("current_seance_id").toString();
    QVERIFY(!nextId.isEmpty() && nextId != savedId);

    Vorbel vorbel(home());
    STEP(vorbel.start(e2e::signedIn(kEmail)));
    STEP(_screens.shoot(vorbel, "home-after-restart"));
    STEP(vorbel.closeWithZero());

    // The new workout in progress is empty.
    const QJsonObject draft = e2e::localDraft(e2e::preferences(home()));
    QCOMPARE(draft.value("seanceId").toString(), nextId);
    QCOMPARE(draft.value("poids").toString(), QString());
    QCOMPARE(draft.value("selectedPreset"), QJsonValue(QJsonValue::Null));

    // The saved document holds what was entered.
    e2e::ProgramStore store(home());
    QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()));
    QCOMPARE(store.workoutIds(), QStringList{savedId});
    const corvane::ValueMap document = *store.workout(savedId);
    QCOMPARE(document.value("type").toString(), QString("legs"));
    QCOMPARE(document.value("poids").toString(), QString("82,5kg"));
    QCOMPARE(document.value("utilisateur").toString(), QString::fromLatin1(kEmail));
    const corvane::ValueList& phases = document.value("phases").toList();
    QCOMPARE(phases.size(), size_t(3));
    for (int i : {0, 1}) {
      const corvane::ValueMap& phase = phases[i].toMap();
      QVERIFY2(!phase.value("start").isNull() && !phase.value("end").isNull(), qPrintable(QString::number(i)));
    }
    QVERIFY(phases[2].toMap().value("start").isNull());
    QVERIFY(document.value("muscleGroups").toMap().value("quads").toBool());
  }

 private:
  static constexpr auto kEmail = "ana.workout@example.com";

  QString home() const { return _home->path(); }

  std::unique_ptr<QTemporaryDir> _home;
  e2e::Screens _screens{QString()};
};

QTEST_GUILESS_MAIN(WorkoutEndToEndTest)
#include "tst_e2e_workout.moc"
