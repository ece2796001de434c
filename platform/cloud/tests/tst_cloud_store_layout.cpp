// The embedded store's file layouts: a file written by the previous layout (collections named by their path
// in every row) is moved to the current one when opened, and answers every read and query as a file the
// current layout wrote from the same documents; a file of a newer layout is refused and left as it is.
#include <call.h>
#include <embedded/database.h>
#include <embedded/document_service.h>
#include <embedded/index_key.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using corvane::Timestamp;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using corvane::cloud::Database;
using corvane::cloud::DocumentService;

namespace {

// The previous layout's tables, as its version made them.
const char* const kPreviousLayout[] = {
    "CREATE TABLE documents ("
    " collection TEXT NOT NULL, id TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY (collection, id))",
    "CREATE TABLE field_index ("
    " collection TEXT NOT NULL, id TEXT NOT NULL, field TEXT NOT NULL, rank INTEGER NOT NULL, key NOT NULL,"
    " PRIMARY KEY (collection, id, field)) WITHOUT ROWID",
    "CREATE INDEX field_order ON field_index (collection, field, rank, key, id)",
    "CREATE TABLE accounts ("
    " uid TEXT PRIMARY KEY, email TEXT UNIQUE, password_hash TEXT, google_id TEXT UNIQUE, display_name TEXT,"
    " disabled INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL)",
    "CREATE TABLE session ("
    " slot INTEGER PRIMARY KEY CHECK (slot = 1), uid TEXT NOT NULL, signed_in_at INTEGER NOT NULL)",
};

// One document as both layouts receive it: the collection path it lives in, its id within that
// collection, and its fields.
struct Document {
  QString collection, id;
  ValueMap data;
};

// Every kind of value, fields some documents lack, equal keys, and three collections.
std::vector<Document> documents() {
  std::vector<Document> docs;
  // One weight per loop pass, nine in all. Entries 0 and 8 are both 80, so two documents have
  // equal keys. Entry 2 is null, and the others cover a double, text, a boolean, a list, a map and
  // a negative double.
  const Value weights[] = {80, 80.5, Value(), "heavy", true, ValueList{1, 2}, ValueMap{{"kg", 3}}, -2.25, 80};
  for (int i = 0; i < 9; ++i) {
    // The date moves on one day per pass and wraps after four, since i % 4 gives offsets 0..3, so
    // s0, s4 and s8 share a date. The notes are a null QString when i % 3 == 0 (s0, s3, s6), "note
    // 1" for the other odd i and "note 0" for the other even i.
    ValueMap data{{"date", Timestamp{1'700'000'000'000'000 + (i % 4) * 86'400'000'000LL}},
                  {"weight", weights[i]},
                  {"notes", i % 3 == 0 ? QString() : QString("note %1").arg(i % 2)}};
    // Only odd i gets a done field: i = 1 and 5 get true (i % 4 == 1), i = 3 and 7 get false, and
    // even documents lack the field.
    if (i % 2) data.insert("done", i % 4 == 1);
    docs.push_back({"users/u1/seances", QString("s%1").arg(i), data});
  }
  // A collection under document s1, whose path starts with the path of users/u1/seances.
  docs.push_back({"users/u1/seances/s1/sets", "a", {{"weight", 60}}});
  docs.push_back({"users/u2/seances", "s0", {{"weight", 70}, {"date", Timestamp{5}}}});
  // A document with no fields, so the previous layout gives it no field_index rows.
  docs.push_back({"users/u2/seances", "empty", {}});
  return docs;
}

// Builds a file the way the previous version built one: one documents row per document holding its
// CBOR, and one field_index row per top-level field with the rank and key from indexKey. The inner
// scope ends db and q before removeDatabase, which Qt needs so that the connection is no longer in
// use when it is removed.
void writePreviousLayout(const QString& file, const std::vector<Document>& docs) {
  {
    // A named connection keeps clear of the default one, and removeDatabase drops it by the same
    // name.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "previous-layout");
    db.setDatabaseName(file);
    if (!db.open()) qFatal("cannot create the previous layout's file");
    QSqlQuery q(db);
    for (const char* statement : kPreviousLayout)
      if (!q.exec(QString::fromLatin1(statement))) qFatal("%s", qPrintable(q.lastError().text()));
    for (const Document& doc : docs) {
      q.prepare("INSERT INTO documents (collection, id, data) VALUES (?, ?, ?)");
      q.addBindValue(doc.collection);
      q.addBindValue(doc.id);
      q.addBindValue(corvane::encodeCbor(doc.data));
      if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
      // Only top-level fields get rows, and a map or list value is given to indexKey whole.
      for (const auto& [field, value] : doc.data) {
        const corvane::cloud::IndexKey key = corvane::cloud::indexKey(value);
        q.prepare("INSERT INTO field_index (collection, id, field, rank, key) VALUES (?, ?, ?, ?, ?)");
        // The key is a variant. A null text key is bound as empty text, because the key column is
        // NOT NULL and the insert would fail on a NULL.
        const QVariant keyValue = std::visit(
            [](const auto& k) -> QVariant {
              if constexpr (std::is_same_v<std::decay_t<decltype(k)>, QString>)
                return k.isNull() ? QStringLiteral("") : k;  // Qt SQL binds a null text as NULL
              else
                return QVariant::fromValue(k);
            },
            key.key);
        // The values are bound in the INSERT's column order: collection, id, field, rank, key.
        for (const QVariant& v :
             {QVariant(doc.collection), QVariant(doc.id), QVariant(field), QVariant(key.rank), keyValue})
          q.addBindValue(v);
        if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
      }
    }
  }
  QSqlDatabase::removeDatabase("previous-layout");
}

// Sums up a file's layout as its table names in sorted order followed by its user_version, so two
// files compare equal only when both agree. The statements are finished once both results have
// been read.
QString layoutOf(Database& db) {
  QStringList tables;
  QSqlQuery& q = db.exec("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
  while (q.next()) tables << q.value(0).toString();
  QSqlQuery& version = db.exec("PRAGMA user_version");
  version.next();
  tables << "version " + version.value(0).toString();
  db.finishStatements();
  return tables.join(' ');
}

// A startAfter argument made of the id and data of the document to start after.
ValueMap cursor(const QString& id, const ValueMap& data) { return {{"id", id}, {"data", data}}; }

// Queries on every field and direction, with filters, cursors and limits.
std::vector<ValueMap> queries() {
  std::vector<ValueMap> all;
  for (const char* path : {"users/u1/seances", "users/u2/seances", "users/u1/seances/s1/sets", "users/u3/none"})
    all.push_back({{"path", path}});
  // Its date, notes and done match s5's: one day on, "note 1" and true. Its weight is 80, whereas
  // s5's is the list {1, 2}.
  const ValueMap middle{{"date", Timestamp{1'700'000'000'000'000 + 86'400'000'000LL}},
                        {"weight", 80},
                        {"notes", "note 1"},
                        {"done", true}};
  // Each of the 4 fields in 2 directions gives 2 queries, so 16 queries. With the 4 plain paths
  // and the 8 filters, that makes 28 queries in all.
  for (const char* field : {"date", "weight", "notes", "done"}) {
    for (bool descending : {false, true}) {
      all.push_back({{"path", "users/u1/seances"}, {"orderBy", field}, {"descending", descending}});
      all.push_back({{"path", "users/u1/seances"},
                     {"orderBy", field},
                     {"descending", descending},
                     {"startAfter", cursor("s5", middle)},
                     {"limit", 3}});
    }
  }
  // A query on users/u1/seances with one filter.
  const auto filter = [](const char* field, const char* op, Value value) {
    return ValueMap{{"path", "users/u1/seances"},
                    {"filters", ValueList{ValueMap{{"field", field}, {"op", op}, {"value", std::move(value)}}}}};
  };
  all.push_back(filter("weight", "==", 80));
  all.push_back(filter("weight", ">", 0));
  all.push_back(filter("weight", "<=", 80.5));
  // Empty text is what writePreviousLayout binds in place of a null text key.
  all.push_back(filter("notes", "==", ""));
  all.push_back(filter("notes", ">=", "note 1"));
  all.push_back(filter("done", "==", false));
  all.push_back(filter("date", "<", Timestamp{1'700'000'000'000'000 + 86'400'000'000LL}));
  // Equality with null, which s2's weight holds.
  all.push_back(filter("weight", "==", Value()));
  return all;
}

// Every document read one by one and every query's answer, as one value to compare.
Value answers(DocumentService& store, const std::vector<Document>& docs) {
  ValueList out;
  for (const Document& doc : docs) out.push_back(store.get({{"path", doc.collection + '/' + doc.id}}));
  for (const ValueMap& query : queries()) out.push_back(store.query(query));
  return out;
}

// The rule check given to DocumentService. It returns for any path without refusing it.
void allowEverything(const QString&) {}

}  // namespace

class CloudStoreLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void aFileOfThePreviousLayoutAnswersAsTheCurrentOne() {
    QTemporaryDir dir;
    const std::vector<Document> docs = documents();
    const QString previous = dir.filePath("previous.sqlite");
    writePreviousLayout(previous, docs);

