// The workout screen as drawn inside the real root and shell, signed in over the embedded store: both
// modes in a light and a dark theme (saved as PNGs in the working folder to be looked at), the controls'
// enabling, the floating button's states and its label while the body scrolls, and the tonnage page.
#include "add_cardio_page.h"
#include "add_exercise_page.h"
#include "at_rest.h"
#include "display_test.h"
#include "root_view.h"
#include "router.h"
#include "seance_page.h"
#include "seance_test_support.h"
#include "theme_provider.h"
#include "tonnage_stats.h"

#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickView>

#include "qml_find.h"
#include "wheel.h"

using corvane::Clock;
using namespace seance_test;
using namespace std::chrono_literals;

class SeanceScreenTest : public QObject {
  Q_OBJECT

  static Exercise exercise(const QString& name, int sets) {
    Exercise e{"2024-03-05 10:0" + QString::number(sets) + ":00.000000", name, {}};
    for (int i = 0; i < sets; ++i) e.sets.push_back(ExerciseSet{10, 20.0 + i, false, std::nullopt, 8, false});
    return e;
  }
  static QQuickItem* item(QQuickView& view, const QString& name) {
    return qobject_cast<QQuickItem*>(findNamed(view.contentItem(), name));
  }
  static SeancePageState* pageState(QQuickView& view) {
    QObject* page =
        findObject(view.contentItem(), [](QObject* o) { return o->property("state").value<SeancePageState*>(); });
    return page ? page->property("state").value<SeancePageState*>() : nullptr;
  }

  // A picker's buttons show their texts as the catalogue writes them, never in the style's capitals.
  static void verifyCatalogueCase(QObject* picker) {
    auto* footer = picker->property("footer").value<QObject*>();
    for (const char* name : {"pickerCancel", "pickerOk"}) {
      QObject* button = findNamed(footer, name);
      QVERIFY2(button, name);
      QVERIFY2(button->property("font").value<QFont>().capitalization() == QFont::MixedCase,
               qPrintable(button->property("text").toString()));
    }
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppLocalizations::load(nullptr, QLocale("en"));
  }

