// Documents through the document store client and the plug-in, to the embedded backend's database or (run
// with CLOUD_DOCUMENTS=rest in the environment) to the REST client and the Firestore stand-in: one behaviour.
#include "cloud_fixture.h"
#include "service_form.h"

#include <corvane/date_time.h>
#include <embedded/damage_check.h>

#include <QTest>

using corvane::CollectionReference;
using corvane::DocumentStore;
using corvane::Query;
using corvane::SetOptions;
using corvane::Timestamp;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using namespace cloud_test;

// Registers ValueMap with Qt's meta-type system, which QTest::addColumn<ValueMap> and QFETCH in
// merge_data and badInputIsRefused_data need to carry maps as row data.
Q_DECLARE_METATYPE(corvane::ValueMap)

namespace {

// Read once, when the program starts: only the exact value "rest" selects the REST client, and an
// unset or any other value gives the embedded backend for every test in the run.
const Documents kDocuments =
    qEnvironmentVariable("CLOUD_DOCUMENTS") == QLatin1String("rest") ? Documents::Rest : Documents::Embedded;
// Timestamps in these tests count microseconds since the epoch, so one day is 86,400 s × 1,000,000
// and is added to a local midnight to reach the next one.
constexpr int64_t kDay = 86'400'000'000;  // microseconds

// Shorthand for the process-wide store; each test reaches it only after init has started a fresh
// fixture and signed a user up.
DocumentStore& store() { return DocumentStore::instance(); }

// Builds users/{uid}/seances, the collection nearly every test writes;
// usersReachOnlyTheirOwnDocuments shows that only the user with that uid may reach it.
CollectionReference seances(const QString& uid) { return store().collection("users").doc(uid).collection("seances"); }

// Keeps the snapshot's order, so comparing the result with a QStringList checks the query's
// ordering as well as which documents matched.
QStringList ids(const corvane::QuerySnapshot& snapshot) {
  QStringList out;
  for (const auto& doc : snapshot.docs) out << doc.id;
  return out;
}

// The embedded store keeps the order of a map's keys; the cloud service keeps none.
bool sameData(const ValueMap& a, const ValueMap& b) {
  // On the embedded backend plain equality is required, key order included; over REST the
  // comparison goes through the fixture's sameValue instead.
  return kDocuments == Documents::Embedded ? a == b : sameValue(a, b);
}

// Wraps the scalar 1 in depth maps, each under the key "n": nested(2) is {n: {n: 1}}, so
// nested(20) is accepted and nested(21) is refused.
Value nested(int depth) {
  Value v = 1;
  for (int i = 0; i < depth; ++i) v = ValueMap{{"n", v}};
  return v;
}

// A list of decimal numbers, each 8 bytes to the service and 9 encoded.
Value doubles(int count) {
  // Each value is i + 0.5, never a whole number, so none can travel as an integer: 131,072 × 8
  // bytes is exactly 1,048,576, while 120,000 × 8 is 960,000.
  ValueList list;
  for (int i = 0; i < count; ++i) list.push_back(i + 0.5);
  return list;
}

}  // namespace

