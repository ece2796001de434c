// The add-cardio screen's state: the form and its suggestions, the cardio draft written after every
// change (and read back leniently), and saving into the workout.
#include "workout_test_support.h"

#include <corvane/preferences.h>

using namespace workout_test;

namespace {

using State = AddCardioPageState;

// Makes the screen's state through the test world and awaits its opening, with the entry and its
// index only when editing, so every test starts from a form that has finished opening.
std::unique_ptr<State> opened(World& world, std::optional<CardioExercise> cardio = {}, std::optional<int> index = {}) {
  auto state = world.screen<State>();
  await(state->_open(std::move(cardio), index));
  return state;
}

// The cardio draft text kept in preferences under "draft_cardio"; the tests compare it as JSON,
// and it holds no value before the first change.
std::optional<QString> draft() { return corvane::Preferences::instance().getString("draft_cardio"); }

}  // namespace

class AddCardioPageTest : public QObject {
  Q_OBJECT

 private slots:
  void aNewEntryStartsEmptyAndIsStoredOnEveryChange() {
    World world;
    auto state = opened(world);
    QVERIFY(!state->hasSelection());
    // A new entry starts with no exercise chosen, a duration of 30 and empty notes, and nothing is
    // stored yet.
    QCOMPARE(state->duration(), 30);
    QCOMPARE(state->notesController()->text(), QString());
    QVERIFY(!draft());

    // Here typing a name is enough to choose it, and the draft is written at once with the
    // duration still at 30.
    state->searchTextEdited("Rowing on the lake");
    QVERIFY(state->hasSelection());
    QCOMPARE(draft(), "{\"exercise\":\"Rowing on the lake\",\"duration\":30,\"notes\":\"\"}");
    // A fractional duration is rounded: 44.6 becomes 45, and the next stored draft holds 45.
    state->setDuration(44.6);
    QCOMPARE(state->duration(), 45);
    state->notesController()->setText("calm");
    QCOMPARE(draft(), "{\"exercise\":\"Rowing on the lake\",\"duration\":45,\"notes\":\"calm\"}");
    // Emptying the search drops the choice; the draft then stores the name as null and keeps the
    // duration and notes.
    state->searchTextEdited("");
    QVERIFY(!state->hasSelection());
    QCOMPARE(draft(), "{\"exercise\":null,\"duration\":45,\"notes\":\"calm\"}");
  }

  void suggestionsIgnoreCaseButNotAccents() {
    World world;
    // The second list is what the suggestions offer, in its order; matching ignores case but not
    // accents, so "RUN" finds Running and "VÉL" finds Vélo, while "velo" finds nothing.
    world.useCatalogue({}, {"Running", u"Vélo"_qs, "Cross-Country Skiing"});
    auto state = opened(world);
    QCOMPARE(state->suggestions(""), QStringList({"Running", u"Vélo"_qs, "Cross-Country Skiing"}));
    QCOMPARE(state->suggestions("RUN"), QStringList{"Running"});
    QCOMPARE(state->suggestions("velo"), QStringList());
    QCOMPARE(state->suggestions(u"VÉL"_qs), QStringList{u"Vélo"_qs});
  }

  // Notes are kept as typed when not empty, blanks included; empty notes are stored as no value.
  void savingANewEntry_data() {
    QTest::addColumn<QString>("notes");
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::newRow("no notes") << "" << std::optional<QString>();
    QTest::newRow("blanks kept") << "  " << std::optional<QString>("  ");
  }
  void savingANewEntry() {
    QFETCH(QString, notes);
    QFETCH(std::optional<QString>, stored);
    World world;
    auto state = opened(world);
    state->selectSuggestion("Treadmill");
    state->setDuration(120);
    state->notesController()->setText(notes);
    state->save();
    QCOMPARE(world.seance->cardioExercises().size(), size_t(1));
    // The saved entry carries an id as time text, the chosen name, the duration of 120 and the
    // notes as the row expects.
    QCOMPARE(world.seance->cardioExercises()[0], (CardioExercise{"2024-03-05 10:00:00.000", "Treadmill", 120, stored}));
    QVERIFY(!draft());
    // Saving closes the screen and clears the draft, so the next opening starts from the defaults
    // again.
    QVERIFY(!world.shown(state.get()));
    auto next = opened(world);
    QVERIFY(!next->hasSelection());
    QCOMPARE(next->duration(), 30);
  }

