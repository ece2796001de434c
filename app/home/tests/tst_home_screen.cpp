// The home screen as drawn by its QML file: it loads, binds to its state and shows the list or the
// empty text; under the real root and route table its buttons open the real screens.
#include "edit_seance_page.h"
#include "home_page.h"
#include "qml_engine_setup.h"
#include "qml_find.h"
#include "seance_page.h"
#include "seance_test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace seance_test;

// Each test builds its own QQmlEngine and runs prepareQmlEngine on it before creating a component,
// so no engine or page is shared between tests.
class HomeScreenTest : public QObject {
  Q_OBJECT

  static QQuickItem* child(QObject* root, const char* name) { return root->findChild<QQuickItem*>(name); }
  // The texts inside the workout cards, in the order they are laid out.
  static void collectCardTexts(QQuickItem* item, bool inCard, QStringList& texts) {
    // Once an item is a card, inCard stays true for its whole subtree, so texts at any depth
    // inside a card are collected and texts outside cards are skipped.
    inCard = inCard || item->objectName() == "seanceCard";
    if (inCard && item->inherits("QQuickText")) texts << item->property("text").toString();
    // Depth first over childItems, so the list follows child order, which is compared item by item
    // with the state's list.
    for (QQuickItem* child : item->childItems()) collectCardTexts(child, inCard, texts);
  }

 private slots:
  // Loads English for the whole test case, so the card lines and tagline below are compared in
  // English; no engine is passed because each test makes its own.
  void initTestCase() { AppLocalizations::load(nullptr, QLocale("en")); }

  // Zero checks the empty text; five is more than the three items the page keeps, so it also
  // checks the cap.
  void showsTheWorkoutsOrTheEmptyText_data() {
    QTest::addColumn<int>("saved");
    QTest::newRow("none") << 0;
    QTest::newRow("five") << 5;
  }
  void showsTheWorkoutsOrTheEmptyText() {
    QFETCH(int, saved);
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    for (int i = 0; i < saved; ++i) {
      const auto doc =
          corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances").doc(QString::number(i));
      // Each write is awaited before the page exists, so the page's first load can find every
      // document.
      await(doc.set({{"date", at(1 + i, 18).toTimestamp()}, {"type", "legs"}}));
    }

    QQmlEngine engine;
    prepareQmlEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/home/HomePage.qml")));
    // Declared after the engine, so the page is destroyed before it.
    std::unique_ptr<QObject> page(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));
    auto* state = page->property("state").value<HomePageState*>();
    QVERIFY(state);
    // QTRY_VERIFY runs the event loop until loading ends or the timeout passes; the checks below
    // read the finished list.
    QTRY_VERIFY(!state->loading());