// Each private slot runs between init and cleanup, so every test, and every data row, gets its own
// fixture, database and newly signed-up user.
class CloudDocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  // Starts the backend that kDocuments selects and signs up the one user whose uid every path
  // below is built from.
  void init() {
    _fixture = std::make_unique<CloudFixture>(kDocuments);
    _fixture->start();
    _uid = _fixture->signUp("ana@example.com").uid;
  }
  // Destroying the fixture here is what keeps one test's documents and session from reaching the
  // next.
  void cleanup() { _fixture.reset(); }

  void documentsKeepTheirValuesExactly() {
    const ValueMap data{{"z", 1},
                        {"a", 1.0},
                        {"date", Timestamp{1'700'000'000'123'456}},
                        {"text", "é"},
                        {"empty", ""},
                        {"none", nullptr},
                        {"list", ValueList{1, "two", ValueMap{{"b", true}, {"a", false}}}}};
    const auto doc = seances(_uid).doc("s1");
    // Checks that the document is missing before the write, so the later reads prove the set
    // created it.
    QVERIFY(!await(doc.get()).exists);
    await(doc.set(data));
    const auto snapshot = await(doc.get());
    QVERIFY(snapshot.exists);
    QCOMPARE(snapshot.id, QStringLiteral("s1"));
    QVERIFY(sameData(snapshot.data, data));  // integer and double apart, microseconds
    // The key "a" was written as 1.0 and must come back as a double, not folded into the integer
    // 1.
    QVERIFY(snapshot["a"].isDouble());
    // An empty string is a value that an equality filter can match: exactly the one document.
    QCOMPARE(await(seances(_uid).where("empty", Query::Op::Equal, "").get()).size(), size_t(1));

    // After a delete the read shows the document missing, and a second delete of the same missing
    // document must still succeed.
    await(doc.remove());
    QVERIFY(!await(doc.get()).exists);
    await(doc.remove());  // deleting a missing document is no error
  }

  // The file written by one run opens in the next, with its documents and the signed-in user.
  void documentsSurviveARestart() {
    await(seances(_uid).doc("s1").set(ValueMap{{"date", Timestamp{1'700'000'000'000'000}}, {"poids", "80"}}));
    // Starting again reopens the same home; currentUser proves the session came back along with
    // the file.
    _fixture->start();
    QVERIFY(corvane::AuthClient::instance().currentUser());
    const auto snapshot = await(seances(_uid).doc("s1").get());
    QVERIFY(snapshot.exists);
    QCOMPARE(snapshot["poids"].toString(), QStringLiteral("80"));
    // Finding the document through an orderBy on date shows its index rows were kept across the
    // restart too.
    QCOMPARE(await(seances(_uid).orderBy("date", true).limit(3).get()).size(), size_t(1));
  }

  void generatedIdentifiers() {
    // doc() with no identifier makes a new one each call, so two calls must differ and match 20
    // letters or digits.
    const QString a = seances(_uid).doc().id(), b = seances(_uid).doc().id();
    QCOMPARE(a.size(), 20);
    QVERIFY(a != b);
    QVERIFY(QRegularExpression("^[A-Za-z0-9]{20}$").match(a).hasMatch());
  }

  // Each row gives the stored document, the data written with merge, and what the merge must
  // leave.
  void merge_data() {
    QTest::addColumn<ValueMap>("stored");
    QTest::addColumn<ValueMap>("written");
    QTest::addColumn<ValueMap>("expected");
    QTest::newRow("stored keys stay, written ones replace in place")
        << ValueMap{{"a", 1}, {"b", 2}, {"c", 3}} << ValueMap{{"b", "x"}, {"d", 4}}
        << ValueMap{{"a", 1}, {"b", "x"}, {"c", 3}, {"d", 4}};
    QTest::newRow("nested maps merge key by key")
        << ValueMap{{"m", ValueMap{{"chest", true}, {"legs", true}}}}
        << ValueMap{{"m", ValueMap{{"legs", false}, {"back", true}}}}
        << ValueMap{{"m", ValueMap{{"chest", true}, {"legs", false}, {"back", true}}}};
    QTest::newRow("deeper maps merge too") << ValueMap{{"m", ValueMap{{"n", ValueMap{{"a", 1}, {"b", 2}}}}}}
                                           << ValueMap{{"m", ValueMap{{"n", ValueMap{{"b", 3}}}}}}
                                           << ValueMap{{"m", ValueMap{{"n", ValueMap{{"a", 1}, {"b", 3}}}}}};
    QTest::newRow("lists replace whole") << ValueMap{{"l", ValueList{1, 2, 3}}} << ValueMap{{"l", ValueList{4}}}
                                         << ValueMap{{"l", ValueList{4}}};
    QTest::newRow("a map replaces a scalar")
        << ValueMap{{"m", 5}} << ValueMap{{"m", ValueMap{{"a", 1}}}} << ValueMap{{"m", ValueMap{{"a", 1}}}};
    QTest::newRow("a scalar replaces a map")
        << ValueMap{{"m", ValueMap{{"a", 1}}}} << ValueMap{{"m", 5}} << ValueMap{{"m", 5}};
    QTest::newRow("an empty map replaces")
        << ValueMap{{"m", ValueMap{{"a", 1}}}} << ValueMap{{"m", ValueMap{}}} << ValueMap{{"m", ValueMap{}}};
    QTest::newRow("null is written") << ValueMap{{"a", 1}} << ValueMap{{"a", nullptr}} << ValueMap{{"a", nullptr}};
    // With an empty stored map, merge() writes nothing first, so the merged set meets no document
    // and creates it.
    QTest::newRow("a missing document is created") << ValueMap{} << ValueMap{{"a", 1}} << ValueMap{{"a", 1}};
  }
  void merge() {
    QFETCH(ValueMap, stored);
    QFETCH(ValueMap, written);
    QFETCH(ValueMap, expected);
    const auto doc = seances(_uid).doc("m");
    // Skips the first write when stored is empty, which lets the last row test a merge onto a
    // missing document.
    if (!stored.empty()) await(doc.set(stored));
    await(doc.set(written, SetOptions::merged()));
    QVERIFY(sameData(await(doc.get()).data, expected));
    // Without merge the data replaces the document whole.
    await(doc.set(written));
    QVERIFY(sameData(await(doc.get()).data, written));
  }

  // A replace keeps the document's encoding as the call brought it and moves its index rows with its
  // fields: changed, gone, of another kind, new.
  void aReplaceStoresItsEncodingAndMovesItsIndexRows() {
    const auto doc = seances(_uid).doc("r");
    // weight changes, sets turns from a list into a string, tag goes, extra is new, and name stays
    // the same with a non-ASCII value.
    await(doc.set({{"weight", 80}, {"sets", ValueList{ValueMap{{"reps", 10}}}}, {"tag", "a"}, {"name", "Développé"}}));
    const ValueMap replaced{
        {"weight", 90}, {"sets", "none"}, {"extra", ValueMap{{"k", ValueList{}}}}, {"name", "Développé"}};
    await(doc.set(replaced));
    const auto count = [&](const Query& query) { return await(query.get()).size(); };
    // The row for the old weight of 80 must be gone, not left beside the new one.
    QCOMPARE(count(seances(_uid).where("weight", Query::Op::Equal, 80)), size_t(0));
    QCOMPARE(count(seances(_uid).where("weight", Query::Op::Equal, 90)), size_t(1));
    // tag is no longer in the document, and an orderBy on it counts nothing, so its index row was
    // removed with the field.
    QCOMPARE(count(seances(_uid).orderBy("tag")), size_t(0));
    QCOMPARE(count(seances(_uid).where("sets", Query::Op::Equal, "none")), size_t(1));
    // The new map field extra gets an index row, so ordering by it finds the document.
    QCOMPARE(count(seances(_uid).orderBy("extra")), size_t(1));
    QCOMPARE(count(seances(_uid).where("name", Query::Op::Equal, "Développé")), size_t(1));
    // Only the embedded database can be read with SQL: the stored bytes must equal the CBOR
    // encoding of replaced exactly, key order included.
    if (kDocuments == Documents::Embedded)
      QCOMPARE(_fixture->sql("SELECT data FROM documents WHERE id = 'r'").toByteArray(), corvane::encodeCbor(replaced));
  }

  void rangeFiltersAtDayBoundaries() {
    // Local midnight at the start of 2024-03-10; the five documents sit one microsecond before it,
    // at it, at noon, one microsecond before the next midnight, and at that next midnight.
    const int64_t midnight = corvane::LocalDateTime::fromLocal(2024, 3, 10)->microsSinceEpoch();
    const std::pair<const char*, int64_t> docs[] = {{"before", midnight - 1},
                                                    {"at-start", midnight},
                                                    {"noon", midnight + kDay / 2},
                                                    {"last", midnight + kDay - 1},
                                                    {"at-end", midnight + kDay}};
    for (const auto& [id, micros] : docs) await(seances(_uid).doc(id).set({{"date", Timestamp{micros}}}));
    await(seances(_uid).doc("text-date").set({{"date", "2024-03-10"}}));  // another kind: never in a range
    await(seances(_uid).doc("no-date").set({{"notes", "x"}}));

    // The range is half-open, [midnight, midnight + kDay): before and at-end fall outside, and
    // text-date is a string and is never compared with timestamps.
    const Query day = seances(_uid)
                          .where("date", Query::Op::GreaterOrEqual, Timestamp{midnight})
                          .where("date", Query::Op::Less, Timestamp{midnight + kDay});
    QCOMPARE(ids(await(day.orderBy("date", true).get())), (QStringList{"last", "noon", "at-start"}));
    QCOMPARE(ids(await(day.orderBy("date").get())), (QStringList{"at-start", "noon", "last"}));
    // Greater than the day's last microsecond leaves out last itself, which is equal, so only
    // at-end qualifies.
    QCOMPARE(ids(await(seances(_uid).where("date", Query::Op::Greater, Timestamp{midnight + kDay - 1}).get())),
             (QStringList{"at-end"}));
    // With a range filter on date and no orderBy, results still come by date: before precedes
    // at-start even though its identifier sorts after.
    QCOMPARE(ids(await(seances(_uid).where("date", Query::Op::LessOrEqual, Timestamp{midnight}).get())),
             (QStringList{"before", "at-start"}));
    QCOMPARE(ids(await(seances(_uid).where("date", Query::Op::Equal, Timestamp{midnight}).get())),
             (QStringList{"at-start"}));
  }

  void pagesAndLimitsOverTwentyThreeDocuments() {
    const int64_t start = corvane::LocalDateTime::fromLocal(2024, 1, 1)->microsSinceEpoch();
    corvane::WriteBatch batch = store().batch();
    QStringList newestFirst;
    for (int i = 0; i < 23; ++i) {
      // Zero-padded identifiers s00 to s22, so identifier order is numeric order.
      const QString id = QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'));
      // s11 and s12 share a date: the identifier orders them, in the query's direction.
      batch.set(seances(_uid).doc(id), {{"date", Timestamp{start + (i == 12 ? 11 : i) * kDay}}, {"n", i}});
      // Prepending builds s22 down to s00, the order expected when dates descend.
      newestFirst.prepend(id);
    }
    // One commit of 23 writes, well under the 500-write cap tested below.
    await(batch.commit());

    for (bool descending : {true, false}) {
      QStringList expected = newestFirst;
      if (!descending) std::reverse(expected.begin(), expected.end());
      QStringList seen;
      std::optional<corvane::DocumentSnapshot> cursor;
      std::vector<int> sizes;
      for (;;) {
        // Each page is a fresh query; after the first, it starts after the last document of the
        // previous page.
        Query page = seances(_uid).orderBy("date", descending).limit(10);
        if (cursor) page = page.startAfterDocument(*cursor);
        const auto snapshot = await(page.get());
        sizes.push_back(int(snapshot.size()));
        // The loop stops only on an empty page, so 23 documents give the page sizes 10, 10, 3 and
        // then 0.
        if (snapshot.empty()) break;
        seen << ids(snapshot);
        cursor = snapshot.docs.back();
      }
      QCOMPARE(sizes, (std::vector<int>{10, 10, 3, 0}));
      QCOMPARE(seen, expected);
    }
    // A limit with no cursor gives the first page: the three newest identifiers, s22, s21 and s20.
    QCOMPARE(ids(await(seances(_uid).orderBy("date", true).limit(3).get())), newestFirst.mid(0, 3));
    QCOMPARE(await(seances(_uid).get()).size(), size_t(23));  // no ordering: identifier order, no limit
  }

  void queriesOnTwoFieldsAreRefused() {
    // An inequality on date with an ordering on poids touches two fields, and the query fails with
    // failed-precondition.
    const auto query = seances(_uid).where("date", Query::Op::GreaterOrEqual, Timestamp{0}).orderBy("poids");
    QCOMPARE(failureCode(query.get()), QStringLiteral("failed-precondition"));
  }

  void aBatchWhoseLastWriteFailsWritesNothing() {
    const auto kept = seances(_uid).doc("kept");
    await(kept.set({{"v", 1}}));
    corvane::WriteBatch batch = store().batch();
    for (int i = 0; i < 5; ++i) batch.set(seances(_uid).doc(QString::number(i)), {{"v", i}});
    batch.remove(kept);
    // The last write nests 21 levels, one over the limit, so the whole commit fails.
    batch.set(seances(_uid).doc("too-deep"), {{"v", nested(21)}});
    QCOMPARE(failureCode(batch.commit()), QStringLiteral("invalid-argument"));
    // Only kept is left: none of the five sets landed, and the remove of kept was undone along
    // with them.
    QCOMPARE(await(seances(_uid).get()).size(), size_t(1));
    QVERIFY(await(kept.get()).exists);
  }

  void batchesHoldAtMost500Writes() {
    corvane::WriteBatch batch = store().batch();
    // 501 writes, one over the cap: the commit is refused as a whole and the collection stays
    // empty.
    for (int i = 0; i < 501; ++i) batch.set(seances(_uid).doc(QString::number(i)), {{"v", i}});
    QCOMPARE(failureCode(batch.commit()), QStringLiteral("invalid-argument"));
    QVERIFY(await(seances(_uid).get()).empty());
  }

  void usersReachOnlyTheirOwnDocuments() {
    const auto anaDoc = seances(_uid).doc("s1");
    await(anaDoc.set({{"v", 1}}));
    // Once signed out, even the owner's own document is refused.
    await(corvane::AuthClient::instance().signOut());
    QCOMPARE(failureCode(anaDoc.get()), QStringLiteral("permission-denied"));

    const QString bob = _fixture->signUp("bob@example.com").uid;
    QCOMPARE(failureCode(anaDoc.get()), QStringLiteral("permission-denied"));
    QCOMPARE(failureCode(anaDoc.set({{"v", 2}})), QStringLiteral("permission-denied"));
    QCOMPARE(failureCode(anaDoc.remove()), QStringLiteral("permission-denied"));
    QCOMPARE(failureCode(seances(_uid).get()), QStringLiteral("permission-denied"));
    // Bob may not list the users collection or write under any other top-level collection.
    QCOMPARE(failureCode(store().collection("users").get()), QStringLiteral("permission-denied"));
    QCOMPARE(failureCode(store().collection("other").doc("x").set({{"v", 1}})), QStringLiteral("permission-denied"));
    await(store().collection("users").doc(bob).set({{"name", "Bob"}}));  // his own document
    // An empty code means the call succeeded: Bob's own workouts collection is readable.
    QCOMPARE(failureCode(seances(bob).get()), QString());
  }

  void badInputIsRefused_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<ValueMap>("data");
    const QString own = QStringLiteral("users/%1/seances/").arg("UID");
    // Three segments name a collection, not a document, so the set has no document to write.
    QTest::newRow("collection path") << "users/UID/seances" << ValueMap{{"v", 1}};
    QTest::newRow("empty segment") << "users/UID//x" << ValueMap{{"v", 1}};
    QTest::newRow("dot") << "users/UID/seances/." << ValueMap{{"v", 1}};
    QTest::newRow("dot dot") << "users/UID/seances/.." << ValueMap{{"v", 1}};
    QTest::newRow("empty field name") << "users/UID/seances/d" << ValueMap{{"", 1}};
    QTest::newRow("21 levels") << "users/UID/seances/d" << ValueMap{{"v", nested(21)}};
    QTest::newRow("over 1 MiB") << "users/UID/seances/d"
                                << ValueMap{{"v", QString(600 * 1024, 'x')}, {"w", QString(600 * 1024, 'y')}};
    QTest::newRow("reserved field name") << "users/UID/seances/d" << ValueMap{{"m", ValueMap{{"__x__", 1}}}};
    QTest::newRow("list in a list") << "users/UID/seances/d" << ValueMap{{"v", ValueList{ValueList{1}}}};
    // 131,072 doubles alone take the whole MiB as the service counts them.
    QTest::newRow("over 1 MiB in doubles") << "users/UID/seances/d" << ValueMap{{"v", doubles(131'072)}};
  }
  void badInputIsRefused() {
    QFETCH(QString, path);
    QFETCH(ValueMap, data);
    // The data rows are built before any user exists, so the placeholder UID takes the current
    // test's uid here.
    path.replace("UID", _uid);
    QCOMPARE(failureCode(store().doc(path).set(data)), QStringLiteral("invalid-argument"));
  }

  void twentyLevelsAndOneMebibyteAreAccepted() {
    await(seances(_uid).doc("deep").set({{"v", nested(20)}}));
    // 1,000,000 characters of x stays under 1,048,576 bytes, the limit the rows above cross.
    await(seances(_uid).doc("big").set({{"v", QString(1000 * 1000, 'x')}}));
    // Measured as the service measures it, 8 bytes a double, not by the 9 each takes encoded.
    await(seances(_uid).doc("doubles").set({{"v", doubles(120'000)}}));
    QCOMPARE(await(seances(_uid).get()).size(), size_t(3));
    QCOMPARE(await(seances(_uid).doc("doubles").get())["v"].toList().size(), size_t(120'000));
  }

  // A document whose stored bytes are damaged is replaced or deleted all the same, leaving no index row.
  void aDamagedDocumentIsReplacedOrDeleted() {
    if (kDocuments == Documents::Rest) QSKIP("the embedded backend's database");
    for (const char* id : {"replaced", "deleted"}) await(seances(_uid).doc(id).set({{"weight", 80}}));
    // The UPDATE has no WHERE, so the stored bytes of both documents are overwritten.
    _fixture->sql("UPDATE documents SET data = X'ff00'");
    await(seances(_uid).doc("replaced").set({{"weight", 90}}));
    await(seances(_uid).doc("deleted").remove());
    // Only replaced is left, with weight 90: the deleted document's row and the replaced one's old
    // row of 80 are both gone.
    const auto byWeight = await(seances(_uid).orderBy("weight").get());
    QCOMPARE(ids(byWeight), QStringList{"replaced"});
    QCOMPARE(byWeight.docs[0]["weight"].toInt(), 90);
    QCOMPARE(await(seances(_uid).where("weight", Query::Op::Equal, 80).get()).size(), size_t(0));
  }

  void aCorruptDatabaseIsKept() {
    if (kDocuments == Documents::Rest) QSKIP("the embedded backend's database");
    // Stops first so the file is closed; removing the -wal and -shm files leaves no SQLite journal
    // that could restore pages.
    _fixture->stop();
    QFile::remove(_fixture->databasePath() + "-wal");
    QFile::remove(_fixture->databasePath() + "-shm");
    QFile file(_fixture->databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 15 characters repeated 1000 times: 15,000 bytes that are not an SQLite file.
    const QByteArray garbage = QByteArray("not a database ").repeated(1000);
    file.write(garbage);
    file.close();

    _fixture->start();
    try {
      await(corvane::AuthClient::instance().signInWithEmailAndPassword("ana@example.com", "secret1"));
      QFAIL("signed in on a corrupt database");
    } catch (const corvane::PlatformException& e) {
      QCOMPARE(e.code(), QStringLiteral("unavailable"));
      // The message names the database path, so the user can be told which file is corrupt.
      QVERIFY(e.message().contains(_fixture->databasePath()));
    }
    // Document calls fail the same way, whatever path they name.
    QCOMPARE(failureCode(seances("x").doc("y").get()), QStringLiteral("unavailable"));
    _fixture->stop();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is byte for byte as written: the start neither repaired nor replaced it.
    QCOMPARE(file.readAll(), garbage);
  }

  // The check of the whole file never stands in a write's way: with the check held at its start, the
  // first writes after a start are answered, and the check still runs once let go.
  void writesDoNotWaitForTheDamageCheck() {
    if (kDocuments == Documents::Rest) QSKIP("the embedded backend's database");
    await(seances(_uid).doc("old").set({{"notes", "kept"}}));
    _fixture->stop();
    {
      // The Hold keeps the damage check at its start for as long as it lives, which is the length
      // of this block.
      const corvane::cloud::DamageCheck::Hold held;
      _fixture->start();
      await(corvane::AuthClient::instance().signInWithEmailAndPassword("ana@example.com", "secret1"));
      await(seances(_uid).doc("first").set({{"notes", "written"}}));
      await(seances(_uid).doc("second").set({{"notes", "written"}}));
      QCOMPARE(await(seances(_uid).doc("old").get())["notes"], Value("kept"));
    }
    // Three documents, old, first and second: the writes made during the hold are all kept.
    QCOMPARE(await(seances(_uid).get()).size(), size_t(3));
  }

  // Damage past the pages a start reads (here the file's last page, a workout's) is found beside the store,
  // which meanwhile answers calls; once found, the user is signed out saying which file it is, every call
  // fails naming it, and nothing more is written to the file.
  void aDamagedPageIsFoundAndReported() {
    if (kDocuments == Documents::Rest) QSKIP("the embedded backend's database");
    // 40 workouts, each with a 300-character note, fill the file to more than four pages, which
    // the check below requires.
    for (int i = 0; i < 40; ++i)
      await(seances(_uid).doc(QString::number(i)).set({{"notes", QString(300, QLatin1Char('a' + i % 26))}}));
    _fixture->stop();
    const QString path = _fixture->databasePath();
    // With no write-ahead log after the stop, editing the main file's bytes is all the next start
    // will see.
    QVERIFY(!QFile::exists(path + "-wal"));  // closed: everything is in the file
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    constexpr int kPageSize = 4096;  // SQLite's default
    QVERIFY(bytes.size() > 4 * kPageSize);
    // Fills the file's last page with one repeated byte, the page a start does not read.
    bytes.replace(bytes.size() - kPageSize, kPageSize, QByteArray(kPageSize, '\xA5'));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    _fixture->start();
    const corvane::AuthClient& auth = corvane::AuthClient::instance();
    // The check runs beside the store, so the test waits, up to 30 s, for it to sign the user out.
    QTRY_VERIFY_WITH_TIMEOUT(auth.signOutReason().has_value(), 30000);
    QCOMPARE(auth.signOutReason()->damagedFile(), path);
    QVERIFY(!auth.currentUser());
    try {
      await(seances(_uid).doc("new").set({{"notes", "written"}}));
      QFAIL("wrote to a damaged database");
    } catch (const corvane::PlatformException& e) {
      QCOMPARE(e.code(), QStringLiteral("unavailable"));
      QCOMPARE(e.damagedFile(), path);
    }
    // Reads fail as well, not only writes.
    QCOMPARE(failureCode(seances(_uid).doc("0").get()), QStringLiteral("unavailable"));
    _fixture->stop();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file still holds the damaged bytes as they were written, so nothing was written to it
    // after the damage was found.
    QCOMPARE(file.readAll(), bytes);
  }

 private:
  // Made anew by init and destroyed by cleanup around each test.
  std::unique_ptr<CloudFixture> _fixture;
  // Uid of the user init signed up, the owner of every seances path in the current test.
  QString _uid;
};

QTEST_MAIN(CloudDocumentsTest)
#include "tst_cloud_documents.moc"
