// The saved-workouts editor in the real `vorbel` program: a new user signs up, and a saved workout of that
// user, shaped as the import writes one, is written into the program's embedded store while the program is
// closed; after a restart the editor lists it, opens it for editing in the workout screen, where its body
// weight is changed and saved; the editor lists it again and deletes it with its confirmation. The stored
// document is read after each run: the edit merged (the keys the workout screen does not write stay), the
// deletion removed it. A screenshot of every step goes to screens/editor-<step>.png.
#include "vorbel_driver.h"

#include <corvane/date_time.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr auto kEmail = "ana.editor@example.com";
const QString kId = QStringLiteral("seance-e2e-1");

namespace at {
// The home screen's way to the editor, below the list of the last workouts: "Edit Workout" once the list
// has come, and while it is still coming.
constexpr QPoint editWorkouts{1200, 445};
constexpr QPoint editWorkoutsBeforeTheList{1200, 482};
// The editor's first card: the card itself (opens the workout), its delete button; the confirmation's
// confirming button.
constexpr QPoint firstCard{400, 88};
constexpr QPoint firstDelete{1192, 88};
constexpr QPoint confirmDelete{790, 404};
// The workout screen in edit mode: the floating "Save Changes".
using e2e::workout_screen::saveButton;
}  // namespace at

}  // namespace

using e2e::Vorbel;

class EditorEndToEndTest : public QObject {
  Q_OBJECT

  // Opens the editor from the home screen, and waits for its list of `count` workouts.
  void openTheEditor(Vorbel& vorbel, int count) {
    const QString listed = QStringLiteral("[EditSeancePage/_loadSeances] %1 seances received").arg(count);
    bool shown = false;
    for (const QPoint point : {at::editWorkouts, at::editWorkoutsBeforeTheList}) {
      QVERIFY(vorbel.waitUntilStill());
      vorbel.click(point);
      shown = vorbel.waitForLine(listed);
      if (shown) break;
    }
    QVERIFY2(shown, qPrintable("the editor did not list the workout; the log:\n" + vorbel.log()));
    QVERIFY(vorbel.waitUntilStill());
  }

 private slots:
  void initTestCase() {
    e2e::checkTheDisplay();
    QVERIFY(_home.isValid());
  }

  void aSavedWorkoutIsEditedWithAMergeAndDeleted() {
    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedOut()));
      STEP(vorbel.signUp(kEmail));
      STEP(vorbel.closeWithZero());
    }
    const corvane::Timestamp date = corvane::LocalDateTime::fromLocal(2024, 3, 5, 18, 30, 0, 0)->toTimestamp();
    {
      e2e::ProgramStore store(_home.path());
      QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()));
      const corvane::ValueList sets{corvane::ValueMap{{"repetitions", 8}, {"weight", 100.0}}};
      store.setWorkout(
          kId, {{"date", date},
                {"type", "legs"},
                {"poids", 80},
                {"masseGrasse", 18},
                {"notes", "e2e"},
                {"utilisateur", kEmail},
                {"muscleGroups", corvane::ValueMap{{"quads", true}}},
                {"exercises", corvane::ValueList{corvane::ValueMap{{"id", "1"}, {"name", "Squat"}, {"sets", sets}}}},
                {"importedFrom", "history.json"}});
    }

    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedIn(kEmail)));
      STEP(_screens.shoot(vorbel, "home"));
      STEP(openTheEditor(vorbel, 1));
      STEP(_screens.shoot(vorbel, "listed"));

      // Opened for editing: the workout screen shows it; its body weight replaced, then saved.
      vorbel.click(at::firstCard);
      STEP(vorbel.expectLine(QStringLiteral("Raw seanceData from Firestore")));
      STEP(vorbel.expectLine(QStringLiteral("=== End loadExercises")));  // the workout screen opened in edit mode
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "opened-for-editing"));
      STEP(vorbel.enterBodyWeight(QStringLiteral("81,5")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "body-weight-changed"));
      vorbel.click(at::saveButton);
      STEP(vorbel.expectLine(QStringLiteral("Seance reset. New ID: ")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "saved-on-home"));
      STEP(vorbel.closeWithZero());
    }
    {
      e2e::ProgramStore store(_home.path());
      const std::optional<corvane::ValueMap> saved = store.workout(kId);
      QVERIFY(saved);
      QCOMPARE(saved->value("poids").toDisplayString(), QStringLiteral("81,5"));
      QCOMPARE(saved->value("importedFrom").toString(), QStringLiteral("history.json"));
      QCOMPARE(saved->value("notes").toString(), QStringLiteral("e2e"));
      QCOMPARE(saved->value("type").toString(), QStringLiteral("legs"));
      QCOMPARE(saved->value("exercises").toList().size(), size_t(1));
      QCOMPARE(saved->value("exercises").toList()[0].toMap().value("name").toString(), QStringLiteral("Squat"));
      QVERIFY(saved->value("date").isTimestamp());
      QCOMPARE(saved->value("date").toTimestamp(), date);
      QCOMPARE(store.workoutIds(), QStringList{kId});
    }

    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedIn(kEmail)));
      STEP(openTheEditor(vorbel, 1));
      STEP(vorbel.clickAndSettle(at::firstDelete));
      STEP(_screens.shoot(vorbel, "confirmation"));
      vorbel.click(at::confirmDelete);
      STEP(vorbel.expectLine(QStringLiteral("[EditSeancePage/_confirmDeleteSeance] Seance deleted: ") + kId));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "deleted"));
      STEP(vorbel.closeWithZero());
    }
    e2e::ProgramStore store(_home.path());
    QVERIFY(!store.workout(kId));
    QCOMPARE(store.workoutIds(), QStringList());
  }

 private:
  QTemporaryDir _home;
  e2e::Screens _screens{QStringLiteral("editor")};
};

QTEST_GUILESS_MAIN(EditorEndToEndTest)
#include "tst_e2e_editor.moc"
