// The import over the cloud plug-ins and a temporary embedded store: the gates, the report, what each
// imported document holds, the batches, a store that refuses a batch, and hostile files.
#include "import_seance_page.h"
#include "seance_test_support.h"

#include <corvane/document_store.h>

#include <QTemporaryDir>

#include <sys/stat.h>

using corvane::LocalDateTime;
using corvane::Value;
using corvane::ValueMap;
using namespace seance_test;

// Lets Value serve as a column type in the test data tables.
Q_DECLARE_METATYPE(corvane::Value)

namespace {

// Used by default both as the signed-in account and as the configured administrator address.
const QString kAdmin = QStringLiteral("admin@example.com");

// Both arguments are spliced in without escaping, so callers pass only plain text; "poids" is
// given as text on purpose.
QByteArray validSeance(const QString& notes = "ok", const QString& date = "2024-03-05T18:00:00") {
  return QStringLiteral(
             R"({"date": "%1", "type": "legs", "poids": "72.5", "notes": "%2", "muscleGroups": {"quads": true}})")
      .arg(date, notes)
      .toUtf8();
}

// arrayOf(3, f) gives [f(0),f(1),f(2)] without spaces, so each element takes its own size plus one
// separator byte, and the byte positions in the expected reports rely on that.
QByteArray arrayOf(int count, const std::function<QByteArray(int)>& element) {
  QByteArray text = "[";
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + element(i);
  return text + "]";
}

// A signed-in administrator (or another user), a folder for the files and the import screen's state.
class World {
 public:
  // The account's address, the configured administrator address, and whether the configured identifier is
  // the account's.
  explicit World(const QString& email = kAdmin, const QString& admin = kAdmin, bool sameUid = true) {
    // The identifier is read at sign-in so that the configuration below can name it.
    uid = env.signIn(email);
    // With sameUid false, the configured identifier is "another-uid", which matches no account.
    env.cloud().writeConfig(
        QStringLiteral(R"({"adminEmail": "%1", "adminUid": "%2"})").arg(admin, sameUid ? uid : "another-uid").toUtf8());
  }

  // Writes the files a.json, b.json, ... and selects them.
  void select(const QList<QByteArray>& contents) {
    // Files are named a.json, b.json and so on by position, and each entry carries its name, path
    // and byte size.
    std::vector<SelectedFile> files;
    for (int i = 0; i < contents.size(); ++i) {
      const QString name = QString(QChar('a' + i)) + ".json";
      QFile file(dir.filePath(name));
      // qFatal ends the test program outright, since every later check depends on the files being
      // written.
      if (!file.open(QIODevice::WriteOnly) || file.write(contents[i]) != contents[i].size()) qFatal("cannot write");
      files.push_back({name, file.fileName(), contents[i].size()});
    }
    state.setSelectedFiles(std::move(files));
  }
  QString run() {
    // Waits for the whole import to finish, then returns its final status line.
    await(state._importFiles());
    return state.status();
  }
  std::vector<corvane::DocumentSnapshot> stored() {
    // Reads every seance stored under this account's user document.
    return await(corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances").get()).docs;
  }

  // Members are built in the order they are declared, so the environment with its signed-in
  // account exists before the state, and it is destroyed after the state.
  Environment env;
  QString uid;
  QTemporaryDir dir;
  ImportSeancePageState state;
};

}  // namespace

class SeanceImportTest : public QObject {
  Q_OBJECT

 private slots:
  void gatesWriteNothing_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("admin");
    QTest::addColumn<bool>("sameUid");
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<QString>("status");
    // The missing-files check answers first, even for an authorized account.
    QTest::newRow("no files") << kAdmin << kAdmin << true << false << "Please select JSON files first.";
    QTest::newRow("another user") << "ana@example.com" << kAdmin << true << true
                                  << "Error: User not authorized for import.";
    QTest::newRow("no administrator configured")
        << kAdmin << "" << true << true << "Error: User not authorized for import.";
    QTest::newRow("administrator address, other identifier")
        << kAdmin << kAdmin << false << true << "Error: User ID mismatch.";
  }
  void gatesWriteNothing() {
    QFETCH(QString, email);
    QFETCH(QString, admin);
    QFETCH(bool, sameUid);
    QFETCH(bool, withFiles);
    QFETCH(QString, status);
    World world(email, admin, sameUid);
    if (withFiles) world.select({"[" + validSeance() + "]"});
    QCOMPARE(world.run(), status);
    // The import is over and nothing was written, whichever gate stopped it.
    QVERIFY(!world.state.importing());
    QCOMPARE(world.stored().size(), size_t(0));
  }

