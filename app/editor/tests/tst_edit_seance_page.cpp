// The saved-workouts editor's state over the cloud plug-ins and a temporary embedded store: paging, the
// day filter, loading a workout for editing with its confirmation, deleting with its confirmation and the
// refetch, and who sees the administrator's actions. Runs in Paris time, so that a day can be 23 hours long.
#include "dialog_service.h"
#include "edit_seance_page.h"
#include "router.h"
#include "seance_test_support.h"

using corvane::LocalDateTime;
using corvane::ValueMap;
using namespace seance_test;

namespace {

// Every route points at the same address, so the tests check the router's location and depth and
// never a page.
const QUrl kPage(QStringLiteral("qrc:/no-page.qml"));  // the router only records locations here

// The list's titles in the order shown, compared with expected date strings.
QStringList titles(const EditSeancePageState& page) {
  QStringList list;
  for (const SavedSeanceRow& row : page.items()->rows()) list << row.title;
  return list;
}

}  // namespace

class EditSeancePageTest : public QObject {
  Q_OBJECT

  static std::unique_ptr<EditSeancePageState> loadedPage() {
    auto page = std::make_unique<EditSeancePageState>();
    // qWaitFor runs the event loop so the page's first load can finish; after 10,000 ms the test
    // is marked failed.
    if (!QTest::qWaitFor([&] { return !page->loading(); }, 10000))
      QTest::qFail("the list never loaded", __FILE__, __LINE__);
    return page;
  }
  void addSeance(const QString& id, const LocalDateTime& date, const QString& type = "legs") {
    // Writes straight to the store, bypassing the page; the "poids" of "80" is what loadForEditing
    // later expects in the weight field.
    await(seances().doc(id).set({{"date", date.toTimestamp()}, {"type", type}, {"poids", "80"}}));
  }
  corvane::CollectionReference seances() const {
    // The workouts of the user signed in by signIn; _uid stays empty in tests that never sign in.
    return corvane::DocumentStore::instance().collection("users").doc(_uid).collection("seances");
  }
  void signIn(Environment& env, const QString& email = "ana@example.com") {
    _uid = env.signIn(email);
    // The router is told of the user and starts at /edit-seance, so a later push lands above it,
    // at depth 2.
    AppRouter::setSignedInUser(corvane::AuthClient::instance().currentUser());
    AppRouter::router()->go("/edit-seance");
  }
  // Answers every confirmation with `answer` and records them, and records the short messages.
  void answerWith(bool answer) {
    _requests.clear();
    _messages.clear();
    // Every confirmation gets the same answer and is recorded, so a test can check its title,
    // texts and whether it was asked at all.
    DialogService::instance().setAnswerer([this, answer](const DialogService::Request& r) {
      _requests << r;
      return answer;
    });
  }

  QString _uid;
  QList<DialogService::Request> _requests;
  QStringList _messages;

 private slots:
  void initTestCase() {
    // Checks that the process runs in Paris time: noon on 31 March 2024 is UTC+2 (7,200 s) after
    // the spring clock change, which the "clock change" row of dayFilter depends on.
    QVERIFY(LocalDateTime::fromLocal(2024, 3, 31, 12, 0, 0, 0)->toQDateTime().offsetFromUtc() == 7200);
    AppRouter::setRoutes({{"/login", kPage, false, {}},
                          {"/home", kPage, true, {}},
                          {"/seance", kPage, true, AppRouter::seanceArguments},
                          {"/edit-seance", kPage, true, {}},
                          {"/import_seance", kPage, true, {}},
                          {"/export_calendar", kPage, true, {}}});
    // English texts, so that labels such as "Legs" and the dialog texts compare as written.
    AppLocalizations::load(nullptr, QLocale("en"));
    connect(&DialogService::instance(), &DialogService::messageRequested, this,
            [this](const QString& m) { _messages << m; });
  }
  // Clears the answerer after each test, so that no later test is answered by a lambda that
  // captured this object and an older answer.
  void cleanup() { DialogService::instance().setAnswerer(nullptr); }

  void signedOutListsNothing() {
    Environment env;
    // Without signIn there is no user: the list stays empty and the administrator's actions stay
    // hidden.
    auto page = loadedPage();
    QVERIFY(page->items()->size() == 0);
    QVERIFY(!page->isAdministrator());
  }

