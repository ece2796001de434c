// The saved workout document built from the engine, the imported variant, and its decimal values read back.
#include "seance_document.h"
#include "seance_test_support.h"

using corvane::LocalDateTime;
using corvane::TypeError;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using namespace seance_test;

// Registers Value so that QTest can use it as a data column in decimalValues_data.
Q_DECLARE_METATYPE(corvane::Value)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Collects the keys in the map's iteration order, so the comparisons below check key order as well
// as key names.
QStringList keysOf(const ValueMap& map) {
  QStringList keys;
  for (const auto& [key, value] : map) keys << key;
  return keys;
}

}  // namespace

class SeanceDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void documentFromTheEngine() {
    Environment env;
    auto provider = startedProvider();
    provider->poidsController()->setText("80,5");
    provider->notesController()->setText(" two\nlines ");
    await(provider->addExercise({"e1", "Curl", {{10, 20.0, false, {}, {}, false}, {10, 20.0, false, {}, {}, false}}}));
    // The end lies 59.9 s after the start, yet the document stores 59, so phase durations are cut
    // to whole seconds.
    await(provider->updatePhaseStartTime(0, at(5, 10, 0, 0, 400000)));
    await(provider->updatePhaseEndTime(0, at(5, 10, 1, 0, 300000)));
    await(provider->addCardioExercise({"c1", "Rowing", 12, {}}));

    const ValueMap doc = buildSeanceDocument(*provider, QString("ana@example.com"));
    // The comparison is ordered, so the document's keys must be inserted in exactly this sequence.
    QCOMPARE(keysOf(doc), (QStringList{"date", "type", "poids", "masseGrasse", "notes", "utilisateur", "muscleGroups",
                                       "phases", "totalDuration", "exercises", "totalTonnage", "cardioExercises"}));
    QCOMPARE(doc.value("date"), Value(provider->seanceDate().toTimestamp()));
    QCOMPARE(doc.value("type"), Value("custom"));
    // The body weight stays the text as typed, comma included, whereas the import below turns
    // "80.5" into a number.
    QCOMPARE(doc.value("poids"), Value("80,5"));
    QCOMPARE(doc.value("masseGrasse"), Value(""));
    QCOMPARE(doc.value("notes"), Value(" two\nlines "));
    QCOMPARE(doc.value("utilisateur"), Value("ana@example.com"));
    QCOMPARE(keysOf(doc.value("muscleGroups").toMap()), provider->muscleGroupStates().keys());

    const ValueList& phases = doc.value("phases").toList();
    QCOMPARE(phases.size(), size_t(3));
    QCOMPARE(keysOf(phases[0].toMap()), (QStringList{"name", "start", "end", "duration"}));
    QCOMPARE(phases[0]["duration"], Value(59));
    QCOMPARE(phases[0]["start"], Value(at(5, 10, 0, 0, 400000).toTimestamp()));
    // A phase without times keeps all four keys, each as null.
    QCOMPARE(phases[1].toMap(),
             (ValueMap{{"name", "training"}, {"start", nullptr}, {"end", nullptr}, {"duration", nullptr}}));
    // The warmup's 59 s is the only one counted, since the other phases have no times.
    QCOMPARE(doc.value("totalDuration"), Value(59));