  // The store keeps the account's address in lower case; the configured one may have capitals.
  void theAdministratorsAddressMatchesWhateverItsLetterCase() {
    // The configured address has capitals while the account's is lower case, and the import still
    // goes through.
    World world(kAdmin, QStringLiteral("Admin@Example.COM"));
    world.select({"[" + validSeance() + "]"});
    world.run();
    QCOMPARE(world.stored().size(), size_t(1));
  }

  void signedOutIsNotAuthorized() {
    World world;
    world.select({"[" + validSeance() + "]"});
    // Signs out after the files are selected, so only the authorization check can stop the import.
    world.env.signOut();
    QCOMPARE(world.run(), QString("Error: User not authorized for import."));
  }

  // Each file gives a report that says what was written, and the store holds exactly the valid elements.
  void reportsWhatWasWritten_data() {
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QString>("status");  // a trailing "*" matches any rest of the line
    QTest::addColumn<int>("written");

    const QByteArray ok = validSeance();
    // The third element has no "type": it counts as processed and is skipped, while the other two
    // are written.
    QTest::newRow("one without type") << QList<QByteArray>{"[" + ok + "," + ok +
                                                           R"(,{"date": "2024-03-05", "muscleGroups": {}}])"}
                                      << "Import finished. Processed: 3, Imported: 2.\nErrors encountered:\n"
                                         "Skipping invalid seance in a.json: Missing required fields."
                                      << 2;
    QTest::newRow("null required value")
        << QList<QByteArray>{R"([{"date": "2024-03-05", "muscleGroups": null, "type": "legs"}])"}
        << "Import finished. Processed: 1, Imported: 0.\nErrors encountered:\n"
           "Skipping invalid seance in a.json: Missing required fields."
        << 0;
    QTest::newRow("an object, not an array")
        << QList<QByteArray>{ok}
        << "Import finished. Processed: 0, Imported: 0.\nErrors encountered:\n"
           "Error reading or decoding file a.json: the file holds an object, not an array; none of its seances was "
           "imported"
        << 0;
    QTest::newRow("numbers, texts and lists are ignored")
        << QList<QByteArray>{"[1, \"x\", true, null, [" + ok + "], " + ok + "]"}
        << "Import finished. Processed: 1, Imported: 1." << 1;
    QTest::newRow("byte-order mark") << QList<QByteArray>{"\xEF\xBB\xBF[" + ok + "]"}
                                     << "Import finished. Processed: 1, Imported: 1." << 1;
    QTest::newRow("not JSON") << QList<QByteArray>{"not json"}
                              << "Import finished. Processed: 0, Imported: 0.\nErrors encountered:\n"
                                 "Error reading or decoding file a.json: the file is not JSON: *"
                              << 0;
    // The status names where the file stops being UTF-8, never the byte itself.
    QTest::newRow("Latin-1, then a good file")
        << QList<QByteArray>{"[" + ok + ", {\"notes\": \"caf" + QByteArray(1, '\xE9') + "\"}]", "[" + ok + "]"}
        << "Import finished. Processed: 1, Imported: 1.\nErrors encountered:\n"
           "Error reading or decoding file a.json: the file is not UTF-8 text (in element 2, at byte " +
               QString::number(ok.size() + 18) + "); none of its seances was imported"
        << 1;
    // A file is checked whole before any of it is written: a broken one writes nothing, however late it breaks.
    QTest::newRow("garbage at element 550 of 600")
        << QList<QByteArray>{arrayOf(600, [&ok](int i) { return i == 549 ? QByteArray("garbage") : ok; })}
        << "Import finished. Processed: 0, Imported: 0.\nErrors encountered:\n"
           "Error reading or decoding file a.json: the file is not JSON: syntax error while parsing value - invalid "
           "literal (in element 550, at byte " +
               QString::number(1 + 549 * (ok.size() + 1) + 1) + "); none of its seances was imported"
        << 0;
    // chopped(1) turns the final ']' into '}'. It stands after '[', 1200 elements and 1199 commas,
    // so at byte 1 + 1200 * (ok.size() + 1). Only b.json's seance is written.
    QTest::newRow("a syntax error after 1,200 valid seances")
        << QList<QByteArray>{arrayOf(1200, [&ok](int) { return ok; }).chopped(1) + "}", "[" + ok + "]"}
        << "Import finished. Processed: 1, Imported: 1.\nErrors encountered:\n"
           "Error reading or decoding file a.json: the file is not JSON: an element is not followed by ',' or ']' "
           "(after element 1200, at byte " +
               QString::number(1 + 1200 * (ok.size() + 1)) + "); none of its seances was imported"
        << 1;
    // A decimal number is 8 bytes to the service, whatever the store's own encoding takes.
    QTest::newRow("499 seances and one of 120,000 decimal numbers") << QList<QByteArray>{arrayOf(500, [&ok](int i) {
      // Element 250 holds 120,000 numbers from 0.1 upwards, and still every one of the 500 seances
      // is written.
      if (i != 250) return ok;
      QByteArray numbers;
      for (int k = 0; k < 120'000; ++k) numbers += (k ? ",0." : "0.") + QByteArray::number(k + 1);
      return R"({"date": "2024-03-05", "type": "legs", "muscleGroups": {}, "weights": [)" + numbers + "]}";
    })} << "Import finished. Processed: 500, Imported: 500." << 500;
    // What the cloud store refuses costs only the element itself, not the batch it would have joined.
    QTest::newRow("what the cloud store refuses")
        << QList<QByteArray>{"[" + ok +
                             R"(, {"date": "2024-03-05", "type": "legs", "muscleGroups": {"__x__": true}},)" +
                             R"({"date": "2024-03-05", "type": "legs", "muscleGroups": {}, "phases": [[1]]},)" +
                             R"({"date": "2024-03-05", "type": "legs", "muscleGroups": {}, "": 1}, )" + ok + "]"}
        << "Import finished. Processed: 5, Imported: 2.\nErrors encountered:\n"
           "Error processing a seance in a.json: the field name \"__x__\" is reserved\n"
           "Error processing a seance in a.json: the field \"phases\" holds a list directly inside a list\n"
           "Error processing a seance in a.json: a field name is empty"
        << 2;
    // NaN is not JSON, so the whole file is refused, including the valid seance before it.
    QTest::newRow("NaN") << QList<QByteArray>{"[" + ok + R"(, {"date": "2024-03-05", "poids": NaN}])"}
                         << "Import finished. Processed: 0, Imported: 0.\nErrors encountered:\n"
                            "Error reading or decoding file a.json: *"
                         << 0;
    QTest::newRow("number beyond double range")
        << QList<QByteArray>{R"([{"date": "2024-03-05", "type": "legs", "muscleGroups": {}, "totalTonnage": 1e400}])"}
        << "Import finished. Processed: 0, Imported: 0.\nErrors encountered:\n"
           "Error reading or decoding file a.json: number overflow parsing '1e400' (in element 1, at byte 81); none "
           "of its seances was imported"
        << 0;
    // The repeated "poids" refuses only that element; the one before it is written.
    QTest::newRow("duplicate key")
        << QList<
               QByteArray>{"[" + ok +
                           R"(, {"date": "2024-03-05", "type": "legs", "poids": 70, "muscleGroups": {}, "poids": 90}])"}
        << "Import finished. Processed: 2, Imported: 1.\nErrors encountered:\n"
           "Error processing a seance in a.json: duplicate key \"poids\""
        << 1;
    // The deep nesting is refused for its own element only, while the rest of the file is read on.
    QTest::newRow("element nested 100,000 levels deep")
        << QList<QByteArray>{"[" + ok + R"(, {"date": "2024-03-05", "type": "legs", "muscleGroups": {}, "notes": )" +
                             QByteArray(100000, '[') + QByteArray(100000, ']') + "}]"}
        << "Import finished. Processed: 2, Imported: 1.\nErrors encountered:\n"
           "Error processing a seance in a.json: nested deeper than 20 levels"
        << 1;
    // The elements are all lists, so nothing is processed and no error is reported.
    QTest::newRow("file nested 100,000 levels deep")
        << QList<QByteArray>{QByteArray(100000, '[') + QByteArray(100000, ']')}
        << "Import finished. Processed: 0, Imported: 0." << 0;
    // The second seance is cut off after 20 bytes, so the file ends inside an element and nothing
    // of it is written.
    QTest::newRow("truncated file") << QList<QByteArray>{"[" + ok + "," + ok.left(20)}
                                    << "Import finished. Processed: 0, Imported: 0.\nErrors encountered:\n"
                                       "Error reading or decoding file a.json: *"
                                    << 0;
    // A date alone, local time, UTC and an offset with milliseconds are accepted; free text, month
    // 13 and a number are refused, which gives 7 processed and 4 imported.
    QTest::newRow("dates in every shape")
        << QList<QByteArray>{"[" + validSeance("day", "2024-03-05") + "," +
                             validSeance("local", "2024-03-05T18:00:00") + "," +
                             validSeance("utc", "2024-03-05T18:00:00Z") + "," +
                             validSeance("offset", "2024-03-05T18:00:00.250+02:00") + "," +
                             validSeance("garbage", "yesterday") + "," + validSeance("month 13", "2024-13-05") + "," +
                             R"({"date": 20240305, "type": "legs", "muscleGroups": {}}])"}
        << "Import finished. Processed: 7, Imported: 4.\nErrors encountered:\n"
           "Error processing a seance in a.json: \"date\" is not an ISO-8601 date-time: yesterday\n"
           "Error processing a seance in a.json: \"date\" is not an ISO-8601 date-time: 2024-13-05\n"
           "Error processing a seance in a.json: \"date\" is not an ISO-8601 date-time: 20240305"
        << 4;
    // 2 MiB of notes stays under the 8 MiB element bound but is too large for one document, so
    // only that element is refused.
    QTest::newRow("a seance larger than a document may be")
        << QList<QByteArray>{"[" + validSeance(QString(2 * 1024 * 1024, 'x')) + "," + ok + "]"}
        << "Import finished. Processed: 2, Imported: 1.\nErrors encountered:\n"
           "Error processing a seance in a.json: the document takes *"
        << 1;
    // 50 MB in one seance: more than any document's text, refused without holding it all.
    QTest::newRow("50 MB seance")
        << QList<QByteArray>{"[" + ok + "," + validSeance(QString(50 * 1024 * 1024, 'y')) + "," + ok + "]"}
        << "Import finished. Processed: 0, Imported: 0.\nErrors encountered:\n"
           "Error reading or decoding file a.json: the file is not JSON: an element takes more "
           "than 8 MiB of text (in element 2, at byte " +
               QString::number(ok.size() + 3) + "); none of its seances was imported"
        << 0;
  }
  void reportsWhatWasWritten() {
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, status);
    QFETCH(int, written);
    World world;
    world.select(files);
    const QString report = world.run();
    // Lines are compared one by one; a line ending in '*' is matched by its prefix, and the actual
    // line must be longer than that pattern.
    if (status.endsWith('*')) {
      const QStringList lines = report.split('\n');
      const QStringList expected = status.split('\n');
      QCOMPARE(lines.size(), expected.size());
      for (int i = 0; i < lines.size(); ++i) {
        if (expected[i].endsWith('*'))
          QVERIFY2(lines[i].startsWith(expected[i].chopped(1)) && lines[i].size() > expected[i].size(),
                   qPrintable(report));
        else
          QCOMPARE(lines[i], expected[i]);
      }
    } else {
      QCOMPARE(report, status);
    }
    QCOMPARE(int(world.stored().size()), written);
    // Every written document carries the import marker.
    for (const auto& document : world.stored()) QCOMPARE(document["importedFrom"], Value("json_import_tool_v1"));
    QVERIFY(!world.state.importing());
    // Progress reaches 1.0 at the end, even for reports with errors.
    QCOMPARE(world.state.progress(), 1.0);
  }