  // Pages of ten, newest first; "load more" appends the next page until one holds fewer than ten.
  void pagesOfTen_data() {
    QTest::addColumn<int>("saved");
    QTest::addColumn<QList<int>>("shown");  // after the first load, then after each press
    QTest::addColumn<QList<bool>>("more");
    QTest::newRow("twenty-three") << 23 << QList<int>{10, 20, 23} << QList<bool>{true, true, false};
    // Ten saved fill the first page, so "load more" is still offered; the second load brings none
    // and withdraws it.
    QTest::newRow("exactly ten") << 10 << QList<int>{10, 10} << QList<bool>{true, false};
    QTest::newRow("none") << 0 << QList<int>{0} << QList<bool>{false};
  }
  void pagesOfTen() {
    QFETCH(int, saved);
    QFETCH(QList<int>, shown);
    QFETCH(QList<bool>, more);
    Environment env;
    HolderScope scope;
    signIn(env);
    for (int i = 0; i < saved; ++i) addSeance(QString("s%1").arg(i), at(1 + i % 28, 8 + i / 28, i));
    auto page = loadedPage();
    for (int step = 0; step < shown.size(); ++step) {
      // Stands for pressing "load more", awaited directly instead of through the page's detached
      // call.
      if (step > 0) await(page->_loadSeances(true));
      QCOMPARE(page->items()->size(), shown[step]);
      QCOMPARE(page->hasMorePages(), more[step]);
    }
    // Newest first, each workout once.
    const QStringList list = titles(*page);
    for (int i = 1; i < list.size(); ++i)
      QVERIFY(QDateTime::fromString(list[i - 1], "dd/MM/yyyy - HH:mm") >
              QDateTime::fromString(list[i], "dd/MM/yyyy - HH:mm"));
    if (saved) {
      // The newest is the last written: i = 22, arguments 23, 8, 22, gives "23/03/2024 - 08:22";
      // with ten, i = 9 gives "10/03/2024 - 08:09".
      QCOMPARE(list.first(), QString(saved == 23 ? "23/03/2024 - 08:22" : "10/03/2024 - 08:09"));
      // Each workout is written with type "legs", shown as "Legs".
      QCOMPARE(page->items()->at(0).subtitle, QString("Legs"));
    }
  }