    // Each document is written whole, since merge is false, so this file holds exactly the
    // documents of the previous-layout file.
    Database current(dir.filePath("current.sqlite"));
    DocumentService written(current, allowEverything);
    for (const Document& doc : docs)
      written.set({{"path", doc.collection + '/' + doc.id}, {"data", doc.data}, {"merge", false}});

    const QString currentLayout = layoutOf(current);
    const Value expected = answers(written, docs);
    {
      // Opening the previous-layout file moves it. An empty failure() means the move went through.
      Database moved(previous);
      QVERIFY2(moved.failure().isEmpty(), qPrintable(moved.failure()));
      QCOMPARE(layoutOf(moved), currentLayout);
      DocumentService store(moved, allowEverything);
      QCOMPARE(answers(store, docs), expected);

      // The moved index rows are the ones later writes replace and delete.
      for (DocumentService* s : {&store, &written}) {
        s->set({{"path", "users/u1/seances/s2"}, {"data", ValueMap{{"weight", 1}, {"done", false}}}, {"merge", true}});
        s->set({{"path", "users/u1/seances/s4"}, {"data", ValueMap{{"notes", "z"}}}, {"merge", false}});
        s->remove({{"path", "users/u1/seances/s6"}});
        s->set({{"path", "users/u3/new/a"}, {"data", ValueMap{{"weight", 2}}}, {"merge", false}});
      }
      // The inner scope closes the moved file before it is opened again below.
      QCOMPARE(answers(store, docs), answers(written, docs));
    }
    // Opened again, it is already of the current layout, and its check finds it sound.
    Database reopened(previous);
    QVERIFY2(reopened.failure().isEmpty(), qPrintable(reopened.failure()));
    DocumentService store(reopened, allowEverything);
    QCOMPARE(answers(store, docs), answers(written, docs));
  }