    QCOMPARE(child(page.get(), "noWorkouts")->isVisible(), saved == 0);
    // With five saved the page keeps 3 items; with none, 0.
    QCOMPARE(state->lastSeanceItems().size(), qMin(saved, 3));
    // Each card shows its line: the workout type and its date in brackets, newest first.
    QStringList shown;
    collectCardTexts(qobject_cast<QQuickItem*>(page.get()), false, shown);
    // Comparing all collected texts with the state's items checks that each card shows its item
    // and that no other text sits inside a card.
    QCOMPARE(shown, state->lastSeanceItems());
    // With five saved this expects "Legs (05/03/2024)"; the count fills a single digit, so the
    // pattern only holds below ten.
    if (saved) QCOMPARE(shown.first(), QString("Legs (0%1/03/2024)").arg(saved));
    const QString tagline = child(page.get(), "tagline")->property("text").toString();
    // The tagline is rich text with a font tag; only its two ends are checked, so the colour in
    // between may change.
    QVERIFY(tagline.startsWith("Log Your Workouts, <font color="));
    QVERIFY(tagline.endsWith("Track Your Progress</font>, Stay Motivated"));
  }

  // The start-up benchmark times a signed-in start by this line: it comes once, after the list has loaded.
  void tellsTheLogOnceItsListIsOnScreen() {
    Environment env;
    HolderScope scope;
    const QString uid = env.signIn();
    await(corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances").doc("s").set(
        {{"date", at(2, 18).toTimestamp()}, {"type", "legs"}}));
    TraceLog log;
    QQmlEngine engine;
    prepareQmlEngine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/home/HomePage.qml")));
    QQuickWindow window;
    // Declared after the window, so the page is destroyed while the window and its content item
    // still exist.
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(page, qPrintable(component.errorString()));
    auto* state = page->property("state").value<HomePageState*>();
    // The spy starts before the window is shown, so the count read later includes every frame so
    // far.
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    const QString line = QStringLiteral("[HomePage] The last workouts are on screen");
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 700));
    window.resize(400, 700);
    window.show();
    // Wait for the line, then confirm that the list it announces holds the one saved workout.
    QTRY_VERIFY(TraceLog::has(line));
    QCOMPARE(state->lastSeances()->size(), 1);
    const int seen = int(frames.size());
    // Forces one more frame after the line appeared; the count check then shows that a repaint
    // does not log the line again.
    window.update();
    QTRY_VERIFY(frames.size() > seen);
    QCOMPARE(TraceLog::count(line), 1);
  }

  // A route whose screen file is missing or does not compile would leave its buttons doing nothing.
  void everyRouteNamesAScreenThatLoads() {
    QQmlEngine engine;
    prepareQmlEngine(engine);
    // An empty route table would let the loop pass without checking anything.
    QVERIFY(!AppRouter::routes().empty());
    for (const RouteDef& route : AppRouter::routes()) {
      // Local qrc files load synchronously, so isReady can be read at once; a failure names the
      // route's path with the engine's error.
      QQmlComponent component(&engine, Navigator::resolvePage(route.page));
      QVERIFY2(component.isReady(), qPrintable(route.path + ": " + component.errorString()));
    }
  }

  void buttonsOpenTheScreensOfTheRouteTable() {
    SignedInWorld world;
    QQmlEngine engine;
    prepareQmlEngine(engine);
    // Loads the real root, so the clicks below go through the app's router and route table.
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // Waits for the home page's state before looking up the button, then emits its clicked signal
    // through the meta-object instead of sending a mouse event.
    const auto click = [&](const char* button) {
      QTRY_VERIFY(findFirst<HomePageState>(root.get()));
      QObject* found = findNamed(root.get(), button);
      QVERIFY(found);
      QMetaObject::invokeMethod(found, "clicked");
    };

    click("editWorkoutButton");
    QTRY_VERIFY(findFirst<EditSeancePageState>(root.get()));
    QCOMPARE(AppRouter::router()->location(), QString("/edit-seance"));

    // Goes home through the router itself, since this test has no button for it.
    AppRouter::router()->go("/home");
    QTRY_VERIFY(!findFirst<EditSeancePageState>(root.get()));  // the editor's page is gone, not just hidden
    click("newWorkoutButton");
    QTRY_VERIFY(findFirst<SeancePageState>(root.get()));
    QCOMPARE(AppRouter::router()->location(), QString("/seance"));
    // The new-workout button opens the workout page for a new workout, not in editing mode.
    QVERIFY(!findFirst<SeancePageState>(root.get())->isEditing());
  }

  void engineIsTheModuleSingleton() {
    Environment env;
    HolderScope scope;
    QQmlEngine engine;
    prepareQmlEngine(engine);
    QQmlComponent component(&engine);
    // The inline QML reads the SeanceProvider singleton as an object, through a method call and
    // through a nested property.
    component.setData(R"(
      import QtQuick
      import Vorbel
      QtObject {
        property QtObject seance: SeanceProvider
        property string preset: SeanceProvider.getLocalizedPresetName("legs", "es")
        property string notes: SeanceProvider.notesController.text
      })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QVERIFY(scope.has<SeanceProvider>());  // QML asked the scope for it
    SeanceProvider* seance = scope.lookup<SeanceProvider>();
    waitForStart(*seance);
    QCOMPARE(object->property("seance").value<QObject*>(), seance);
    // The language is passed to the call, so this gives the Spanish name even though English is
    // loaded.
    QCOMPARE(object->property("preset").toString(), QString("Piernas"));
    // A change made from C++ shows up in the QML property, so QML reads the same object that the
    // scope holds.
    seance->notesController()->setText("hello");
    QCOMPARE(object->property("notes").toString(), QString("hello"));
  }
};

QTEST_MAIN(HomeScreenTest)
#include "tst_home_screen.moc"
