// The add-exercise and add-cardio screens in the real `vorbel` program, in French (whose catalogue names
// carry accents): a new user signs up; a saved workout of the same exercises is written into the program's
// store, so that "View History" has a card to show. In the light theme the user starts a workout, adds an
// exercise found with a query typed without accents and in capitals, with three sets (one with a load, one
// of body weight with an additional weight, one with an RPE), looks at its history and saves it; adds a
// cardio entry with its history; then half fills the form of a second exercise and leaves it by switching
// tabs, so that the workout screen offers to resume it; the offer accepted shows the form as it was, and
// the form is left by going back. After a restart in the dark theme, "Add Exercise" finds the form as it
// was. The outcome is read from the program's log and its preferences file; screenshots of every step go
// to screens/addexercise-<step>.png.
#include "vorbel_driver.h"

#include <corvane/date_time.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr auto kEmail = "ana.addexercise@example.com";
const QString kBenchPress = QStringLiteral("Développé couché");
const QString kFly = QStringLiteral("Écarté couché haltères");
const QString kRun = QStringLiteral("Course à pied");
const QString kDraftWritten = QStringLiteral("[_saveTemporaryDraft] Draft data written to the preferences store.");

namespace at {
using namespace e2e::home_screen;
using namespace e2e::workout_screen;
// The workout screen's offer to resume an exercise form: its "Yes".
constexpr QPoint resumeYes{810, 421};
// Both forms: the back button, the search field and the first suggestion below it.
constexpr QPoint back{24, 24};
constexpr QPoint search{640, 116};
constexpr QPoint firstSuggestion{200, 167};
// The exercise form at its top, a name chosen: "View History", "Add Set" below the rows, and the first
// row's fields; each row is kRow lower than the one above. The floating "Save and Close".
constexpr QPoint viewHistory{88, 235};
constexpr QPoint addSetBelowNoRow{80, 329};
constexpr int kRow = 148;
constexpr QPoint repetitions{330, 350};
constexpr QPoint load{910, 350};  // the additional weight in a row of body weight
constexpr QPoint bodyWeight{157, 405};
constexpr QPoint rpe{378, 405};
constexpr QPoint saveAndClose{1173, 620};
// The exercise form scrolled to its end with three rows: the third row is this far below the first row's
// places at the top. The rows end above the floating button: with two rows "Add Set" is reached at the end.
constexpr QPoint thirdRowAtEnd{0, 58};
constexpr QPoint addSetBelowTwoRowsAtEnd{80, 544};
// The cardio form, a name chosen: the duration slider at 45 minutes, "View History", "Save" below the
// history card.
constexpr QPoint slider45{465, 269};
constexpr QPoint cardioHistory{88, 175};
constexpr QPoint cardioSave{640, 600};
}  // namespace at

QPoint row(QPoint point, int index) { return point + QPoint(0, index * at::kRow); }

QJsonArray setsOf(const QJsonObject& exercise) { return exercise.value("sets").toArray(); }

}  // namespace

using e2e::Vorbel;

class AddExerciseEndToEndTest : public QObject {
  Q_OBJECT

  // Replaces the text of the field at `point`.
  void fill(Vorbel& vorbel, QPoint point, const QString& text) {
    STEP(vorbel.clickAndAnswer(point));
    e2e::pressKey(QStringLiteral("ctrl+a"));
    e2e::type(text);
    STEP(vorbel.expectLine(kDraftWritten));
    QVERIFY(vorbel.waitUntilStill());
  }

  // Types a query into the search field of either form and chooses the first suggestion.
  void choose(Vorbel& vorbel, const QString& query, const char* shot) {
    STEP(vorbel.clickAndAnswer(at::search));
    e2e::type(query);
    QVERIFY(vorbel.waitUntilStill());
    STEP(_screens.shoot(vorbel, shot));
    STEP(vorbel.clickAndSettle(at::firstSuggestion));
  }