    const ValueMap& exercise = doc.value("exercises").toList()[0].toMap();
    QCOMPARE(keysOf(exercise), (QStringList{"id", "name", "sets", "tonnage"}));
    // Two sets of 10 repetitions at 20.0 give 10 × 20.0 × 2 = 400.
    QCOMPARE(exercise.value("tonnage"), Value(400.0));
    QCOMPARE(doc.value("totalTonnage"), Value(400.0));
    QCOMPARE(doc.value("cardioExercises").toList()[0].toMap(), (CardioExercise{"c1", "Rowing", 12, {}}.toMap()));
  }

  void emptyWorkoutWithPreset() {
    Environment env;
    auto provider = startedProvider();
    provider->updateSelectedPreset(QString("legs"));
    // Without a user, "utilisateur" is null rather than left out.
    const ValueMap doc = buildSeanceDocument(*provider, std::nullopt);
    QCOMPARE(doc.value("type"), Value("legs"));
    QVERIFY(doc.value("utilisateur").isNull());
    QCOMPARE(doc.value("exercises"), Value(ValueList{}));
    QCOMPARE(doc.value("cardioExercises"), Value(ValueList{}));
    QCOMPARE(doc.value("totalTonnage"), Value(0.0));
    QCOMPARE(doc.value("totalDuration"), Value(0));
    // Selecting the "legs" preset ticks the quads in the stored muscle groups.
    QCOMPARE(doc.value("muscleGroups")["quads"], Value(true));
  }

  void importedDocument() {
    const ValueMap object{{"id", "x"},
                          {"date", "2023-11-02T18:30:00.000"},
                          {"type", "push"},
                          {"poids", "80.5"},
                          {"masseGrasse", "n/a"},
                          {"muscleGroups", ValueMap{{"chest", true}}},
                          {"phases", ValueList{ValueMap{{"name", "warmup"}, {"start", "2023-11-02T18:30:00.000"}}}},
                          {"custom", 3}};
    // The object has a date, type and muscle groups, so a document is expected and is dereferenced
    // directly.
    const ValueMap doc = *buildImportedSeanceDocument(object, QString("admin@example.com"));
    // Imported keys keep the object's own order, unknown ones such as "custom" included, and
    // "utilisateur" and "importedFrom" are added at the end.
    QCOMPARE(keysOf(doc), (QStringList{"id", "date", "type", "poids", "masseGrasse", "muscleGroups", "phases", "custom",
                                       "utilisateur", "importedFrom"}));
    // The date text is read as local time and stored as a timestamp.
    QCOMPARE(doc.value("date"), Value(LocalDateTime::fromLocal(2023, 11, 2, 18, 30)->toTimestamp()));
    QCOMPARE(doc.value("poids"), Value(80.5));
    // An unreadable body fat becomes null instead of refusing the whole import.
    QVERIFY(doc.value("masseGrasse").isNull());
    QCOMPARE(doc.value("phases"), object.value("phases"));  // times stay as the file has them
    QCOMPARE(doc.value("utilisateur"), Value("admin@example.com"));
    QCOMPARE(doc.value("importedFrom"), Value("json_import_tool_v1"));

    ValueMap numeric = object;
    numeric.insert("poids", 72);
    numeric.remove("masseGrasse");
    const ValueMap second = *buildImportedSeanceDocument(numeric, std::nullopt);
    // A numeric weight is kept as a number, and the integer 72 is stored as 72.0.
    QCOMPARE(second.value("poids"), Value(72.0));
    // "id", "date", "type", "poids", "muscleGroups", "phases" and "custom" are the first 7 keys;
    // the removed body fat still follows them as a null entry.
    QCOMPARE(keysOf(second).mid(7), (QStringList{"masseGrasse", "utilisateur", "importedFrom"}));
    QVERIFY(second.value("masseGrasse").isNull());
  }

  // Every reader of a body weight or body fat: a text as the user typed it, with a point or a comma.
  void decimalValues_data() {
    QTest::addColumn<Value>("stored");
    QTest::addColumn<std::optional<double>>("read");
    QTest::newRow("text") << Value("80.5") << std::optional(80.5);
    QTest::newRow("decimal comma") << Value("81,5") << std::optional(81.5);
    QTest::newRow("number, as the import stores it") << Value(80.5) << std::optional(80.5);
    QTest::newRow("integer") << Value(80) << std::optional(80.0);
    QTest::newRow("white space around a comma") << Value(" 72,25\t") << std::optional(72.25);
    QTest::newRow("two commas") << Value("1,234,5") << std::optional<double>();
    QTest::newRow("comma and point") << Value("1,234.5") << std::optional<double>();
    QTest::newRow("comma alone") << Value(",") << std::optional<double>();
    QTest::newRow("empty") << Value("") << std::optional<double>();
    QTest::newRow("null") << Value() << std::optional<double>();
    QTest::newRow("words") << Value("eighty") << std::optional<double>();
    QTest::newRow("not a finite number") << Value("inf") << std::optional<double>();
    // A boolean is neither text nor number, so it gives none.
    QTest::newRow("boolean") << Value(true) << std::optional<double>();
  }
  void decimalValues() {
    QFETCH(Value, stored);
    QFETCH(std::optional<double>, read);
    QCOMPARE(decimalValue(stored), read);
  }

  // A required field that is null or missing gives no document, while a date present in the wrong
  // form throws instead.
  void importRefusesIncompleteOrMalformedObjects() {
    const ValueMap base{{"date", "2023-11-02"}, {"type", "push"}, {"muscleGroups", ValueMap{}}};
    for (const char* key : {"date", "type", "muscleGroups"}) {
      ValueMap object = base;
      object.insert(key, nullptr);
      QVERIFY(!buildImportedSeanceDocument(object, std::nullopt));
      object.remove(key);
      QVERIFY(!buildImportedSeanceDocument(object, std::nullopt));
    }
    ValueMap object = base;
    object.insert("date", "last tuesday");
    // Both a text that is not a date and a bare number of seconds throw, so the date must be a
    // readable date text.
    QVERIFY_THROWS_EXCEPTION(TypeError, buildImportedSeanceDocument(object, std::nullopt));
    object.insert("date", 1698946200);
    QVERIFY_THROWS_EXCEPTION(TypeError, buildImportedSeanceDocument(object, std::nullopt));
  }
};

QTEST_GUILESS_MAIN(SeanceDocumentTest)
#include "tst_document.moc"