  void bothModesInBothThemes_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("dark");
    QTest::newRow("new workout, light") << false << false;
    QTest::newRow("new workout, dark") << false << true;
    QTest::newRow("edit, light") << true << false;
    QTest::newRow("edit, dark") << true << true;
  }
  void bothModesInBothThemes() {
    QFETCH(bool, editing);
    QFETCH(bool, dark);
    Environment env;
    QQuickView view;
    auto* scope = new HolderScope();
    scope->setParent(&view);
    const QString uid = env.signIn();
    AppRouter::setSignedInUser(corvane::AuthClient::instance().currentUser());
    ThemeProvider* theme = scope->lookup<ThemeProvider>();
    // The app's own theme is dark; the light one is a colour scheme in light mode.
    theme->setUseNextJsTheme(dark);
    theme->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    theme->setColorScheme(4);
    SeanceProvider* seance = scope->lookup<SeanceProvider>();
    waitForStart(*seance);

    if (editing) {
      await(corvane::DocumentStore::instance()
                .doc("users/" + uid + "/seances/old")
                .set({{"date", at(1, 18).toTimestamp()}, {"type", "push"}, {"poids", "81.5"}}));
      QVERIFY(await(seance->loadSeanceFromFirestore("old")));
      await(seance->updatePhaseStartTime(0, at(1, 18)));
      await(seance->updatePhaseEndTime(0, at(1, 18, 12)));
    }

    QVERIFY(showRoot(view, {720, 1100}));
    if (QTest::currentTestFailed()) return;
    AppRouter::router()->go("/home");
    AppRouter::router()->go("/seance", QVariantMap{{"isEditing", editing}});
    QTRY_VERIFY(pageState(view) && !pageState(view)->isLoading());
    SeancePageState* state = pageState(view);
    QCOMPARE(state->isEditing(), editing);

    QCOMPARE(item(view, "saveDraftAction")->isVisible(), !editing);
    QCOMPARE(item(view, "saveChangesButton")->property("shown").toBool(), editing);
    QCOMPARE(item(view, "saveAndCloseButton")->property("shown").toBool(), false);
    // The body gives up a column for the floating button only while a button shows.
    auto* column = item(view, "bodyColumn");
    const auto columnTaken = [&] { return item(view, "body")->width() - 32 - column->width(); };
    if (editing)
      QVERIFY(columnTaken() > 100);
    else
      QCOMPARE(columnTaken(), 0.0);
    if (!editing) {
      state->choosePreset(4);
      await(seance->startPhase(0));
      Clock::advance(8min);
      await(seance->startPhase(1));
      Clock::advance(3min);
      state->setPhaseExpanded(1, true);
    } else {
      state->setPhaseExpanded(0, true);
    }
    await(seance->addExercise(exercise("Squat", 4)));
    await(seance->addExercise(exercise("Leg Press", 3)));
    await(seance->addCardioExercise(CardioExercise{"c", "Rowing", 45, std::nullopt}));
    SeanceProviderTestAccess::tick(*seance);
    QCOMPARE(item(view, "saveAndCloseButton")->property("shown").toBool(), !editing);
    QTRY_VERIFY(columnTaken() > 100);
    if (!editing) {
      // Start is off once started; finish and reset are never on together.
      QCOMPARE(item(view, "startPhase0")->isEnabled(), false);
      QCOMPARE(item(view, "finishPhase1")->isEnabled(), true);
      QCOMPARE(item(view, "resetPhase1")->isEnabled(), false);
      QCOMPARE(item(view, "resetPhase0")->isEnabled(), true);
      QCOMPARE(item(view, "elapsed1")->property("text").toString(), QString("Elapsed time: 00:03:00"));
    }
    QCOMPARE(item(view, "totalTonnage")->property("text").toString(), QString("Total Tonnage: 1490.0 kg"));
    QCOMPARE(item(view, "exercisesSection")->isVisible(), true);
    // A body weight typed with a decimal comma reads; a body fat with a grouping is marked.
    seance->poidsController()->setText("81,5");
    seance->masseGrasseController()->setText("1.234,5");
    QVERIFY(!item(view, "poidsError")->isVisible());
    QVERIFY(item(view, "masseGrasseError")->isVisible());

    const QString name = QStringLiteral("seance_%1_%2.png").arg(editing ? "edit" : "new", dark ? "dark" : "light");
    QVERIFY(waitForStillPicture(&view).image.save(name));  // the button's and the theme's animations

    // The label goes at the first movement and comes back 300 ms after the last.
    auto* body = item(view, "body");
    QVERIFY(body->property("contentHeight").toReal() > body->height());
    body->setProperty("contentY", 200);
    QVERIFY(!state->isFabExtended());
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QVERIFY(QTest::qWaitFor([&] { return sinceFirst.elapsed() >= 150; }));  // a second movement, later
    body->setProperty("contentY", 250);
    QElapsedTimer sinceLast;
    sinceLast.start();
    QTRY_VERIFY(state->isFabExtended());
    // Timed from the second movement, not the first (a coarse timer may end up to 5 % early).
    QVERIFY2(sinceLast.elapsed() >= 280, qPrintable(QString::number(sinceLast.elapsed())));
    body->setProperty("contentY", body->property("contentHeight").toReal() - body->height());  // the inputs
    QVERIFY(waitForStillPicture(&view).image.save(
        QStringLiteral("seance_%1_%2_end.png").arg(editing ? "edit" : "new", dark ? "dark" : "light")));

    // The pickers: a day picked in the date picker, a time in the time picker of an edited phase.
    auto* datePicker = findNamed(view.contentItem(), "datePicker");
    QVERIFY(QMetaObject::invokeMethod(datePicker, "openAt", Q_ARG(QVariant, QVariant(state->seanceDay()))));
    QTRY_VERIFY(datePicker->property("opened").toBool());
    QVERIFY(waitForStillPicture(&view).image.save(QStringLiteral("date_picker_%1.png").arg(dark ? "dark" : "light")));
    verifyCatalogueCase(datePicker);
    if (QTest::currentTestFailed()) return;
    datePicker->setProperty("selectedDate", QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    QVERIFY(
        QMetaObject::invokeMethod(findNamed(datePicker->property("footer").value<QObject*>(), "pickerOk"), "clicked"));
    QTRY_COMPARE(seance->seanceDate(), *corvane::LocalDateTime::fromLocal(2024, 2, 29));
    if (editing) {
      QVERIFY(QMetaObject::invokeMethod(item(view, "startBox0"), "clicked"));
      auto* timePicker = findNamed(view.contentItem(), "timePicker");
      QTRY_VERIFY(timePicker->property("opened").toBool());
      // The wheels turn to the phase's time.
      QVERIFY(waitForStillPicture(&view).image.save(QStringLiteral("time_picker_%1.png").arg(dark ? "dark" : "light")));
      verifyCatalogueCase(timePicker);
      if (QTest::currentTestFailed()) return;
      // The mouse wheel turns a wheel of the modal picker by one row a notch.
      auto* hourWheel =
          qobject_cast<QQuickItem*>(findNamed(timePicker->property("contentItem").value<QObject*>(), "hourWheel"));
      const int hourShown = hourWheel->property("currentIndex").toInt();
      turnWheel(hourWheel, -2);
      QCOMPARE(hourWheel->property("currentIndex").toInt(), (hourShown + 2) % 24);
      turnWheel(hourWheel, 3);
      QCOMPARE(hourWheel->property("currentIndex").toInt(), (hourShown + 23) % 24);
      hourWheel->setProperty("currentIndex", 17);
      findNamed(timePicker->property("contentItem").value<QObject*>(), "minuteWheel")->setProperty("currentIndex", 45);
      QVERIFY(QMetaObject::invokeMethod(findNamed(timePicker->property("footer").value<QObject*>(), "pickerOk"),
                                        "clicked"));
      QTRY_COMPARE(seance->phases()[0].startTime,
                   std::optional(*corvane::LocalDateTime::fromLocal(2024, 2, 29, 17, 45)));
    }
    QTRY_VERIFY(!popupShown(&view));

    if (!editing && !dark) {
      state->showTonnage();
      QTRY_VERIFY(item(view, "tonnageTotal") && !navigatorBusy(view.rootObject()));
      waitForStillPicture(&view).image.save(QStringLiteral("tonnage_page_light.png"));
      QCOMPARE(item(view, "tonnageTotal")->property("text").toString(), QString("1490.0 kg"));
      QVERIFY(AppRouter::router()->pop());
      QTRY_VERIFY(!navigatorBusy(view.rootObject()));
    }
    AppRouter::router()->go("/home");
    QTRY_VERIFY(!navigatorBusy(view.rootObject()));
  }

  // A card's edit button opens the form on that entry, handed over as the record itself.
  void editButtonsOpenTheFormOnTheirEntry() {
    Environment env;
    QQuickView view;
    auto* scope = new HolderScope();
    scope->setParent(&view);
    env.signIn();
    AppRouter::setSignedInUser(corvane::AuthClient::instance().currentUser());
    SeanceProvider* seance = scope->lookup<SeanceProvider>();
    waitForStart(*seance);
    QVERIFY(showRoot(view, {720, 1100}));
    if (QTest::currentTestFailed()) return;
    QTRY_COMPARE(AppRouter::router()->location(), QString("/home"));
    AppRouter::router()->go("/seance");
    QTRY_VERIFY(pageState(view) && !pageState(view)->isLoading());
    await(seance->addExercise(exercise("Squat", 4)));
    await(seance->addExercise(exercise("Leg Press", 3)));
    await(seance->addCardioExercise(CardioExercise{"c", "Rowing", 45, QString("steady")}));
    Navigator* navigator = AppRouter::router()->shellNavigator();
    const auto topState = [&](const char* type) -> QObject* {
      QQuickItem* page = navigator->top() ? navigator->top()->item() : nullptr;
      auto* state = page ? page->property("state").value<QObject*>() : nullptr;
      return state && state->inherits(type) ? state : nullptr;
    };

    QTRY_VERIFY(item(view, "editExercise1") && item(view, "editExercise1")->isVisible());
    QVERIFY(QMetaObject::invokeMethod(item(view, "editExercise1"), "clicked"));
    QTRY_VERIFY(topState("AddExercisePageState"));
    auto* exerciseForm = qobject_cast<AddExercisePageState*>(topState("AddExercisePageState"));
    QTRY_COMPARE(exerciseForm->selectedExercise(), std::optional<QString>("Leg Press"));
    QVERIFY(exerciseForm->editing());
    QCOMPARE(exerciseForm->sets(), seance->exercises()[1].sets);
    QTRY_VERIFY(!navigatorBusy(view.rootObject()));
    QVERIFY(AppRouter::router()->pop());
    QTRY_VERIFY(!topState("AddExercisePageState"));

    QVERIFY(QMetaObject::invokeMethod(item(view, "editCardio0"), "clicked"));
    QTRY_VERIFY(topState("AddCardioPageState"));
    auto* cardioForm = qobject_cast<AddCardioPageState*>(topState("AddCardioPageState"));
    QTRY_VERIFY(cardioForm->editing());
    QCOMPARE(cardioForm->notesController()->text(), QString("steady"));
    QTRY_VERIFY(!navigatorBusy(view.rootObject()));
    QVERIFY(AppRouter::router()->pop());
    AppRouter::router()->go("/home");
    QTRY_VERIFY(!navigatorBusy(view.rootObject()));
  }
};

VORBEL_DISPLAY_TEST_MAIN(SeanceScreenTest)
#include "tst_seance_screen.moc"