  // The filter keeps the workouts from the day's local midnight to exactly 86,400 s later.
  void dayFilter_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("both ends of the day")
        << QDate(2024, 3, 5) << QStringList{"05/03/2024 - 23:59", "05/03/2024 - 00:00"};
    QTest::newRow("day without workouts") << QDate(2024, 3, 7) << QStringList{};
    // 31 March is 23 hours long in Paris: a day of seconds from its midnight reaches 1 April 01:00.
    QTest::newRow("clock change") << QDate(2024, 3, 31) << QStringList{"01/04/2024 - 00:30", "31/03/2024 - 03:00"};
  }
  void dayFilter() {
    QFETCH(QDate, day);
    QFETCH(QStringList, listed);
    Environment env;
    HolderScope scope;
    signIn(env);
    addSeance("a", at(4, 23, 59));
    addSeance("b", at(5, 0, 0));
    addSeance("c", at(5, 23, 59));
    addSeance("d", at(6, 0, 0));
    addSeance("e", *LocalDateTime::fromLocal(2024, 3, 31, 3, 0, 0, 0));
    addSeance("f", *LocalDateTime::fromLocal(2024, 4, 1, 0, 30, 0, 0));
    // Midnight on 31 March is 23:00 UTC on the 30th; 86,400 s later is 01:00 on 1 April in Paris,
    // so g, at exactly that moment, is left out while f at 00:30 is listed, and the end of the
    // range is excluded.
    addSeance("g", *LocalDateTime::fromLocal(2024, 4, 1, 1, 0, 0, 0));
    auto page = loadedPage();
    // All seven fit on one page of ten.
    QCOMPARE(page->items()->size(), 7);
    QVERIFY(!page->hasDayFilter());

    await(page->_selectDate(day));
    QVERIFY(page->hasDayFilter());
    QCOMPARE(page->dayFilterText(), day.toString("dd/MM/yyyy"));
    // With a filter set, the date picker's starting day is the filtered day in ISO form.
    QCOMPARE(page->dayFilterOrToday(), day.toString(Qt::ISODate));
    QCOMPARE(titles(*page), listed);
    // The filtered day is one query, with no further page to load.
    QVERIFY(!page->hasMorePages());

    await(page->_clearDateFilter());
    QVERIFY(!page->hasDayFilter());
    // Clearing the filter lists all seven again.
    QCOMPARE(page->items()->size(), 7);
  }

  void pickingTheSameDayAgainStartsNoQuery() {
    Environment env;
    HolderScope scope;
    signIn(env);
    addSeance("a", at(5, 10));
    auto page = loadedPage();
    await(page->_selectDate(QDate(2024, 3, 5)));
    QCOMPARE(page->items()->size(), 1);
    addSeance("b", at(5, 11));
    await(page->_selectDate(QDate(2024, 3, 5)));
    // b was added after the first pick, yet the count stays 1: picking the day already filtered
    // does not query again; moving to another day and back does, and finds both.
    QCOMPARE(page->items()->size(), 1);  // not reloaded
    await(page->_selectDate(QDate(2024, 3, 4)));
    await(page->_selectDate(QDate(2024, 3, 5)));
    QCOMPARE(page->items()->size(), 2);
  }

  void deleteAsksFirst_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("cancelled") << false;
    QTest::newRow("confirmed") << true;
  }
  void deleteAsksFirst() {
    QFETCH(bool, answer);
    Environment env;
    HolderScope scope;
    signIn(env);
    addSeance("a", at(5, 18));
    addSeance("b", at(6, 18));
    auto page = loadedPage();
    answerWith(answer);
    // The second argument is only the text put into the question, as the expected content shows.
    await(page->_confirmDeleteSeance("a", "05/03/2024 - 18:00"));
    QCOMPARE(_requests.size(), 1);
    QCOMPARE(_requests[0].title, QString("Confirm Deletion"));
    QCOMPARE(_requests[0].content, QString("Do you really want to delete the workout from 05/03/2024 - 18:00?"));
    QCOMPARE(_requests[0].cancelText, QString("Cancel"));
    QCOMPARE(_requests[0].confirmText, QString("Delete"));
    QVERIFY(_requests[0].destructive);
    // Cancelled, the document and both rows remain and no message shows; confirmed, the document
    // leaves the store and the list and a success message shows.
    QCOMPARE(await(seances().doc("a").get()).exists, !answer);
    QCOMPARE(page->items()->size(), answer ? 1 : 2);
    QCOMPARE(_messages, answer ? QStringList{"Workout deleted successfully."} : QStringList{});
  }

  // The last item on show goes while more pages may exist: the first page is fetched again, under the filter.
  void deletingTheLastItemOnShowFetchesAgain() {
    Environment env;
    HolderScope scope;
    signIn(env);
    // Zero-padded identifiers s00 to s10, one per hour from 08:00 on 5 March; the first page holds
    // the ten newest, s10 down to s01, and s00 only comes with a second page.
    for (int i = 0; i < 11; ++i) addSeance(QString("s%1").arg(i, 2, 10, QChar('0')), at(5, 8 + i));
    auto page = loadedPage();
    QCOMPARE(page->items()->size(), 10);
    QVERIFY(page->hasMorePages());
    answerWith(true);
    // Deleting s10 down to s01 empties the rows on show while more pages may exist; the refetch
    // brings s00 at 08:00 and finds no more pages.
    for (int i = 10; i >= 1; --i) await(page->_confirmDeleteSeance(QString("s%1").arg(i, 2, 10, QChar('0')), "x"));
    QCOMPARE(titles(*page), QStringList{"05/03/2024 - 08:00"});
    QVERIFY(!page->hasMorePages());
  }

  void deleteWhenSignedOutSaysSo() {
    Environment env;
    HolderScope scope;
    auto page = loadedPage();
    answerWith(true);
    // Signed out, the deletion fails as a message, not as a thrown error, and its text keeps the
    // "Exception: " prefix.
    await(page->_confirmDeleteSeance("a", "x"));
    QCOMPARE(_messages, QStringList{"Error: Exception: You must be logged in"});
  }

  // A workout in progress asks first when it holds anything entered, by the engine's one rule.
  void loadForEditing_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("loaded");
    // An empty entry marks a workout in progress with nothing entered: nothing is asked and the
    // saved one loads.
    QTest::newRow("in progress without content") << "" << false << false << true;
    QTest::newRow("started phase, cancelled") << "phase" << false << true << false;
    QTest::newRow("exercise only, cancelled") << "exercise" << false << true << false;
    QTest::newRow("chosen group, continued") << "group" << true << true << true;
  }
  void loadForEditing() {
    QFETCH(QString, entered);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, loaded);
    Environment env;
    HolderScope scope;
    signIn(env);
    addSeance("saved-1", at(3, 18), "push");
    SeanceProvider* seance = HolderScope::instance().lookup<SeanceProvider>();
    // The provider is used only once started.
    waitForStart(*seance);
    await(seance->loadExercises("en"));
    if (entered == "phase") await(seance->startPhase(0));
    if (entered == "group") seance->toggleMuscleGroup("chest");
    if (entered == "exercise") await(seance->addExercise({"1", "Squat", {}}));
    // Marked in progress after the content is entered, so the check before loading sees both.
    await(seance->setSeanceInProgress(true));

    auto page = loadedPage();
    answerWith(answer);
    await(page->_confirmLoadSeance("saved-1"));
    QCOMPARE(_requests.size(), asked ? 1 : 0);
    if (asked) {
      QCOMPARE(_requests[0].title, QString("Workout in Progress"));
      QCOMPARE(_requests[0].content, QString("An unsaved workout exists. Do you really want to load another workout?"));
      QCOMPARE(_requests[0].confirmText, QString("Continue"));
    }
    // A load takes the saved document's identifier, moves to /seance for editing, and takes its
    // type "push" as preset and its "poids" of "80".
    QCOMPARE(*seance->seanceId() == "saved-1", loaded);
    QCOMPARE(AppRouter::router()->location(), loaded ? QString("/seance") : QString("/edit-seance"));
    if (loaded) {
      QCOMPARE(AppRouter::router()->shellNavigator()->top()->properties(), QVariantMap({{"isEditing", true}}));
      QCOMPARE(seance->selectedPreset(), std::optional<QString>("push"));
      QCOMPARE(seance->poidsController()->text(), QString("80"));
    }
    QCOMPARE(_messages, loaded ? QStringList{"Workout loaded successfully"} : QStringList{});
    // A cancelled load leaves the workout in progress untouched, its one exercise still there.
    if (entered == "exercise" && !loaded) QCOMPARE(seance->exercises().size(), size_t(1));
  }

  void loadingAMissingWorkoutSaysSo() {
    Environment env;
    HolderScope scope;
    signIn(env);
    waitForStart(*HolderScope::instance().lookup<SeanceProvider>());
    auto page = loadedPage();
    answerWith(true);
    await(page->_confirmLoadSeance("gone"));
    QCOMPARE(_messages, QStringList{"Error loading workout"});
    // A missing document shows an error and the router stays on the editor.
    QCOMPARE(AppRouter::router()->location(), QString("/edit-seance"));
  }

  // The import and export actions are for the configured address only, whatever its letter case (the
  // store keeps addresses in lower case).
  void administratorActions_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("shown");
    QTest::newRow("same address") << "ana@example.com" << true;
    QTest::newRow("other letter case") << "Ana@Example.COM" << true;
    QTest::newRow("another address") << "bob@example.com" << false;
    QTest::newRow("none configured") << "" << false;
  }
  void administratorActions() {
    QFETCH(QString, configured);
    QFETCH(bool, shown);
    Environment env;
    HolderScope scope;
    signIn(env);
    // The configuration names the administrator's address; an empty one makes nobody
    // administrator.
    env.cloud().writeConfig(QStringLiteral(R"({"adminEmail": "%1"})").arg(configured).toUtf8());
    auto page = loadedPage();
    QCOMPARE(page->isAdministrator(), shown);
    // openImport is called whatever `shown` is, and in every row the router reaches
    // /import_seance.
    page->openImport();
    QCOMPARE(AppRouter::router()->location(), QString("/import_seance"));
    QCOMPARE(AppRouter::router()->shellNavigator()->depth(), 2);  // pushed above the editor
  }
};

// Runs without a graphical application; the page state needs no window.
QTEST_GUILESS_MAIN(EditSeancePageTest)
#include "tst_edit_seance_page.moc"