  // A pipe or a device behind a link that the picker lists is refused at once on its own line; the other
  // files go on.
  void refusesWhatIsNotARegularFile() {
    World world;
    world.select({"[" + validSeance() + "]"});
    const QString fifo = world.dir.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Starts from the entry that select() made for a.json.
    std::vector<SelectedFile> files = world.state.selectedFiles()->rows();
    for (const auto& [name, target] : {std::pair{"pipe.json", fifo}, std::pair{"zero.json", QString("/dev/zero")}}) {
      QVERIFY(QFile::link(target, world.dir.filePath(name)));
      // Each link is inserted at the front with a size of 0, so the order ends up zero.json,
      // pipe.json, a.json, and the report lists the refusals in that order.
      files.insert(files.begin(), {name, world.dir.filePath(name), 0});
    }
    world.state.setSelectedFiles(std::move(files));
    QCOMPARE(world.run(), QString("Import finished. Processed: 1, Imported: 1.\nErrors encountered:\n"
                                  "Error reading or decoding file zero.json: the file is a device, not a regular file; "
                                  "none of its seances was imported\n"
                                  "Error reading or decoding file pipe.json: the file is a pipe, not a regular file; "
                                  "none of its seances was imported"));
    // Only a.json's seance is written; the two refused entries add nothing to the counts.
    QCOMPARE(world.stored().size(), size_t(1));
  }

