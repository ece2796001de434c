// The calendar export's state: the description and event of a workout, the paged list with its
// selection, and the export against a loopback stand-in for Google's calendar, with the token read from
// the test's keyring through the secure-storage plug-in.
#include "auth_test_support.h"
#include "export_calendar_page.h"
#include "google_test_support.h"
#include "seance_provider.h"
#include "unit_provider.h"

#include <corvane/date_time.h>
#include <corvane/secure_storage.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The fake Google's config and this registrar are both handed to the cloud in init, so
// `corvane::SecureStorage` reads and writes go through the plug-in's keyring.
extern "C" void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);

using cloud_test::await;
using corvane::LocalDateTime;
using corvane::Value;
using corvane::ValueMap;

// QTest columns and `QFETCH` need a registered metatype, so `ValueMap` must be declared here to
// serve as a data column in the description tests.
Q_DECLARE_METATYPE(corvane::ValueMap)

namespace {

// init stores this token, and each recorded calendar request must carry it back as "Bearer "
// followed by this value.
constexpr const char* kToken = "ya29.stored-token";
// init writes the token under this key; withoutAStoredTokenNothingIsRead removes it to make the
// export find none.
constexpr const char* kTokenKey = "google_access_token";

// Every workout in these tests falls in 2024, minute defaulting to 0; for example at(3, 9, 22, 30)
// is 9 March 2024 at 22:30 local time, which the export must still file under 2024-03-09.
LocalDateTime at(int month, int day, int h, int m = 0) { return *LocalDateTime::fromLocal(2024, month, day, h, m); }

// The page starts loading its first page on construction, so this polls `loading()` for up to ten
// seconds before handing the page over, marking the test failed on a timeout.
std::unique_ptr<ExportCalendarPageState> loadedPage() {
  auto page = std::make_unique<ExportCalendarPageState>();
  if (!QTest::qWaitFor([&] { return !page->loading(); }, 10000))
    QTest::qFail("the list never loaded", __FILE__, __LINE__);
  return page;
}

// The row ids in the order the list shows them, used to check newest-first order and that no page
// is listed twice.
QStringList ids(const ExportCalendarPageState& page) {
  QStringList ids;
  for (const SavedSeanceRow& row : page.rows()->rows()) ids << row.id;
  return ids;
}

}  // namespace

// init and cleanup run around each test function, so each one starts with a fresh backend, fake
// calendar, stored token and signed-in user.
class TestExportCalendarPage : public QObject {
  Q_OBJECT

 private slots:
  // The fake Google is built first because its config goes into the cloud before start; the
  // plug-in is registered at start, so the token write after it reaches the keyring, and the
  // sign-up leaves a user for the page to list.
  void init() {
    _fixture = std::make_unique<AuthFixture>();
    _google = std::make_unique<google_test::FakeGoogle>();
    _fixture->cloud.writeConfig(_google->config());
    _fixture->cloud.start({{"SecureStoragePlugin", SecureStoragePluginRegisterWithRegistrar}});
    await(corvane::SecureStorage().write(kTokenKey, kToken));
    _uid = _fixture->cloud.signUp("admin@example.com").uid;
  }
  // Torn down in the reverse order of init: the fake calendar first, then the backend.
  void cleanup() {
    _google.reset();
    _fixture.reset();
  }