  // The file is made directly with a user_version of 99, and its bytes are compared before and
  // after Database opens it.
  void aFileOfANewerLayoutIsRefusedAndKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath("newer.sqlite");
    {
      // The scope closes the connection before removeDatabase and before the bytes are read, so
      // the snapshot is the finished file.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer-layout");
      db.setDatabaseName(path);
      QVERIFY(db.open());
      QSqlQuery q(db);
      QVERIFY(q.exec("CREATE TABLE documents (whatever BLOB)"));
      QVERIFY(q.exec("PRAGMA user_version = 99"));
    }
    QSqlDatabase::removeDatabase("newer-layout");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
      Database db(path);
      // The failure message names both the file and the layout number read from it.
      QVERIFY(db.failure().contains(path));
      QVERIFY(db.failure().contains("layout 99"));
      // A DocumentService can still be built on a Database that failed to open. Its calls throw
      // CallFailure with the code unavailable.
      DocumentService store(db, allowEverything);
      try {
        store.get({{"path", "users/u1/seances/s1"}});
        QFAIL("read a file of a newer layout");
      } catch (const corvane::cloud::CallFailure& failure) {
        QCOMPARE(failure.error().code, QStringLiteral("unavailable"));
      }
    }
    // By this point db has gone out of scope, so the file is read only after Database has let go
    // of it.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
  }
};

QTEST_GUILESS_MAIN(CloudStoreLayoutTest)
#include "tst_cloud_store_layout.moc"