  // Saves a form with its button: the workout in progress takes the entry and is stored.
  void save(Vorbel& vorbel, QPoint button, const char* shot) {
    vorbel.skipLog();
    vorbel.click(button);
    STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
    QVERIFY(vorbel.waitUntilStill());
    STEP(_screens.shoot(vorbel, shot));
  }

  // Scrolls the workout screen to its top and opens one of its forms.
  void openForm(Vorbel& vorbel, QPoint button) {
    vorbel.scroll(at::body, -30);
    QVERIFY(vorbel.waitUntilStill());
    STEP(vorbel.clickAndSettle(button));
  }

  // The second exercise's form, half filled: a name and one set of 15 repetitions.
  void halfFill(Vorbel& vorbel) {
    STEP(choose(vorbel, QStringLiteral("ECARTE COUCHE"), "second-exercise-suggestions"));
    STEP(vorbel.clickAndSettle(at::addSetBelowNoRow));
    STEP(fill(vorbel, at::repetitions, QStringLiteral("15")));
  }

  void checkTheHalfFilledForm() {
    const QJsonObject stored = e2e::preferences(_home.path());
    QCOMPARE(stored.value("temp_draft_exercise").toString(), kFly);
    const QJsonArray sets = stored.value("temp_draft_sets").toArray();
    QCOMPARE(sets.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(sets[0].toString().toUtf8()).object().value("repetitions"), QJsonValue(15));
  }

 private slots:
  void initTestCase() {
    e2e::checkTheDisplay();
    QVERIFY(_home.isValid());
    e2e::setPreferences(_home.path(), {{"user_locale", "fr"}, {"is_system_language", false}});
  }