  // 100,000 elements that are no seances: the report keeps the first lines of each kind in their order and
  // counts the rest after them.
  void foldsRepeatedLines() {
    World world;
    // Even indexes lack "type" and odd ones have the date "x": 50,000 of each kind, alternating.
    world.select({arrayOf(100'000, [](int i) {
      return i % 2 ? QByteArray(R"({"date": "x", "type": "legs", "muscleGroups": {}})")
                   : QByteArray(R"({"date": "2024-03-05"})");
    })});
    const QString skipping = "Skipping invalid seance in a.json: Missing required fields.";
    const QString badDate = "Error processing a seance in a.json: \"date\" is not an ISO-8601 date-time: x";
    // 50,000 lines of a kind minus the 5 that are kept gives 49995.
    const QString more = "… and 49995 more like these";
    QCOMPARE(world.run().split('\n'),
             (QStringList{"Import finished. Processed: 100000, Imported: 0.", "Errors encountered:", skipping, badDate,
                          skipping, badDate, skipping, badDate, skipping, badDate, skipping, more, badDate, more}));
    QCOMPARE(world.stored().size(), size_t(0));
  }

  // What one imported document holds: every key in the file's order, the converted values in place.
  void documentKeepsTheFileAndConvertsItsValues_data() {
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<Value>("date");
    QTest::addColumn<Value>("poids");
    QTest::addColumn<Value>("masseGrasse");
    // A time of day on the same date in the local zone, as the stored timestamp.
    const auto local = [](int h, int m = 0) {
      return Value(LocalDateTime::fromLocal(2024, 3, 5, h, m, 0, 0)->toTimestamp());
    };
    // Milliseconds since the epoch, plus `ms`, times 1000: the Timestamp is built from
    // microseconds.
    const auto utc = [](int h, int ms = 0) {
      return Value(
          corvane::Timestamp{(QDateTime(QDate(2024, 3, 5), QTime(h, 0), Qt::UTC).toMSecsSinceEpoch() + ms) * 1000});
    };
    // Numbers become doubles, so 18 is stored as 18.0.
    QTest::newRow("day only, numbers") << QByteArray(R"("date": "2024-03-05", "poids": 72.5, "masseGrasse": 18)")
                                       << local(0) << Value(72.5) << Value(18.0);
    // Texts are trimmed of surrounding spaces and then read as numbers.
    QTest::newRow("local time, texts")
        << QByteArray(R"("date": "2024-03-05T18:30:00", "poids": " 72.5 ", "masseGrasse": "18")") << local(18, 30)
        << Value(72.5) << Value(18.0);
    // A decimal comma is accepted; true is not a number, so masseGrasse becomes null.
    QTest::newRow("UTC, decimal comma")
        << QByteArray(R"("date": "2024-03-05T18:00:00Z", "poids": "72,5", "masseGrasse": true)") << utc(18)
        << Value(72.5) << Value();
    // 20:00 at +02:00 is 18:00 UTC, and the .250 adds 250 ms; absent numbers are stored as null.
    QTest::newRow("offset, absent") << QByteArray(R"("date": "2024-03-05T20:00:00.250+02:00")") << utc(18, 250)
                                    << Value() << Value();
  }
  void documentKeepsTheFileAndConvertsItsValues() {
    QFETCH(QByteArray, element);
    QFETCH(Value, date);
    QFETCH(Value, poids);
    QFETCH(Value, masseGrasse);
    World world;
    // The element already carries "utilisateur" and "importedFrom"; the import must replace their
    // values, and "extra" must come through untouched.
    world.select(
        {R"([{"extra": [1, "2024-03-05T10:00:00"], "type": "legs", )" + element +
         R"(, "muscleGroups": {"quads": true}, "utilisateur": "x", "importedFrom": "old", "totalDuration": 60}])"});
    QCOMPARE(world.run(), QString("Import finished. Processed: 1, Imported: 1."));
    const auto stored = world.stored();
    QCOMPARE(stored.size(), size_t(1));
    const ValueMap& data = stored.front().data;
    QStringList keys;
    for (const auto& [key, value] : data) keys << key;
    // When the element has "poids" and "masseGrasse", they keep their place after "date";
    // otherwise they are appended after the file's last key. "importedFrom" always moves to the
    // end, while "utilisateur" keeps its place.
    QStringList expected{"extra", "type", "date"};
    if (element.contains("poids"))
      expected << "poids"
               << "masseGrasse";
    expected << "muscleGroups"
             << "utilisateur"
             << "totalDuration";
    if (!element.contains("poids"))
      expected << "poids"
               << "masseGrasse";
    expected << "importedFrom";
    QCOMPARE(keys, expected);
    QCOMPARE(data.value("date"), date);
    QCOMPARE(data.value("poids"), poids);
    QCOMPARE(data.value("masseGrasse"), masseGrasse);
    // The account's address replaces the file's "x".
    QCOMPARE(data.value("utilisateur"), Value(kAdmin));
    QCOMPARE(data.value("totalDuration"), Value(60));
    QCOMPARE(data.value("extra"), Value(corvane::ValueList{1, "2024-03-05T10:00:00"}));  // no conversion
    QCOMPARE(data.value("importedFrom"), Value("json_import_tool_v1"));
  }

  // Batches of 500 writes, and a status that counts the objects read as the file goes.
  void writesInBatchesOf500() {
    World world;
    // Each seance's notes hold its index, so all 1001 documents differ.
    world.select({arrayOf(1001, [](int i) { return validSeance(QString::number(i)); })});
    QStringList statuses;
    // Records a status only when it differs from the last one recorded, so repeated signals add
    // nothing.
    QObject::connect(&world.state, &ImportSeancePageState::statusChanged, [&] {
      if (statuses.isEmpty() || statuses.back() != world.state.status()) statuses << world.state.status();
    });
    QCOMPARE(world.run(), QString("Import finished. Processed: 1001, Imported: 1001."));
    // The whole file is checked first, counted every 500 objects, before any writing starts;
    // writes are then reported per full batch.
    QCOMPARE(statuses, (QStringList{"Starting import...", "Processing file 1/1: a.json",
                                    "Processing file 1/1: a.json, 500 objects checked",
                                    "Processing file 1/1: a.json, 1000 objects checked",
                                    "Processing file 1/1: a.json, 500 of 1001 objects written",
                                    "Processing file 1/1: a.json, 1000 of 1001 objects written",
                                    "Import finished. Processed: 1001, Imported: 1001."}));
    // 500 + 500 + 1 makes three commits.
    QCOMPARE(world.state.commits(), 3);
    QCOMPARE(world.stored().size(), size_t(1001));
    world.select({arrayOf(501, [](int i) { return validSeance(QString::number(i)); })});
    QCOMPARE(world.run(), QString("Import finished. Processed: 501, Imported: 501."));
    // commits() counts the latest run only: 500 + 1 makes two.
    QCOMPARE(world.state.commits(), 2);
    QCOMPARE(world.stored().size(), size_t(1502));
    // The same files again write new documents.
    QCOMPARE(world.run(), QString("Import finished. Processed: 501, Imported: 501."));
    QCOMPARE(world.stored().size(), size_t(2003));
  }

  // 500 seances of 24 KB take more than one request to the cloud store may carry: the batch is cut before
  // it grows past 10 MiB, however few writes it holds.
  void cutsBatchesUnderTheRequestSize() {
    World world;
    // Each note is 24 KB of a single letter that changes from seance to seance.
    world.select({arrayOf(500, [](int i) { return validSeance(QString(24 * 1024, QChar('a' + i % 26))); })});
    QCOMPARE(world.run(), QString("Import finished. Processed: 500, Imported: 500."));
    // 500 seances in two commits, although 500 writes alone would fit in one batch.
    QCOMPARE(world.state.commits(), 2);
    QCOMPARE(world.stored().size(), size_t(500));
  }

  // The store refuses one batch (here: any write holding a marked seance). A full batch that fails costs
  // its own seances only; the counts say what was written; a failed final commit ends in the critical status.
  void refusedBatchCostsOnlyItsOwnSeances_data() {
    QTest::addColumn<int>("marked");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("commits");
    // Seance 700 falls in the second batch, seances 500 to 999; losing those 500 leaves 1251 - 500
    // = 751 written.
    QTest::newRow("second full batch")
        << 700
        << "Import finished. Processed: 1251, Imported: 751.\nErrors encountered:\n"
           "Error processing a seance in a.json: a batch of 500 seances could not be written, none of them was "
           "imported: *"
        << 751 << 2;
    // Seance 1100 falls in the last batch, which also holds b.json's seance, so its failure ends
    // the import with the critical status after the first 1000 were written.
    QTest::newRow("final batch") << 1100 << "A critical error occurred during import: *" << 1000 << 2;
  }
  void refusedBatchCostsOnlyItsOwnSeances() {
    QFETCH(int, marked);
    QFETCH(QString, status);
    QFETCH(int, written);
    QFETCH(int, commits);
    World world;
    // The trigger aborts any insert whose data contains the marker text, which makes the store
    // refuse the entire batch holding that seance.
    world.env.cloud().sql(
        "CREATE TRIGGER refuse_marked BEFORE INSERT ON documents "
        "WHEN instr(NEW.data, CAST('refused-by-store' AS BLOB)) > 0 "
        "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    // 1250 seances in a.json and 1 in b.json make the 1251 processed.
    world.select(
        {arrayOf(1250, [marked](int i) { return validSeance(i == marked ? "refused-by-store" : QString::number(i)); }),
         "[" + validSeance() + "]"});
    // The second file's seance joins the last batch.
    const QString report = world.run();
    QVERIFY2(report.startsWith(status.chopped(1)), qPrintable(report));
    // The report must not hold any "Previous errors" line and may have at most two line breaks.
    QVERIFY2(!report.contains("Previous errors") && report.count('\n') <= 2, qPrintable(report));
    QCOMPARE(int(world.stored().size()), written);
    QCOMPARE(world.state.commits(), commits);
  }
};

QTEST_GUILESS_MAIN(SeanceImportTest)
#include "tst_seance_import.moc"