  // Rounding is to the nearest tenth with ties away from zero, applied to the double as stored:
  // 1.15 is held just below 1.15 and gives 1.1, while 2.45 is held just above and gives 2.5.
  void oneDecimalRoundsTheStoredValue_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 80.0 << "80.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    QTest::newRow("nearest tenth") << 1234.56 << "1234.6";
    QTest::newRow("exact tie goes up") << 0.25 << "0.3";
    QTest::newRow("exact negative tie goes down") << -0.25 << "-0.3";
    QTest::newRow("1.15 is stored below the tie") << 1.15 << "1.1";
    QTest::newRow("2.45 is stored above the tie") << 2.45 << "2.5";
    QTest::newRow("large") << 123456789.04 << "123456789.0";
  }
  // `oneDecimal` is static, so it is tested without building a page.
  void oneDecimalRoundsTheStoredValue() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(ExportCalendarPageState::oneDecimal(value), text);
  }

  // The rows fix the line order (weight, body fat, duration, tonnage, a blank line, ticked groups,
  // a blank line, notes); empty or non-numeric figures, a zero duration or tonnage and a duration
  // under a minute are dropped, while a zero weight is kept; 3900 s gives "1h 5min" and 3600 s
  // just "1h".
  void descriptions_data() {
    QTest::addColumn<ValueMap>("data");
    QTest::addColumn<QString>("description");
    QTest::newRow("a full workout")
        << ValueMap{{"poids", "80"},
                    {"masseGrasse", ""},
                    {"totalDuration", 3900},
                    {"totalTonnage", 1234.56},
                    {"muscleGroups", ValueMap{{"chest", true}, {"back", false}, {"triceps", true}}},
                    {"notes", "Solide"}}
        << "Poids : 80.0 kg\nDurée totale : 1h 5min\nTonnage total : 1234.6 kg\n\nGroupes Musculaires :\n"
           "Pectoraux\nTriceps\n\nNotes :\nSolide";
    QTest::newRow("nothing") << ValueMap{} << "";
    QTest::newRow("under a minute, no tonnage, zero weight")
        << ValueMap{{"poids", 0}, {"totalDuration", 59}, {"totalTonnage", 0}} << "Poids : 0.0 kg";
    QTest::newRow("whole hours") << ValueMap{{"totalDuration", "3600"}} << "Durée totale : 1h";
    QTest::newRow("one minute") << ValueMap{{"totalDuration", 60}} << "Durée totale : 1min";
    QTest::newRow("decimal commas") << ValueMap{{"poids", "81,5"}, {"masseGrasse", "15,2"}}
                                    << "Poids : 81.5 kg\nMasse Grasse : 15.2 %";
    QTest::newRow("body fat, imported as a number") << ValueMap{{"masseGrasse", 18.25}} << "Masse Grasse : 18.3 %";
    QTest::newRow("text that is not a number") << ValueMap{{"poids", "lourd"}, {"totalTonnage", "n/a"}} << "";
    QTest::newRow("only unticked groups") << ValueMap{{"muscleGroups", ValueMap{{"chest", false}}}} << "";
    QTest::newRow("a key without a label, a non-boolean true")
        << ValueMap{{"muscleGroups", ValueMap{{"neck", true}, {"abs", "true"}, {"upperChest", true}}}}
        << "Groupes Musculaires :\nneck\nHaut des Pectoraux";
    QTest::newRow("blank notes") << ValueMap{{"notes", "   "}} << "";
    QTest::newRow("notes as stored, the whole trimmed")
        << ValueMap{{"poids", "72.5"}, {"notes", "  Dos\n  raide  "}} << "Poids : 72.5 kg\n\nNotes :\n  Dos\n  raide";
  }
  // Here the unit is passed in, so "kg" appears in weights and tonnage while body fat always
  // carries "%".
  void descriptions() {
    QFETCH(ValueMap, data);
    QFETCH(QString, description);
    QCOMPARE(ExportCalendarPageState::buildDescription(data, "kg"), description);
  }

  // Figures are stored as typed under the unit in force: a workout logged in pounds is exported in pounds.
  void theWeightsCarryTheUnitInForce_data() {
    // Only weight and tonnage take the unit; body fat keeps "%" in both rows.
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("description");
    QTest::newRow("kilograms") << "kg"
                               << "Poids : 180.0 kg\nMasse Grasse : 15.0 %\nTonnage total : 5000.0 kg";
    QTest::newRow("pounds") << "lbs"
                            << "Poids : 180.0 lbs\nMasse Grasse : 15.0 %\nTonnage total : 5000.0 lbs";
  }
  // The unit is set on the fixture's `UnitProvider` before the page is built, and `buildEvent`
  // picks it up from there rather than taking it as an argument.
  void theWeightsCarryTheUnitInForce() {
    QFETCH(QString, unit);
    QFETCH(QString, description);
    _fixture->scope().lookup<UnitProvider>()->setUnit(unit);
    const ValueMap data{{"poids", "180"}, {"masseGrasse", "15"}, {"totalTonnage", 5000}};
    const QJsonObject event = loadedPage()->buildEvent(data, at(3, 9, 10).toTimestamp());
    QCOMPARE(event.value("description").toString(), description);
  }

  // Unlike text that is not a number, which is silently left out, a field of the wrong kind makes
  // `buildDescription` throw.
  void wrongKindsFailTheWorkout_data() {
    QTest::addColumn<ValueMap>("data");
    QTest::newRow("groups as a list") << ValueMap{{"muscleGroups", corvane::ValueList{"chest"}}};
    QTest::newRow("notes as a number") << ValueMap{{"notes", 3}};
  }
  void wrongKindsFailTheWorkout() {
    QFETCH(ValueMap, data);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, ExportCalendarPageState::buildDescription(data, "kg"));
  }

  // Seventeen workouts fall on 1 to 17 March at 18:30, and only s17 has a type; the others show
  // the "custom" preset name. The first page holds the fifteen newest, so the second page brings
  // s03, s02 and s01.
  void listsPagesOfFifteenNewestFirstAndKeepsTheSelection() {
    for (int day = 1; day <= 17; ++day)
      addSeance(QStringLiteral("s%1").arg(day, 2, 10, QLatin1Char('0')),
                {{"date", at(3, day, 18, 30).toTimestamp()}, {"type", day == 17 ? Value("pull") : Value()}});
    auto page = loadedPage();
    QCOMPARE(page->rows()->size(), 15);
    QVERIFY(page->hasMore());
    const SavedSeanceRow first = page->rows()->at(0);
    QCOMPARE(first.id, QStringLiteral("s17"));
    QCOMPARE(first.title, QStringLiteral("17/03/2024 - 18:30"));
    QCOMPARE(first.subtitle, engine()->getLocalizedPresetName("pull", "en"));
    QCOMPARE(page->rows()->at(1).subtitle, engine()->getLocalizedPresetName("custom", "en"));
    QCOMPARE(first.selected, false);

    // Ticking s05 and then unticking it leaves only s17 selected, and that selection must survive
    // loading the next page.
    page->setSelected("s17", true);
    page->setSelected("s05", true);
    page->setSelected("s05", false);
    await(page->_loadSeances(true));
    QCOMPARE(ids(*page).size(), 17);
    QCOMPARE(ids(*page).mid(14), (QStringList{"s03", "s02", "s01"}));
    QVERIFY(!page->hasMore());
    QCOMPARE(page->selectedCount(), 1);
    QCOMPARE(page->rows()->at(0).selected, true);
    // Without more pages, asking for one does nothing.
    await(page->_loadSeances(true));
    QCOMPARE(ids(*page).size(), 17);
  }

  // "Load more" pressed again before its page came: the page is listed once.
  void aSecondPressWhileAPageLoadsListsItOnce() {
    // Twenty workouts: a first page of fifteen, then five more that two overlapping requests must
    // not list twice.
    for (int day = 1; day <= 20; ++day)
      addSeance(QStringLiteral("s%1").arg(day, 2, 10, QLatin1Char('0')), {{"date", at(3, day, 9).toTimestamp()}});
    auto page = loadedPage();
    // Both loads are started before either is awaited, so the second press arrives while the first
    // page is still on its way.
    QCoro::Task<> first = page->_loadSeances(true);
    QCoro::Task<> second = page->_loadSeances(true);
    await(std::move(first));
    await(std::move(second));
    const QStringList listed = ids(*page);
    QCOMPARE(listed.size(), 20);
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), 20);
    QCOMPARE(listed.last(), QStringLiteral("s01"));
    QVERIFY(!page->loading());
  }

  // With no user signed in, the page starts without loading and keeps an empty list.
  void withoutAUserNothingIsListed() {
    await(_fixture->auth().signOut());
    ExportCalendarPageState page;
    QVERIFY(!page.loading());
    QCOMPARE(page.rows()->size(), 0);
  }

  // The page has already listed all five workouts before "gone" is deleted and "undated" is
  // rewritten without a date; the two errors show that the export reads each selected workout
  // again instead of trusting the listed rows. "unticked" is never selected and so never sent.
  void exportsEachSelectedWorkoutAsAnAllDayEvent() {
    addSeance("late", {{"date", at(3, 9, 22, 30).toTimestamp()},
                       {"type", "pull"},
                       {"poids", "80"},
                       {"totalDuration", 3900},
                       {"muscleGroups", ValueMap{{"back", true}, {"biceps", true}}}});
    addSeance("gone", {{"date", at(3, 8, 10).toTimestamp()}});
    addSeance("undated", {{"date", at(3, 7, 10).toTimestamp()}});
    addSeance("early", {{"date", at(3, 6, 7, 5).toTimestamp()}, {"notes", "Cardio"}});
    addSeance("unticked", {{"date", at(3, 5, 7).toTimestamp()}});
    auto page = loadedPage();
    for (const char* id : {"early", "undated", "gone", "late"}) page->setSelected(id, true);
    // Meanwhile one workout was deleted and another lost its date.
    await(seances().doc("gone").remove());
    await(seances().doc("undated").set({{"type", "legs"}}));

    // The spy records `messageRequested`, whose second argument is the message's duration in
    // milliseconds.
    QSignalSpy shown(&DialogService::instance(), &DialogService::messageRequested);
    await(page->_exportSelectedSeances());
    QCOMPARE(shown.value(0).value(1).toInt(), 5000);  // the report stays five seconds
    QVERIFY(!page->exporting());
    QCOMPARE(_fixture->messages, QStringList{"2 séance(s) exportée(s) avec succès vers le calendrier \"Doradu\".\n"
                                             "Erreurs rencontrées:\nSéance gone non trouvée.\n"
                                             "Date invalide pour la séance undated."});

    // In the order of the list, newest first: "late", then "early".
    QCOMPARE(_google->eventRequests.size(), size_t(2));
    // Each event is all-day, and its end date is the day after its start; a workout with no type
    // is titled with the "custom" preset name.
    const QJsonObject expected[] = {
        {{"summary", "💪 Séance " + engine()->getLocalizedPresetName("pull", "en")},
         {"description", "Poids : 80.0 kg\nDurée totale : 1h 5min\n\nGroupes Musculaires :\nDos\nBiceps"},
         {"start", QJsonObject{{"date", "2024-03-09"}}},
         {"end", QJsonObject{{"date", "2024-03-10"}}}},
        {{"summary", "💪 Séance " + engine()->getLocalizedPresetName("custom", "en")},
         {"description", "Notes :\nCardio"},
         {"start", QJsonObject{{"date", "2024-03-06"}}},
         {"end", QJsonObject{{"date", "2024-03-07"}}}},
    };
    for (size_t i = 0; i < 2; ++i) {
      const google_test::RecordedRequest& request = _google->eventRequests[i];
      QCOMPARE(request.method, QStringLiteral("Post"));
      // The calendar id's "@" must arrive percent-encoded as %40 in the events path.
      QCOMPARE(request.url.path(QUrl::FullyEncoded),
               QStringLiteral("/apis/calendar/v3/calendars/doradu%40group.calendar.example.com/events"));
      QCOMPARE(request.header("Authorization"), QByteArray("Bearer ") + kToken);
      QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
      const QJsonObject body = request.json();
      QCOMPARE(body.keys(), expected[i].keys());
      for (const QString& field : body.keys()) QCOMPARE(body.value(field), expected[i].value(field));
    }
    // The selection stays for another export.
    QCOMPARE(page->selectedCount(), 4);
  }

  // Each line shows the refusal's HTTP status; the calendar's own reason goes to the log only.
  void aRefusedTokenFailsEveryWorkout() {
    // Every insertion answers 401, yet both requests are still sent, and each error line carries
    // the status code with its reason phrase.
    addSeance("a", {{"date", at(3, 2, 9).toTimestamp()}});
    addSeance("b", {{"date", at(3, 1, 9).toTimestamp()}});
    _google->eventStatus = [](int) { return 401; };
    auto page = loadedPage();
    page->setSelected("a", true);
    page->setSelected("b", true);
    await(page->_exportSelectedSeances());
    QCOMPARE(_google->eventRequests.size(), size_t(2));
    QCOMPARE(_fixture->messages,
             QStringList{"0 séance(s) exportée(s) avec succès vers le calendrier \"Doradu\".\nErreurs rencontrées:\n"
                         "Erreur séance a: HTTP 401 Unauthorized\nErreur séance b: HTTP 401 Unauthorized"});
  }

  // The fake's status callback is indexed by request number: request 0 ("a") gets 500 and the rest
  // get 200. "b" fails while its description is built, so "c" is request 1 and the only success.
  void oneFailedInsertionLeavesTheOthers() {
    addSeance("a", {{"date", at(3, 3, 9).toTimestamp()}});
    addSeance("b", {{"date", at(3, 2, 9).toTimestamp()}, {"notes", 12}});
    addSeance("c", {{"date", at(3, 1, 9).toTimestamp()}});
    _google->eventStatus = [](int n) { return n == 0 ? 500 : 200; };
    auto page = loadedPage();
    for (const char* id : {"a", "b", "c"}) page->setSelected(id, true);
    await(page->_exportSelectedSeances());
    QCOMPARE(_google->eventRequests.size(), size_t(2));  // "b" never reached the calendar
    QCOMPARE(_fixture->messages,
             QStringList{"1 séance(s) exportée(s) avec succès vers le calendrier \"Doradu\".\nErreurs rencontrées:\n"
                         "Erreur séance a: HTTP 500 Internal Server Error\n"
                         "Erreur séance b: \"notes\" is not a text."});
  }

  // With the token removed before the export, it stops before any request and reports a single
  // error line.
  void withoutAStoredTokenNothingIsRead() {
    addSeance("a", {{"date", at(3, 2, 9).toTimestamp()}});
    await(corvane::SecureStorage().remove(kTokenKey));
    auto page = loadedPage();
    page->setSelected("a", true);
    await(page->_exportSelectedSeances());
    QVERIFY(!page->exporting());
    QVERIFY(_google->eventRequests.empty());
    QCOMPARE(_fixture->messages, QStringList{"Erreur d'exportation: Exception: Jeton d'accès Google non trouvé. "
                                             "Veuillez vous reconnecter via Google."});
  }

  // Ticking and then unticking "a" leaves nothing selected; the prompt is shown for 4000 ms and
  // nothing is sent.
  void nothingSelectedAsksForASelection() {
    addSeance("a", {{"date", at(3, 2, 9).toTimestamp()}});
    auto page = loadedPage();
    page->setSelected("a", true);
    page->setSelected("a", false);
    QSignalSpy shown(&DialogService::instance(), &DialogService::messageRequested);
    await(page->_exportSelectedSeances());
    QCOMPARE(shown.value(0).value(1).toInt(), 4000);
    QVERIFY(!page->exporting());
    QCOMPARE(_fixture->messages, QStringList{"Veuillez sélectionner au moins une séance à exporter."});
    QVERIFY(_google->eventRequests.empty());
  }

 private:
  // The presets come from the global `HolderScope`, and the expected subtitles and summaries are
  // built from their localized names.
  static SeanceProvider* engine() { return HolderScope::instance().lookup<SeanceProvider>(); }
  // users/<uid>/seances for the user signed up in init, the collection the page lists and exports.
  corvane::CollectionReference seances() const {
    return corvane::DocumentStore::instance().collection("users").doc(_uid).collection("seances");
  }
  // The write is awaited so the workout exists before the page loads.
  void addSeance(const QString& id, const ValueMap& data) { await(seances().doc(id).set(data)); }

  std::unique_ptr<AuthFixture> _fixture;
  std::unique_ptr<google_test::FakeGoogle> _google;
  // Filled in init from the sign-up and used to reach the user's workouts.
  QString _uid;
};

QTEST_MAIN(TestExportCalendarPage)
#include "tst_export_calendar_page.moc"