  void exercisesAndCardioAreAddedAndAHalfFilledFormIsKept() {
    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedOut()));
      STEP(vorbel.signUp(kEmail));
      STEP(vorbel.closeWithZero());
    }
    STEP(saveAnEarlierWorkout());
    e2e::setPreferences(_home.path(), {{"useNextJsTheme", false}, {"themeMode", 1}});

    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedIn(kEmail)));
      vorbel.click(at::newWorkout);
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "workout"));

      // The first exercise: found without accents and in capitals.
      STEP(openForm(vorbel, at::addExercise));
      STEP(choose(vorbel, QStringLiteral("DEVELOPPE COUCHE"), "suggestions"));
      STEP(_screens.shoot(vorbel, "chosen"));
      // A load; body weight with an additional weight; an RPE (the third row, the form scrolled to its end).
      STEP(vorbel.clickAndSettle(at::addSetBelowNoRow));
      STEP(fill(vorbel, at::repetitions, QStringLiteral("8")));
      STEP(fill(vorbel, at::load, QStringLiteral("62.5")));
      STEP(vorbel.clickAndSettle(row(at::addSetBelowNoRow, 1)));
      STEP(vorbel.clickAndSettle(row(at::bodyWeight, 1)));
      STEP(fill(vorbel, row(at::repetitions, 1), QStringLiteral("12")));
      STEP(fill(vorbel, row(at::load, 1), QStringLiteral("10")));
      vorbel.scroll(at::body, 30);
      QVERIFY(vorbel.waitUntilStill());
      STEP(vorbel.clickAndSettle(at::addSetBelowTwoRowsAtEnd));
      vorbel.scroll(at::body, 30);
      QVERIFY(vorbel.waitUntilStill());
      STEP(fill(vorbel, at::repetitions + at::thirdRowAtEnd, QStringLiteral("6")));
      STEP(fill(vorbel, at::load + at::thirdRowAtEnd, QStringLiteral("70")));
      // The RPE box from the keyboard: opened and closed it keeps the focus; eight steps down give "8",
      // each stored before the next (a key pressed while the box redraws may be lost).
      STEP(vorbel.clickAndSettle(at::rpe + at::thirdRowAtEnd));
      e2e::pressKey(QStringLiteral("Escape"));
      QVERIFY(vorbel.waitUntilStill());
      for (int step = 0; step < 8; ++step) {
        vorbel.skipLog();
        e2e::pressKey(QStringLiteral("Down"));
        STEP(vorbel.expectLine(kDraftWritten));
      }
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "three-sets"));
      vorbel.scroll(at::body, -30);
      QVERIFY(vorbel.waitUntilStill());
      STEP(vorbel.clickAndSettle(at::viewHistory));
      STEP(_screens.shoot(vorbel, "exercise-history-light"));
      STEP(save(vorbel, at::saveAndClose, "exercise-added"));

      // A cardio entry of 45 minutes.
      STEP(openForm(vorbel, at::addCardio));
      // The cardio search keeps accents: no name holds "COURSE A PIED" and no list shows; "COURSE" lists two.
      STEP(vorbel.clickAndAnswer(at::search));
      e2e::type(QStringLiteral("COURSE A PIED"));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "cardio-no-match"));
      e2e::pressKey(QStringLiteral("BackSpace"), 7);
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "cardio-suggestions"));
      STEP(vorbel.clickAndSettle(at::firstSuggestion));
      STEP(vorbel.clickAndSettle(at::slider45));
      STEP(vorbel.clickAndSettle(at::cardioHistory));
      STEP(_screens.shoot(vorbel, "cardio-history-light"));
      STEP(save(vorbel, at::cardioSave, "cardio-added"));

      // The second exercise half filled; the screen goes away with the switch to the home tab, without
      // being closed: back on the workout tab, the offer to resume it brings the form back as it was.
      STEP(openForm(vorbel, at::addExercise));
      STEP(halfFill(vorbel));
      const QImage halfFilled = vorbel.picture();
      STEP(_screens.shoot(vorbel, "half-filled"));
      STEP(vorbel.clickAndSettle(at::homeTab));
      STEP(vorbel.clickAndSettle(at::workoutTab));
      STEP(vorbel.expectLine(QStringLiteral("=== End loadExercises")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "resume-offer"));
      STEP(vorbel.clickAndSettle(at::resumeYes));
      STEP(_screens.shoot(vorbel, "resumed"));
      QVERIFY2(sameForm(vorbel.picture(), halfFilled), "the resumed form differs from the one left");
      // Going back closes the form: the offer is not made again, the draft stays for the next opening.
      vorbel.click(at::back);
      STEP(vorbel.expectLine(QStringLiteral("Nouvel exercice abandonné, resetAddingExerciseStatus appelé.")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "left-by-going-back"));
      STEP(vorbel.closeWithZero());
    }

    // The workout in progress holds the exercise with its three sets and the cardio entry.
    const QJsonObject draft = e2e::localDraft(e2e::preferences(_home.path()));
    const QJsonArray exercises = draft.value("exercises").toArray();
    QCOMPARE(exercises.size(), 1);
    const QJsonObject exercise = exercises[0].toObject();
    QCOMPARE(exercise.value("name").toString(), kBenchPress);
    const QJsonArray sets = setsOf(exercise);
    QCOMPARE(sets.size(), 3);
    QCOMPARE(sets[0].toObject().value("repetitions"), QJsonValue(8));
    QCOMPARE(sets[0].toObject().value("weight"), QJsonValue(62.5));
    QCOMPARE(sets[1].toObject().value("isBodyWeight"), QJsonValue(true));
    QCOMPARE(sets[1].toObject().value("repetitions"), QJsonValue(12));
    QCOMPARE(sets[1].toObject().value("additionalWeight"), QJsonValue(10.0));
    QCOMPARE(sets[2].toObject().value("repetitions"), QJsonValue(6));
    QCOMPARE(sets[2].toObject().value("weight"), QJsonValue(70.0));
    QCOMPARE(sets[2].toObject().value("rpe"), QJsonValue(8));
    const QJsonArray cardio = draft.value("cardioExercises").toArray();
    QCOMPARE(cardio.size(), 1);
    QCOMPARE(cardio[0].toObject().value("name").toString(), kRun);
    QCOMPARE(cardio[0].toObject().value("duration"), QJsonValue(45));
    STEP(checkTheHalfFilledForm());

    // After a restart, in the dark theme: the resume offer is not made (the open form was closed by going
    // back), and "Add Exercise" finds the form as it was; both forms show their history cards.
    e2e::setPreferences(_home.path(), {{"themeMode", 2}});
    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedIn(kEmail)));
      STEP(vorbel.clickAndSettle(at::workoutTab));
      STEP(vorbel.expectLine(QStringLiteral("=== End loadExercises")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "workout-dark"));
      STEP(openForm(vorbel, at::addExercise));
      STEP(_screens.shoot(vorbel, "restored-after-restart-dark"));
      STEP(vorbel.clickAndSettle(at::viewHistory));
      STEP(_screens.shoot(vorbel, "exercise-history-dark"));
      vorbel.click(at::back);
      STEP(vorbel.expectLine(QStringLiteral("Nouvel exercice abandonné, resetAddingExerciseStatus appelé.")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(openForm(vorbel, at::addCardio));
      STEP(choose(vorbel, QStringLiteral("COURSE"), "cardio-suggestions-dark"));
      STEP(vorbel.clickAndSettle(at::cardioHistory));
      STEP(_screens.shoot(vorbel, "cardio-history-dark"));
      STEP(vorbel.clickAndSettle(at::back));
      STEP(vorbel.closeWithZero());
      QVERIFY2(!vorbel.log().contains(QStringLiteral("Error fetching last")), qPrintable(vorbel.log()));
    }
    STEP(checkTheHalfFilledForm());
    QCOMPARE(e2e::localDraft(e2e::preferences(_home.path())).value("exercises").toArray().size(), 1);
  }

 private:
  // The earlier workout of yesterday, with both exercises and the cardio entry, for the history cards.
  void saveAnEarlierWorkout() {
    e2e::ProgramStore store(_home.path());
    QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()));
    const auto now = corvane::LocalDateTime::fromQDateTime(QDateTime::currentDateTime());
    QVERIFY(now);
    using corvane::ValueList;
    using corvane::ValueMap;
    const auto set = [](int repetitions, double weight) -> corvane::Value {
      return ValueMap{{"repetitions", repetitions},  {"weight", weight}, {"isBodyWeight", false},
                      {"additionalWeight", nullptr}, {"rpe", nullptr},   {"isUnilateral", false}};
    };
    store.setWorkout(
        QStringLiteral("earlier"),
        {{"date", now->addMicros(-int64_t(86400) * 1000000).toTimestamp()},
         {"type", "chest"},
         {"poids", "80"},
         {"masseGrasse", ""},
         {"notes", ""},
         {"utilisateur", kEmail},
         {"muscleGroups", ValueMap{{"chest", true}}},
         {"totalDuration", 3600},
         {"exercises",
          ValueList{ValueMap{{"id", "1"}, {"name", kBenchPress}, {"sets", ValueList{set(10, 60.0), set(8, 65.0)}}},
                    ValueMap{{"id", "2"}, {"name", kFly}, {"sets", ValueList{set(12, 14.0)}}}}},
         {"totalTonnage", 1288.0},
         {"cardioExercises", ValueList{ValueMap{{"id", "3"}, {"name", kRun}, {"duration", 30}, {"notes", "easy"}}}}});
  }

  // Whether two pictures of the form show the same form: the same but for a few focus marks and cursors.
  static bool sameForm(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    const QRect form(0, 48, a.width(), 560);
    qsizetype differing = 0;
    for (int y = form.top(); y <= form.bottom(); ++y)
      for (int x = form.left(); x <= form.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    return differing < form.width() * form.height() / 100;
  }

  QTemporaryDir _home;
  e2e::Screens _screens{QStringLiteral("addexercise")};
};

QTEST_GUILESS_MAIN(AddExerciseEndToEndTest)
#include "tst_e2e_addexercise.moc"
