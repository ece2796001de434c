// The add-exercise screen's state: the accent folding of the search, the name list and its suggestions,
// the filters, the set rows and their fields, the temporary draft (stored, restored, unreadable), saving
// and leaving.
#include "decimal_text.h"
#include "drain_events.h"
#include "workout_test_support.h"

#include <corvane/preferences.h>

#include <QSignalSpy>

using namespace workout_test;
using corvane::Clock;

namespace {

using State = AddExercisePageState;

// Makes the screen's state and awaits its opening, with the exercise and its index only when
// editing, so each test starts from a fully opened form.
std::unique_ptr<State> opened(World& world, std::optional<Exercise> exercise = {}, std::optional<int> index = {}) {
  auto state = world.screen<State>();
  await(state->_open(std::move(exercise), index));
  return state;
}

// The three field texts of a set row, in the order repetitions, load, additional weight.
QStringList fieldTexts(const State& state, int row) {
  return {state.repController(row)->text(), state.weightController(row)->text(),
          state.additionalWeightController(row)->text()};
}

corvane::Preferences& preferences() { return corvane::Preferences::instance(); }

}  // namespace

class AddExercisePageTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- search ----

  // The whole table, by base letter; every other letter of the Latin-1 and Latin Extended-A blocks stays.
  void removeDiacriticsFollowsTheAccentTable() {
    // Each accented letter of the table must fold alone to its base letter; the eth ð folds to e,
    // and only the small ý is listed under y.
    const QList<std::pair<const char*, const char*>> table = {
        {"A", "ÀÁÂÃÄÅ"}, {"a", "àáâãäå"}, {"O", "ÒÓÔÕÖØ"}, {"o", "òóôõöø"}, {"E", "ÈÉÊË"}, {"e", "èéêëð"}, {"C", "Ç"},
        {"c", "ç"},      {"D", "Ð"},      {"I", "ÌÍÎÏ"},   {"i", "ìíîï"},   {"U", "ÙÚÛÜ"}, {"u", "ùúûü"},  {"N", "Ñ"},
        {"n", "ñ"},      {"S", "Š"},      {"s", "š"},      {"Y", "Ÿ"},      {"y", "ÿý"},   {"Z", "Ž"},     {"z", "ž"}};
    QString mapped;
    for (const auto& entry : table) {
      for (QChar unit : QString::fromUtf8(entry.second)) {
        QCOMPARE(State::removeDiacritics(QString(unit)), QString::fromUtf8(entry.first));
        // Gathers every letter the table maps, so the sweep below can skip them.
        mapped += unit;
      }
    }
    // Sweeps each code unit from 0x20 through 0x17F and requires every letter outside the table to
    // come back unchanged.
    for (char16_t unit = 0x20; unit <= 0x17F; ++unit) {
      if (mapped.contains(QChar(unit))) continue;
      QCOMPARE(State::removeDiacritics(QString(QChar(unit))), QString(QChar(unit)));
    }
    // In a mixed text the table's accents go, while Ý, æ, œ and ß, which are outside it, stay.
    QCOMPARE(State::removeDiacritics(u"Développé Ýæœß"_qs), u"Developpe Ýæœß"_qs);
  }

  // Lowering comes before folding, as the rows show: capital Ð lowers to ð, which folds to e
  // rather than to the D the table gives Ð; capital Ý lowers to ý, which folds to y; Œ and Æ only
  // lower.
  void normalizeSearchTermLowersFirst_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("capitals and accents") << u"DÉVELOPPÉ Couché"_qs << "developpe couche";
    QTest::newRow("capital eth goes to e, not d") << u"Ð"_qs << "e";
    QTest::newRow("capital Y acute lowers into the table") << u"Ý"_qs << "y";
    QTest::newRow("outside the table") << u"ŒÆß"_qs << u"œæß"_qs;
    QTest::newRow("empty") << QString() << QString();
  }
  void normalizeSearchTermLowersFirst() {
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(State::normalizeSearchTerm(text), normalized);
  }

  void suggestionsFollowTheListRules() {
    World world;
    // "Dip" is under both chest and back, so it must appear once in the list.
    world.useCatalogue({{"chest", {u"Développé couché"_qs, "Dip"}}, {"back", {"Dip", u"Tirage Œuf"_qs}}});
    auto state = opened(world);
    // A name under two groups is offered once, at its first place.
    QCOMPARE(state->filteredExercises(), QStringList({u"Développé couché"_qs, "Dip", u"Tirage Œuf"_qs}));
    QCOMPARE(state->suggestions(""), state->filteredExercises());
    // "DEVELOPPE" normalizes to "developpe", which is found in the folded "developpe couche".
    QCOMPARE(state->suggestions("DEVELOPPE"), QStringList{u"Développé couché"_qs});
    // Only Dip and "Tirage Œuf" hold an i; "Développé couché" has none.
    QCOMPARE(state->suggestions("i"), QStringList({"Dip", u"Tirage Œuf"_qs}));
    QCOMPARE(state->suggestions("oeuf"), QStringList());  // œ matches only itself
    // "ŒUF" lowers to "œuf", which is found in the lowered "tirage œuf".
    QCOMPARE(state->suggestions(u"ŒUF"_qs), QStringList{u"Tirage Œuf"_qs});
    // The list on show follows the typed text and the filters.
    state->searchTextEdited("i");
    QCOMPARE(state->suggestionModel()->rows(), (std::vector<QString>{"Dip", u"Tirage Œuf"_qs}));
    // Ticking chest limits the list to chest's names that still hold an i, leaving Dip alone.
    state->setGroupSelected("chest", true);
    QCOMPARE(state->suggestionModel()->rows(), std::vector<QString>{"Dip"});
  }

  // With no query, a list of up to 50 names is offered whole; above that, 20 names are offered and
  // a count entry ends the list: 51 names give 20 plus "31 Show more", 55 names give 20 plus "35
  // Show more".
  void longListsAreCutWithACountEntry_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QString>("last");
    QTest::newRow("50") << 50 << 50 << "Move 50";
    QTest::newRow("51") << 51 << 21 << "... (31 Show more exercises)";
    QTest::newRow("55") << 55 << 21 << "... (35 Show more exercises)";
  }
  void longListsAreCutWithACountEntry() {
    QFETCH(int, count);
    QFETCH(int, offered);
    QFETCH(QString, last);
    World world;
    world.useCatalogue({{"chest", names("Move", count)}});
    auto state = opened(world);
    const QStringList shown = state->suggestions("");
    QCOMPARE(shown.size(), offered);
    QCOMPARE(shown.last(), last);
    // A typed query, even one matching every name, lifts the cut, so all count names come back.
    QCOMPARE(state->suggestions("move").size(), count);  // a query has no limit
    state->selectSuggestion(last);
    // At 50 the last entry is the name "Move 50", which selecting chooses; at 51 and 55 it is the
    // count entry, which chooses nothing.
    QCOMPARE(state->hasSelection(), count <= 50);  // the count entry chooses nothing
  }

  // The workout's groups pre-filter a new exercise; "All Muscle Groups" empties the ticks and offers all.
  void filtersStartFromTheWorkoutsGroups() {
    // Legs is ticked before back in the workout, yet the form holds them as back then legs, and
    // lists names by those groups: Row from back, then Squat and Press from legs.
    World world;
    world.useCatalogue({{"chest", {"Press", "Fly"}}, {"back", {"Row"}}, {"legs", {"Squat", "Press"}}});
    world.seance->toggleMuscleGroup("legs");
    world.seance->toggleMuscleGroup("back");
    auto state = opened(world);
    QCOMPARE(state->selectedMuscleGroups(), QStringList({"back", "legs"}));
    QCOMPARE(state->filteredExercises(), QStringList({"Row", "Squat", "Press"}));

    // A newly ticked group goes last: chest adds only Fly, since Press is already listed under
    // legs.
    state->setGroupSelected("chest", true);
    QCOMPARE(state->filteredExercises(), QStringList({"Row", "Squat", "Press", "Fly"}));
    // Unticking back removes Row; the unknown key stays ticked after chest, so the groups read
    // legs, chest, unknown and the names Squat, Press, Fly.
    state->setGroupSelected("back", false);
    state->setGroupSelected("unknown", true);  // contributes nothing, stays ticked
    QCOMPARE(state->selectedMuscleGroups(), QStringList({"legs", "chest", "unknown"}));
    QCOMPARE(state->filteredExercises(), QStringList({"Squat", "Press", "Fly"}));

    // Show-all clears the ticks and lists the whole catalogue in its order, with Press once:
    // Press, Fly, Row, Squat.
    state->setShowAllGroups(true);
    QVERIFY(state->selectedMuscleGroups().isEmpty());
    QCOMPARE(state->filteredExercises(), QStringList({"Press", "Fly", "Row", "Squat"}));
    state->setGroupSelected("chest", true);  // disabled meanwhile
    QVERIFY(state->selectedMuscleGroups().isEmpty());
    // Turning show-all off leaves no group ticked, and with no ticks all four names are offered.
    state->setShowAllGroups(false);
    QCOMPARE(state->filteredExercises().size(), 4);
  }

  // The engine notifies every second while a phase runs; a filter box is signalled only when it changes,
  // and only that box.
  void filterBoxesStayWhileTheEngineTicks() {
    // The default catalogue puts legs at row 1, as the last checks confirm.
    World world;
    auto state = opened(world);
    QSignalSpy changedRows(state->groupRows(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(state->groupRows(), &QAbstractItemModel::modelReset);
    const int boxes = state->groupRows()->size();
    // Starts a phase and forces one engine tick through the test hook; the tick must not signal
    // any filter row.
    await(world.seance->startPhase(1));
    SeanceProviderTestAccess::tick(*world.seance);
    QCOMPARE(changedRows.size(), 0);
    // Ticking one box signals one dataChanged, for its row only, with no reset and no change in
    // the row count.
    state->setGroupSelected("legs", true);
    QCOMPARE(changedRows.size(), 1);
    QCOMPARE(changedRows.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(state->groupRows()->size(), boxes);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(state->groupRows()->at(1).key, QString("legs"));
    QVERIFY(state->groupRows()->at(1).selected);
  }

  void typingChoosesNothingAndChoosingDropsTheSets() {
    World world;
    auto state = opened(world);
    QSignalSpy focus(state.get(), &State::searchFocusReleased);
    state->searchTextEdited("Bench Press");
    QVERIFY(!state->hasSelection());  // the full name typed is no choice

    // Choosing a suggestion sets the choice and the search text, and releases the search focus
    // once.
    state->selectSuggestion("Bench Press");
    QCOMPARE(state->selectedExercise(), "Bench Press");
    QCOMPARE(state->searchController()->text(), "Bench Press");
    QCOMPARE(focus.size(), 1);
    state->addSet();
    state->addSet();
    // Choosing another name drops the sets made for the previous one.
    state->selectSuggestion("Push-up");
    QCOMPARE(state->setCount(), 0);
    state->addSet();  // reuses the first row's fields, which show the new set
    // A new set starts at 10 repetitions and a load of 20.0, with the additional weight empty.
    QCOMPARE(fieldTexts(*state, 0), QStringList({"10", "20.0", ""}));

    state->searchTextEdited("Push-u");  // differs from the chosen name
    QVERIFY(!state->hasSelection());
    QCOMPARE(state->setCount(), 0);
  }

  // ---- sets ----

  void addSetAndDuplicate() {
    World world;
    auto state = opened(world);
    // A new set is 10 repetitions at 20.0, not body weight, with no additional weight, no rating
    // and not unilateral.
    state->selectSuggestion("Bench Press");
    state->addSet();
    QCOMPARE(state->sets().front(), (ExerciseSet{10, 20.0, false, std::nullopt, std::nullopt, false}));
    QCOMPARE(fieldTexts(*state, 0), QStringList({"10", "20.0", ""}));
    state->setRpe(0, 8);
    state->setUnilateral(0, true);
    state->setBodyWeight(0, true);
    // Duplicating copies the set with its rating and flags; turning body weight on set the
    // additional weight to 0.0 while the load stays 20.0.
    state->duplicateSet();
    QCOMPARE(state->setCount(), 2);
    QCOMPARE(state->sets()[1], state->sets()[0]);
    QCOMPARE(state->sets()[1], (ExerciseSet{10, 20.0, true, 0.0, 8, true}));
  }

  // Repetitions that do not read become 0 without a mark; a load or additional weight that does
  // not read keeps the value held and is marked; a decimal comma reads, grouping and "inf" do not;
  // an additional weight typed on a plain set changes nothing.
  void fieldEditsChangeTheirSet_data() {
    QTest::addColumn<int>("field");  // 0 repetitions, 1 load, 2 additional weight
    QTest::addColumn<bool>("bodyWeight");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // the set's map form as JSON
    QTest::addColumn<bool>("marked");       // the edited field is marked as not a number
    // The expected texts are the set's map form as JSON; a body-weight set writes its load as null
    // and its additional weight as a number.
    const QString plain =
        "{\"repetitions\":%1,\"weight\":%2,\"isBodyWeight\":false,\"additionalWeight\":null,\"rpe\":null,"
        "\"isUnilateral\":false}";
    const QString body =
        "{\"repetitions\":10,\"weight\":null,\"isBodyWeight\":true,\"additionalWeight\":%1,\"rpe\":null,"
        "\"isUnilateral\":false}";
    QTest::newRow("repetitions") << 0 << false << "12" << plain.arg(12).arg("20.0") << false;
    QTest::newRow("repetitions emptied") << 0 << false << "" << plain.arg(0).arg("20.0") << false;
    QTest::newRow("repetitions unreadable") << 0 << false << "x" << plain.arg(0).arg("20.0") << false;
    QTest::newRow("load") << 1 << false << "22.5" << plain.arg(10).arg("22.5") << false;
    QTest::newRow("load with a decimal comma") << 1 << false << "55,5" << plain.arg(10).arg("55.5") << false;
    QTest::newRow("load emptied keeps it, marked") << 1 << false << "" << plain.arg(10).arg("20.0") << true;
    QTest::newRow("load in words keeps it, marked") << 1 << false << "abc" << plain.arg(10).arg("20.0") << true;
    QTest::newRow("load with grouping keeps it, marked")
        << 1 << false << "1.234,5" << plain.arg(10).arg("20.0") << true;
    QTest::newRow("load not finite keeps it, marked") << 1 << false << "inf" << plain.arg(10).arg("20.0") << true;
    // A load typed on a body-weight set does not show in the map form, where the load is null and
    // the additional weight stays 0.0.
    QTest::newRow("load of a body-weight set") << 1 << true << "50" << body.arg("0.0") << false;
    QTest::newRow("additional weight") << 2 << true << "7.5" << body.arg("7.5") << false;
    QTest::newRow("additional weight with a decimal comma") << 2 << true << "2,5" << body.arg("2.5") << false;
    QTest::newRow("additional weight emptied, none added") << 2 << true << "" << body.arg("0.0") << false;
    QTest::newRow("additional weight in words keeps it, marked") << 2 << true << "x" << body.arg("0.0") << true;
    QTest::newRow("additional weight of a plain set") << 2 << false << "7.5" << plain.arg(10).arg("20.0") << false;
  }
  void fieldEditsChangeTheirSet() {
    QFETCH(int, field);
    QFETCH(bool, bodyWeight);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, marked);
    World world;
    auto state = opened(world);
    state->selectSuggestion("Bench Press");
    state->addSet();
    if (bodyWeight) state->setBodyWeight(0, true);
    // The field column of the row picks one of these three: 0 repetitions, 1 load, 2 additional
    // weight.
    EditableText* fields[] = {state->repController(0), state->weightController(0),
                              state->additionalWeightController(0)};
    fields[field]->setText(text);
    QCOMPARE(QString::fromUtf8(corvane::toJson(state->sets()[0].toMap())), expected);
    // Every edit is in the stored draft at once.
    QCOMPARE(preferences().getStringList("temp_draft_sets"), QStringList{expected});
    const SetRow& row = state->setRows()->at(0);
    // Only the edited load or additional-weight field can carry the mark, never repetitions, and
    // the other field stays unmarked.
    QCOMPARE(field == 1 ? row.loadUnreadable : row.additionalUnreadable, field != 0 && marked);
    QCOMPARE(field == 1 ? row.additionalUnreadable : row.loadUnreadable, false);
    // A readable text again clears the mark.
    fields[field]->setText("30");
    QVERIFY(!state->setRows()->at(0).loadUnreadable && !state->setRows()->at(0).additionalUnreadable);
  }

  // An empty additional weight is no added load, no fault: a body-weight set shows it so at first. Emptied
  // where an added load is held, it keeps that load and is marked.
  void anEmptyAdditionalWeightIsMarkedOnlyOverAnAddedLoad() {
    World world;
    auto state = opened(world);
    state->selectSuggestion("Dip");
    state->addSet();
    state->setBodyWeight(0, true);
    EditableText* additional = state->additionalWeightController(0);
    QCOMPARE(additional->text(), QString());
    QVERIFY(!state->setRows()->at(0).additionalUnreadable);
    // Typing 5 and then emptying the field keeps 5.0 as the additional weight and marks the field,
    // unlike the empty field at first.
    additional->setText("5");
    additional->setText("");
    QCOMPARE(state->sets()[0].additionalWeight, 5.0);
    QVERIFY(state->setRows()->at(0).additionalUnreadable);
  }

  // Typed in French, the load is the figure shown: the workout holds 55.5 and a tonnage of 555.
  void aCommaLoadIsSavedAsTyped() {
    World world;
    auto state = opened(world);
    state->selectSuggestion("Squat");
    state->addSet();
    // The decimal comma is read as a decimal point.
    state->weightController(0)->setText("55,5");
    state->saveAndClose();
    QCOMPARE(world.seance->exercises().size(), size_t(1));
    const Exercise& saved = world.seance->exercises().front();
    QCOMPARE(saved.sets.front().weight, 55.5);
    // The tonnage is the 10 repetitions times 55.5, so 555 for the exercise and for the whole
    // workout.
    QCOMPARE(saved.totalTonnage(), 555.0);
    QCOMPARE(world.seance->totalTonnage(), 555.0);
    // Opened again for editing, the field shows the stored figure.
    auto editing = opened(world, saved, 0);
    // Opened for editing, the field writes the stored figure with a point, "55.5", not as it was
    // typed.
    QCOMPARE(editing->weightController(0)->text(), "55.5");
  }

  void bodyWeightAndRating() {
    World world;
    auto state = opened(world);
    state->selectSuggestion("Dip");
    state->addSet();
    state->weightController(0)->setText("30");
    state->setBodyWeight(0, true);
    QCOMPARE(state->sets()[0].weight, 30.0);  // kept, though stored as null while the flag is on
    QCOMPARE(state->sets()[0].additionalWeight, 0.0);
    // Turning body weight off sets the load to 0.0 and shows "0.0" rather than bringing back the
    // 30 held.
    state->setBodyWeight(0, false);
    QCOMPARE(state->sets()[0].weight, 0.0);
    QCOMPARE(state->weightController(0)->text(), "0.0");
    state->setRpe(0, 9);
    QCOMPARE(state->sets()[0].rpe, 9);
    // A rating of 0 means no rating, so it is stored as none.
    state->setRpe(0, 0);
    QCOMPARE(state->sets()[0].rpe, std::nullopt);
  }

  // Three rows; the first goes; the field of the row that was third goes on editing its own set.
  void fieldsFollowTheirRowWhenARowAboveGoes() {
    World world;
    auto state = opened(world);
    state->selectSuggestion("Bench Press");
    for (int i = 0; i < 3; ++i) state->addSet();
    // Rows get 1, 2 and 3 repetitions, so each set can be told apart after the deletion.
    for (int i = 0; i < 3; ++i) state->repController(i)->setText(QString::number(i + 1));
    EditableText* third = state->repController(2);
    // After deleting row 0 the sets hold 2 and 3, and the field that served the third row now
    // serves row 1.
    state->deleteSet(0);
    QCOMPARE(state->repController(1), third);
    // Typing 30 in that field changes the set it now follows, the second, and leaves the first at
    // 2; only two repetition fields remain.
    third->setText("30");
    QCOMPARE(state->sets()[0].repetitions, 2);
    QCOMPARE(state->sets()[1].repetitions, 30);
    QCOMPARE(state->repControllers().size(), size_t(2));
  }

  // A whole number is written with ".0", a fraction at its shortest form, a negative with its
  // sign, and readDecimal reads each text back to the same value; a missing value writes as empty
  // text.
  void numberTextForms_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 20.0 << "20.0";
    QTest::newRow("fraction") << 22.5 << "22.5";
    QTest::newRow("shortest") << 0.1 << "0.1";
    QTest::newRow("negative") << -2.0 << "-2.0";
  }
  void numberTextForms() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(State::decimalText(value), text);
    QCOMPARE(readDecimal(text), value);
    QCOMPARE(State::decimalText(std::nullopt), QString());
  }

  // ---- temporary draft ----

  void aFormLeftByGoingBackComesBack() {
    World world;
    world.useCatalogue({{"chest", {"Press", "Fly"}}, {"back", {"Row"}}});
    {
      // Opening a new exercise marks the workout as adding one; going back must end that.
      auto state = opened(world);
      QVERIFY(world.seance->isAddingExercise());
      state->setGroupSelected("back", true);
      state->selectSuggestion("Row");
      state->addSet();
      // The body-weight set has its additional weight typed as 12.5, and its duplicate then gets a
      // rating of 7.
      state->setBodyWeight(0, true);
      state->additionalWeightController(0)->setText("12.5");
      state->duplicateSet();
      state->setRpe(1, 7);
      state->goBack();
      QVERIFY(!world.shown(state.get()));
      QVERIFY(!world.seance->isAddingExercise());
      QVERIFY(TraceLog::has("[AddExercisePage.onLeave] Nouvel exercice abandonné, resetAddingExerciseStatus appelé."));
    }
    // Going back stored the form under four keys: the name, the ticked groups, the show-all box
    // and one JSON text per set, the first with a null rating and the duplicate with 7.
    QCOMPARE(preferences().getString("temp_draft_exercise"), "Row");
    QCOMPARE(preferences().getStringList("temp_draft_muscle_groups"), QStringList{"back"});
    QCOMPARE(preferences().getBool("temp_draft_show_all"), false);
    const QString set =
        "{\"repetitions\":10,\"weight\":null,\"isBodyWeight\":true,\"additionalWeight\":12.5,\"rpe\":%1,"
        "\"isUnilateral\":false}";
    QCOMPARE(preferences().getStringList("temp_draft_sets"), QStringList({set.arg("null"), set.arg(7)}));

    // Opening again restores all of it, lists only back's names, and counts the restored form as
    // unchanged.
    auto again = opened(world);
    QCOMPARE(again->selectedExercise(), "Row");
    QCOMPARE(again->searchController()->text(), "Row");
    QCOMPARE(again->selectedMuscleGroups(), QStringList{"back"});
    QCOMPARE(again->filteredExercises(), QStringList{"Row"});
    QCOMPARE(again->setCount(), 2);
    // The duplicated body-weight set shows 10 repetitions, an empty load field and 12.5 added.
    QCOMPARE(fieldTexts(*again, 1), QStringList({"10", "", "12.5"}));
    QCOMPARE(again->sets()[1].rpe, 7);
    QVERIFY(!again->temporaryDraftChanged());
  }

  void theLeaveHookStoresAnUnsavedChange() {
    World world;
    auto state = opened(world);
    state->selectSuggestion("Dip");
    preferences().remove("temp_draft_exercise");  // as if the last store had not landed
    // Marks the form as changed without storing it, so only the leave hook can store it.
    state->_markTemporaryDraftAsChanged();
    TraceLog::clear();
    // Popping the page through the navigator runs the leave hook, which stores the draft; the
    // screen is gone by then, so no notice is shown and the log says so.
    world.navigator.pop();
    QVERIFY(TraceLog::has("[AddExercisePage.onLeave] (AddExercise): Sauvegarde du brouillon temporaire..."));
    QVERIFY(TraceLog::has("[AddExercisePage.onLeave] (AddExercise): Brouillon temporaire sauvegardé."));
    QVERIFY(TraceLog::has("[_saveTemporaryDraft] The screen is no longer shown: no notice can be shown."));
    QCOMPARE(preferences().getString("temp_draft_exercise"), "Dip");
  }

  void aFormWithoutANameRestoresNothing() {
    World world;
    world.seance->toggleMuscleGroup("chest");
    {
      // Text is typed but no name is chosen before the screen goes at the end of the block.
      auto state = opened(world);
      state->searchTextEdited("Ben");
    }
    // The name is stored as empty text, and the next opening restores no choice and goes back to
    // the workout's groups.
    QCOMPARE(preferences().getString("temp_draft_exercise"), QString(""));
    auto again = opened(world);
    QVERIFY(!again->hasSelection());
    QCOMPARE(again->selectedMuscleGroups(), QStringList{"chest"});  // the workout's groups again
  }

  void onlyTheTitleActionShowsANotice() {
    World world;
    auto state = opened(world);
    state->selectSuggestion("Dip");
    state->addSet();
    // Storing after each edit shows no notice.
    QVERIFY(world.messages.isEmpty());
    // The title action shows "Draft saved"; the check waits for it, and draining the events
    // afterwards must bring no second notice.
    state->saveDraft();
    QTRY_COMPARE(world.messages, QStringList{"Draft saved"});
    corvane::testing::drainEvents();
    QCOMPARE(world.messages.size(), 1);
  }

  // A hand-edited draft: the screen opens with what reads back, says so, and stays usable; the workout in
  // progress is left alone.
  void anUnreadableDraftOpensWhatReadsBack_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("json");  // the value written by hand, as JSON
    QTest::addColumn<QString>("name");  // the name restored (empty: nothing restored)
    QTest::addColumn<int>("sets");
    QTest::addColumn<QString>("console");
    // A readable set text of 8 repetitions at 40.0, escaped twice because the hand value is JSON
    // holding JSON texts.
    const QString good =
        "\"{\\\"repetitions\\\":8,\\\"weight\\\":40.0,\\\"isBodyWeight\\\":false,\\\"additionalWeight\\\":null,"
        "\\\"rpe\\\":null,\\\"isUnilateral\\\":false}\"";
    // A set that is not JSON or not an object is dropped while the readable set beside it is kept,
    // leaving one set.
    QTest::newRow("a set not JSON") << "temp_draft_sets"
                                    << "list"
                                    << "[\"{oops\", " + good + "]"
                                    << "Dip" << 1 << "A set of the temporary draft does not read back";
    QTest::newRow("a set not an object") << "temp_draft_sets"
                                         << "list"
                                         << "[\"[1,2]\", " + good + "]"
                                         << "Dip" << 1 << "A set of the temporary draft does not read back";
    // A load written as 40 rather than 40.0, or repetitions written as text, does not read back,
    // so the only set is dropped.
    QTest::newRow("an integer load") << "temp_draft_sets"
                                     << "list"
                                     << "[\"{\\\"repetitions\\\":8,\\\"weight\\\":40,\\\"isBodyWeight\\\":false,"
                                        "\\\"additionalWeight\\\":null,\\\"rpe\\\":null,\\\"isUnilateral\\\":false}\"]"
                                     << "Dip" << 0 << "A set of the temporary draft does not read back";
    QTest::newRow("text repetitions")
        << "temp_draft_sets"
        << "list"
        << "[\"{\\\"repetitions\\\":\\\"8\\\",\\\"weight\\\":40.0,\\\"isBodyWeight\\\":false,\\\"additionalWeight\\\":"
           "null,\\\"rpe\\\":null,\\\"isUnilateral\\\":false}\"]"
        << "Dip" << 0 << "A set of the temporary draft does not read back";
    // A key holding the wrong kind is ignored with its own log line and the rest of the draft is
    // restored; a name that is not a text restores neither the name nor the sets.
    QTest::newRow("sets not a list") << "temp_draft_sets"
                                     << "text" << good << "Dip" << 0
                                     << "The temporary draft's temp_draft_sets is not a list of texts";
    QTest::newRow("groups not a list") << "temp_draft_muscle_groups"
                                       << "bool"
                                       << "true"
                                       << "Dip" << 1
                                       << "The temporary draft's temp_draft_muscle_groups is not a list of texts";
    QTest::newRow("box not a boolean") << "temp_draft_show_all"
                                       << "text"
                                       << "\"yes\""
                                       << "Dip" << 1 << "The temporary draft's temp_draft_show_all is not a boolean";
    QTest::newRow("name not a text") << "temp_draft_exercise"
                                     << "int"
                                     << "5"
                                     << "" << 0 << "The temporary draft's temp_draft_exercise is not a text";
  }
  void anUnreadableDraftOpensWhatReadsBack() {
    QFETCH(QString, key);
    QFETCH(QString, kind);
    QFETCH(QString, json);
    QFETCH(QString, name);
    QFETCH(int, sets);
    QFETCH(QString, console);
    World world;
    {
      // A first form stores a draft of Dip with one set of 8 repetitions at 40 before the
      // hand-written value replaces one key.
      auto first = opened(world);
      first->selectSuggestion("Dip");
      first->addSet();
      first->repController(0)->setText("8");
      first->weightController(0)->setText("40");
    }
    // The hand value is read from JSON and written with the setter matching the row's kind, so a
    // key can hold a value of the wrong type.
    const corvane::Value value = corvane::fromJson(json.toUtf8());
    if (kind == "list") {
      QStringList texts;
      for (const corvane::Value& v : value.toList()) texts << v.toString();
      preferences().setStringList(key, texts);
    } else if (kind == "text") {
      preferences().setString(key, value.toString());
    } else if (kind == "bool") {
      preferences().setBool(key, value.toBool());
    } else {
      preferences().setInt(key, value.toInt());
    }
    // The workout's own draft and exercise count are kept to check that opening a bad form draft
    // leaves them alone.
    const std::optional<QString> workoutDraft = world.env.localDraft();
    const size_t exercises = world.seance->exercises().size();
    TraceLog::clear();

    auto state = opened(world);
    // The log must hold a line starting with the row's message; on failure the whole log is
    // printed.
    QVERIFY2(TraceLog::hasStartingWith("[AddExercisePage] " + console), qPrintable(TraceLog::lines().join('\n')));
    QCOMPARE(state->selectedExercise().value_or(QString()), name);
    QCOMPARE(state->setCount(), sets);
    // Whatever failed to read, the name list is still offered.
    QVERIFY(!state->filteredExercises().isEmpty());  // the search works
    for (int row = 0; row < sets; ++row) QCOMPARE(state->repController(row)->text(), "8");
    QCOMPARE(world.env.localDraft(), workoutDraft);
    QCOMPARE(world.seance->exercises().size(), exercises);

    // Still usable: a new choice and set are stored over what could not be read.
    state->selectSuggestion("Push-up");
    state->addSet();
    QCOMPARE(preferences().getString("temp_draft_exercise"), "Push-up");
    QCOMPARE(preferences().getStringList("temp_draft_sets")->size(), 1);
    state->saveAndClose();
    QCOMPARE(world.seance->exercises().size(), exercises + 1);
  }

  // ---- saving ----

  void savingANewExercise_data() {
    // The id is the clock time as text with milliseconds, and with microseconds only when they are
    // not whole milliseconds: 12000 gives .012, 12345 gives .012345.
    QTest::addColumn<int>("microsecond");
    QTest::addColumn<QString>("id");
    QTest::newRow("milliseconds only") << 12000 << "2024-03-05 18:04:09.012";
    QTest::newRow("with microseconds") << 12345 << "2024-03-05 18:04:09.012345";
  }
  void savingANewExercise() {
    QFETCH(int, microsecond);
    QFETCH(QString, id);
    World world;
    // Fixes the clock at the row's microsecond so the id is known in advance.
    Clock::setFixed(at(5, 18, 4, 9, microsecond));
    auto state = opened(world);
    state->selectSuggestion("Squat");
    state->addSet();
    state->repController(0)->setText("5");
    TraceLog::clear();
    state->saveAndClose();
    QCOMPARE(world.seance->exercises().size(), size_t(1));
    const Exercise& saved = world.seance->exercises().front();
    QCOMPARE(saved.id, id);
    QCOMPARE(saved.name, "Squat");
    QCOMPARE(saved.sets, state->sets());
    QVERIFY(!world.seance->isAddingExercise());
    QVERIFY(!world.shown(state.get()));
    QVERIFY(!TraceLog::hasStartingWith("[AddExercisePage.onLeave]"));  // nothing left to do there
    // Saving a new exercise removes all four draft keys.
    for (const char* key :
         {"temp_draft_exercise", "temp_draft_muscle_groups", "temp_draft_show_all", "temp_draft_sets"})
      QVERIFY(!preferences().containsKey(key));
    QVERIFY(world.env.localDraft()->contains("Squat"));  // the workout's draft holds it
  }

  void editingStoresNothingUntilSaved() {
    World world;
    // The workout holds two exercises, the first with a single set of 8 at 50.0 rated 7.
    await(world.seance->addExercise(Exercise{"2024-03-01 10:00:00.000", "Row", {{8, 50.0, false, {}, 7, false}}}));
    await(world.seance->addExercise(Exercise{"2024-03-01 10:05:00.000", "Dip", {}}));
    {
      // A new exercise's draft for Fly is stored first, so the test can show that editing leaves
      // it alone.
      auto leftOver = opened(world);
      leftOver->selectSuggestion("Fly");  // a new exercise's draft, stored
      leftOver->goBack();
    }
    // Editing does not mark the workout as adding an exercise.
    auto state = opened(world, world.seance->exercises()[0], 0);
    QVERIFY(state->editing());
    QVERIFY(!world.seance->isAddingExercise());
    QCOMPARE(state->selectedExercise(), "Row");
    QCOMPARE(fieldTexts(*state, 0), QStringList({"8", "50.0", ""}));
    state->selectSuggestion("Squat");  // the name cannot change
    // Typing in the search while editing does not change the name either.
    state->searchTextEdited("Sq");
    QCOMPARE(state->selectedExercise(), "Row");
    state->setShowAllGroups(true);
    state->repController(0)->setText("9");
    QCOMPARE(preferences().getString("temp_draft_exercise"), "Fly");  // untouched while editing

    // Saving the edit keeps the exercise's id, place and the count of two, and takes the new
    // repetitions of 9.
    state->saveAndClose();
    QCOMPARE(world.seance->exercises().size(), size_t(2));
    QCOMPARE(world.seance->exercises()[0].id, "2024-03-01 10:00:00.000");
    QCOMPARE(world.seance->exercises()[0].sets[0].repetitions, 9);
    QVERIFY(!preferences().containsKey("temp_draft_exercise"));  // saving an edit discards the draft
    QVERIFY(!world.shown(state.get()));
  }

  // The screen's argument is the exercise itself; anything else is none.
  void exerciseArgument() {
    // Only a QVariant holding an Exercise gives one; a map with the same id and name, or an empty
    // variant, gives none.
    const Exercise row{"id-1", "Row", {{8, 50.0, false, {}, 7, false}}};
    QCOMPARE(State::exerciseArgument(QVariant::fromValue(row)), std::optional(row));
    QCOMPARE(State::exerciseArgument(QVariantMap{{"id", "id-1"}, {"name", "Row"}}), std::nullopt);
    QCOMPARE(State::exerciseArgument(QVariant()), std::nullopt);
  }
};

QTEST_MAIN(AddExercisePageTest)
#include "tst_add_exercise_page.moc"