  void savingWithoutANameOnlyTellsSo() {
    World world;
    auto state = opened(world);
    // With no exercise chosen, saving only shows the message: nothing is added and the screen
    // stays.
    state->save();
    QCOMPARE(world.messages, QStringList{"Please select an exercise"});
    QVERIFY(world.seance->cardioExercises().empty());
    QVERIFY(world.shown(state.get()));
  }

  // An edited entry becomes the draft at once, so leaving it unsaved starts the next new entry from it.
  void editingAndLeavingSeedsTheNextNewEntry() {
    World world;
    await(world.seance->addCardioExercise({"c-1", "Cycling", 25, "hills"}));
    await(world.seance->addCardioExercise({"c-2", "Swimming", 40, std::nullopt}));
    {
      // Opening an entry to edit writes it as the draft straight away.
      auto edit = opened(world, world.seance->cardioExercises()[0], 0);
      QVERIFY(edit->editing());
      QCOMPARE(draft(), "{\"exercise\":\"Cycling\",\"duration\":25,\"notes\":\"hills\"}");
      // Leaving without saving keeps that draft, so the next new entry opens with the edited
      // entry's name, duration and notes.
      edit->goBack();
    }
    auto next = opened(world);
    QVERIFY(!next->editing());
    QCOMPARE(next->selectedExercise(), "Cycling");
    QCOMPARE(next->searchController()->text(), "Cycling");
    QCOMPARE(next->duration(), 25);
    QCOMPARE(next->notesController()->text(), "hills");

    auto edit = opened(world, world.seance->cardioExercises()[1], 1);
    // Saving an edit replaces the entry at its index, keeping its id and the count at two.
    edit->setDuration(41);
    edit->save();
    QCOMPARE(world.seance->cardioExercises()[1], (CardioExercise{"c-2", "Swimming", 41, std::nullopt}));
    QCOMPARE(world.seance->cardioExercises().size(), size_t(2));
  }

  // Each draft falls back field by field: text that is not JSON or not an object gives the
  // defaults, a decimal duration or a null keeps 30, a number for the name chooses nothing, and
  // fields that do read back are kept.
  void anUnreadableDraftOpensWhatReadsBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("notes");
    QTest::newRow("not JSON") << "{oops"
                              << "" << 30 << "";
    QTest::newRow("not an object") << "[1]"
                                   << "" << 30 << "";
    QTest::newRow("a decimal duration") << "{\"exercise\":\"Hiking\",\"duration\":12.5,\"notes\":\"x\"}"
                                        << "Hiking" << 30 << "x";
    QTest::newRow("a number for the name") << "{\"exercise\":3,\"duration\":12,\"notes\":null}"
                                           << "" << 12 << "";
    QTest::newRow("nulls") << "{\"exercise\":null,\"duration\":null,\"notes\":null}"
                           << "" << 30 << "";
  }
  void anUnreadableDraftOpensWhatReadsBack() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(int, duration);
    QFETCH(QString, notes);
    World world;
    corvane::Preferences::instance().setString("draft_cardio", text);
    auto state = opened(world);
    QCOMPARE(state->selectedExercise().value_or(QString()), name);
    QCOMPARE(state->duration(), duration);
    QCOMPARE(state->notesController()->text(), notes);
    // Whatever was restored, the form can still choose a name and save a new entry.
    state->searchTextEdited("Boxing");
    state->save();
    QCOMPARE(world.seance->cardioExercises().size(), size_t(1));
  }

  void aDraftOfAnotherKindIsIgnored() {
    World world;
    // An integer stored under the draft key is not read as text; the screen logs that it ignores
    // it and opens with the defaults.
    corvane::Preferences::instance().setInt("draft_cardio", 4);
    auto state = opened(world);
    QVERIFY(TraceLog::has("[AddCardioPage] The cardio draft is not a text and is ignored."));
    QCOMPARE(state->duration(), 30);
  }
};

QTEST_MAIN(AddCardioPageTest)
#include "tst_add_cardio_page.moc"
