// The REST document client's requests, field by field, and how it reads the service's answers and errors,
// against the Firestore stand-in (which may answer with bodies of the test's own).
#include "firestore_stand_in.h"
#include "rest/firestore_client.h"
#include "rest/firestore_value.h"
#include "service_form.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>

#include <qcorosignal.h>

#include <cmath>
#include <limits>

using corvane::Timestamp;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using corvane::cloud::CallError;
using corvane::cloud::CallFailure;
using corvane::cloud::CallOutcome;
using corvane::cloud::rest::FirestoreClient;
using namespace cloud_test;

// Lets Value be a QTest data column, so it can be used with addColumn and QFETCH.
Q_DECLARE_METATYPE(corvane::Value)

namespace {

// Document names are this root followed by the document path, as in kRoot + "users/u1/seances/s1".
const QString kRoot = FirestoreStandIn::kDocumentsRoot;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// JSON text with "$ROOT/" standing for the database's documents root.
QByteArray rooted(QByteArray text) { return text.replace("$ROOT/", FirestoreStandIn::kDocumentsRoot); }
// Parses JSON text after replacing "$ROOT/" with the documents root.
Value json(const QByteArray& text) { return corvane::fromJson(rooted(text)); }

// A batchGet answer holding one found document: its name is the root plus path, its fields are the
// given JSON, and its times are fixed.
QByteArray found(const char* path, const QByteArray& fields) {
  return rooted(QByteArray(R"([{"found": {"name": "$ROOT/)") + path + R"(", "fields": )") + fields +
         R"(, "createTime": "2024-01-01T00:00:00.000001Z", "updateTime": "2024-01-01T00:00:00.000001Z"},)"
         R"( "readTime": "2024-01-01T00:00:01Z"}])";
}

// What a slow token waits for.
class Gate : public QObject {
  Q_OBJECT

 signals:
  // Emitted by the test to release a token request held while _slowToken is set.
  void opened();
};

}  // namespace

class FirestoreClientTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function and data row. The server and client are rebuilt so that no
  // documents, queued answers or requests carry over, and the server accepts token-1 as user u1.
  void init() {
    _server = std::make_unique<FirestoreStandIn>();
    _server->tokens = {{"token-1", "u1"}};
    _token = "token-1";
    _refreshes = _tokenRequests = 0;
    _slowToken = false;
    _tokenFailure.reset();
    // The client is made after the token state is reset, because its token function reads these
    // members.
    _client = makeClient(_server->root());
  }
  // The client goes first, so nothing of it outlives the server it talks to.
  void cleanup() {
    _client.reset();
    _server.reset();
  }

  // Each row holds a value and the JSON the client must send for it among a document's fields.
  void valuesAreWrittenInTheServiceForm_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<Value>("form");
    QTest::newRow("null") << Value() << json(R"({"nullValue": null})");
    QTest::newRow("boolean") << Value(true) << json(R"({"booleanValue": true})");
    // 9007199254740993 is 2^53 + 1, which no double holds exactly, so integers travel as decimal
    // text.
    QTest::newRow("integer beyond a double's precision")
        << Value(int64_t{9'007'199'254'740'993}) << json(R"({"integerValue": "9007199254740993"})");
    QTest::newRow("negative integer") << Value(-42) << json(R"({"integerValue": "-42"})");
    // 1.0 stays a doubleValue. The type check on read-back shows it does not come back as the
    // integer 1.
    QTest::newRow("whole double") << Value(1.0) << json(R"({"doubleValue": 1.0})");
    QTest::newRow("double") << Value(0.1) << json(R"({"doubleValue": 0.1})");
    // NaN and the infinities are not JSON numbers, so they travel as text.
    QTest::newRow("NaN") << Value(kNaN) << json(R"({"doubleValue": "NaN"})");
    QTest::newRow("infinity") << Value(kInfinity) << json(R"({"doubleValue": "Infinity"})");
    QTest::newRow("minus infinity") << Value(-kInfinity) << json(R"({"doubleValue": "-Infinity"})");
    QTest::newRow("text") << Value("é\"x") << json("{\"stringValue\": \"é\\\"x\"}");
    QTest::newRow("empty text") << Value("") << json(R"({"stringValue": ""})");
    // A Timestamp counts microseconds since 1970: 1'700'000'000'123'456 is 1700000000 s plus
    // 0.123456 s, which is 2023-11-14T22:13:20.123456Z.
    QTest::newRow("timestamp to the microsecond")
        << Value(Timestamp{1'700'000'000'123'456}) << json(R"({"timestampValue": "2023-11-14T22:13:20.123456Z"})");
    // One microsecond before 1970 is written with a positive fraction, .999999, of the previous
    // second.
    QTest::newRow("timestamp before 1970")
        << Value(Timestamp{-1}) << json(R"({"timestampValue": "1969-12-31T23:59:59.999999Z"})");
    QTest::newRow("empty array") << Value(ValueList{}) << json(R"({"arrayValue": {"values": []}})");
    QTest::newRow("array") << Value(ValueList{1, "a"})
                           << json(R"({"arrayValue": {"values": [{"integerValue": "1"}, {"stringValue": "a"}]}})");
    QTest::newRow("empty map") << Value(ValueMap{}) << json(R"({"mapValue": {"fields": {}}})");
    // The expected JSON keeps the map's fields in the order written, z before a.
    QTest::newRow("map in its order") << Value(ValueMap{{"z", 1.5}, {"a", ValueMap{{"b", false}}}})
                                      << json(R"({"mapValue": {"fields": {"z": {"doubleValue": 1.5},
                   "a": {"mapValue": {"fields": {"b": {"booleanValue": false}}}}}}})");
  }
  // Written by a set, then read back through a get of what the service keeps.
  void valuesAreWrittenInTheServiceForm() {
    QFETCH(Value, value);
    QFETCH(Value, form);
    // The written form is checked in the raw commit body, and the value is then read back from
    // what the server kept.
    succeed("set", ValueMap{{"path", "users/u1/seances/s1"}, {"data", ValueMap{{"v", value}}}});
    QVERIFY(_server->requests.back().body["writes"].toList()[0]["update"]["fields"]["v"] == form);
    const Value got = succeed("get", ValueMap{{"path", "users/u1/seances/s1"}});
    QVERIFY(sameValue(got["data"]["v"], value));
    QCOMPARE(got["data"]["v"].type(), value.type());
  }

  // What the stand-in answers is the service's text, not the client's: a whole double without a point,
  // nine fraction digits, integers as texts, the fields of a map not in the order written.
  void answersAreInTheServiceForm() {
    // Stored directly in the server, without going through the client.
    _server->documents["users/u1/seances/s1"] =
        ValueMap{{"a", 1.0}, {"b", Timestamp{1700000000123456}}, {"c", 5}, {"d", ValueMap{}}, {"e", ValueList{}}};
    // Posted by the test itself, so the raw answer can be inspected before any client parsing.
    const Answer answer = post(":batchGet", rooted(R"({"documents": ["$ROOT/users/u1/seances/s1"]})"));
    QCOMPARE(answer.status, 200);
    // The fields come back in reverse order. The whole double 1 has no point, the timestamp has
    // nine fraction digits, and the empty array and map carry no values or fields member.
    QCOMPARE(toJson(answer.body.toList()[0]["found"]["fields"]),
             QByteArray(R"({"e":{"arrayValue":{}},"d":{"mapValue":{}},"c":{"integerValue":"5"},)"
                        R"("b":{"timestampValue":"2023-11-14T22:13:20.123456000Z"},"a":{"doubleValue":1}})"));
    QVERIFY(answer.body.toList()[0]["readTime"].toString().endsWith("000Z"));
  }

  // A body the service would refuse is refused by the stand-in with the service's error, as a client fault
  // would be, and changes nothing.
  void theStandInRefusesWhatTheServiceRefuses_data() {
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("reason");
    // Each row holds the fields JSON of a commit and text that the server's error message must
    // contain.
    QTest::newRow("unknown field") << QByteArray(R"({"v": {"integerValue": "1", "unit": "kg"}})")
                                   << R"(has no field named "unit")";
    QTest::newRow("unknown kind") << QByteArray(R"({"v": {"decimalValue": "1.5"}})")
                                  << R"(has no field named "decimalValue")";
    QTest::newRow("text as a number") << QByteArray(R"({"v": {"stringValue": 80}})") << "stringValue";
    QTest::newRow("NaN as a bare word") << QByteArray(R"({"v": {"doubleValue": NaN}})") << "Unexpected token NaN";
    QTest::newRow("boolean as a text") << QByteArray(R"({"v": {"booleanValue": "true"}})") << "booleanValue";
    QTest::newRow("integer with a fraction") << QByteArray(R"({"v": {"integerValue": "1.5"}})") << "integerValue";
    QTest::newRow("timestamp in another form")
        << QByteArray(R"({"v": {"timestampValue": "2024-01-01 12:00"}})") << "timestampValue";
    QTest::newRow("two kinds") << QByteArray(R"({"v": {"stringValue": "a", "integerValue": "1"}})")
                               << "multiple \"value_type\"";
    QTest::newRow("no kind") << QByteArray(R"({"v": {}})") << "one of its kinds";
    QTest::newRow("array in an array") << QByteArray(R"({"v": {"arrayValue": {"values": [{"arrayValue": {}}]}}})")
                                       << "cannot hold an array";
    QTest::newRow("reserved name") << QByteArray(R"({"__v__": {"nullValue": null}})") << "reserved";
    QTest::newRow("reserved name in a map")
        << QByteArray(R"({"m": {"mapValue": {"fields": {"__id__": {"nullValue": null}}}}})") << "reserved";
    QTest::newRow("empty name") << QByteArray(R"({"": {"nullValue": null}})") << "must not be empty";
    // 751 copies of the two-byte é make a 1502-byte name, over the 1500-byte limit though only 751
    // characters long.
    QTest::newRow("name over 1,500 bytes")
        << "{\"" + QByteArray(751, 'x').replace('x', "\xc3\xa9") + "\": {\"nullValue\": null}}"
        << "1500 bytes";
    // Field m opens 21 nested mapValue levels, and each repeat is closed by its own "}}}", so the
    // nesting is one level past 20.
    QTest::newRow("21 levels of maps") << QByteArray(R"({"m": )") +
                                              QByteArray(R"({"mapValue": {"fields": {"m": )").repeated(21) +
                                              R"({"nullValue": null})" + QByteArray("}}}").repeated(21) + "}"
                                       << "deeper than 20";
    // 1 MiB of text plus its wrapping puts the document over the size limit.
    QTest::newRow("a document over 1 MiB") << "{\"t\": {\"stringValue\": \"" + QByteArray(1024 * 1024, 'x') + "\"}}"
                                           << "exceeds the maximum";
  }
  void theStandInRefusesWhatTheServiceRefuses() {
    QFETCH(QByteArray, fields);
    QFETCH(QString, reason);
    // Stored before the commit, so the last check can show the refused commit left it as it was.
    _server->documents["users/u1/seances/s1"] = ValueMap{{"v", 0}};
    const Answer answer =
        post(":commit",
             rooted(R"({"writes": [{"update": {"name": "$ROOT/users/u1/seances/s1", "fields": )") + fields + "}}]}");
    const Value& error = answer.body["error"];
    QCOMPARE(answer.status, 400);
    QCOMPARE(error["status"].toString(), QStringLiteral("INVALID_ARGUMENT"));
    QVERIFY2(error["message"].toString().contains(reason), qPrintable(error["message"].toString()));
    QVERIFY(_server->documents["users/u1/seances/s1"] == (ValueMap{{"v", 0}}));
  }

  // The limits of one request: 500 writes, 10 MiB; an unknown member of the request itself.
  void theStandInRefusesRequestsOverTheLimits() {
    // 500 deletes in one commit are accepted, and 501 are refused.
    const QByteArray write = rooted(R"({"delete": "$ROOT/users/u1/seances/s1"})");
    QByteArray writes = write;
    for (int i = 1; i < 500; ++i) writes += ',' + write;
    QCOMPARE(post(":commit", "{\"writes\": [" + writes + "]}").status, 200);
    QCOMPARE(post(":commit", "{\"writes\": [" + writes + ',' + write + "]}").status, 400);
    // One update of about 1,000,000 bytes. Eleven of them come to about 11,000,000 bytes, over 10
    // MiB (10,485,760), while ten stay under it.
    const QByteArray large =
        rooted("{\"update\": {\"name\": \"$ROOT/users/u1/seances/s1\", \"fields\": {\"t\": {\"stringValue\": \"") +
        QByteArray(1000000, 'x') + "\"}}}}";
    QByteArray elevenMillion = large;  // ten of them pass (aBatchIsOneCommit)
    for (int i = 1; i < 11; ++i) elevenMillion += ',' + large;
    QCOMPARE(post(":commit", "{\"writes\": [" + elevenMillion + "]}").status, 400);
    // Each of these requests carries a member in a form the request refuses: a number as the
    // transaction, true as the mask, text as the limit.
    QCOMPARE(post(":commit", "{\"writes\": [], \"transaction\": 1}").status, 400);
    QCOMPARE(post(":batchGet", rooted(R"({"documents": ["$ROOT/users/u1/seances/s1"], "mask": true})")).status, 400);
    QCOMPARE(
        post("/users/u1:runQuery", R"({"structuredQuery": {"from": [{"collectionId": "s"}], "limit": "ten"}})").status,
        400);
  }

  void valuesAreReadInEveryFormTheServiceSends_data() {
    QTest::addColumn<QByteArray>("form");
    QTest::addColumn<Value>("value");
    // Each row holds a form the service may send for a field and the value the client must read
    // from it.
    QTest::newRow("whole double without a point") << QByteArray(R"({"doubleValue": 2})") << Value(2.0);
    QTest::newRow("integer as a number") << QByteArray(R"({"integerValue": 7})") << Value(7);
    // The 123456789 nanoseconds are cut, not rounded, to 123456 microseconds.
    QTest::newRow("nanoseconds are cut to microseconds")
        << QByteArray(R"({"timestampValue": "2023-11-14T22:13:20.123456789Z"})")
        << Value(Timestamp{1'700'000'000'123'456});
    QTest::newRow("whole seconds") << QByteArray(R"({"timestampValue": "2023-11-14T22:13:20Z"})")
                                   << Value(Timestamp{1'700'000'000'000'000});
    // 23:13:20.5 at +01:00 is 22:13:20.5Z, which is 1'700'000'000'500'000 microseconds.
    QTest::newRow("an offset") << QByteArray(R"({"timestampValue": "2023-11-14T23:13:20.5+01:00"})")
                               << Value(Timestamp{1'700'000'000'500'000});
    QTest::newRow("array without values") << QByteArray(R"({"arrayValue": {}})") << Value(ValueList{});
    QTest::newRow("map without fields") << QByteArray(R"({"mapValue": {}})") << Value(ValueMap{});
    QTest::newRow("null as its enumeration") << QByteArray(R"({"nullValue": "NULL_VALUE"})") << Value();
    // Bytes and references are read as their text, as sent.
    QTest::newRow("bytes as their base64") << QByteArray(R"({"bytesValue": "AAE="})") << Value("AAE=");
    QTest::newRow("reference as its name")
        << QByteArray(R"({"referenceValue": "projects/p/databases/(default)/documents/a/b"})")
        << Value("projects/p/databases/(default)/documents/a/b");
    QTest::newRow("geographic point") << QByteArray(R"({"geoPointValue": {"latitude": 48.85, "longitude": 2}})")
                                      << Value(ValueMap{{"latitude", 48.85}, {"longitude", 2.0}});
    // A missing latitude is read as 0.0.
    QTest::newRow("geographic point at zero") << QByteArray(R"({"geoPointValue": {"longitude": -0.5}})")
                                              << Value(ValueMap{{"latitude", 0.0}, {"longitude", -0.5}});
  }
  void valuesAreReadInEveryFormTheServiceSends() {
    QFETCH(QByteArray, form);
    QFETCH(Value, value);
    // A queued answer is sent in place of what the server would answer itself.
    _server->answers.push_back({200, found("users/u1/seances/s1", "{\"v\": " + form + "}")});
    const Value got = succeed("get", ValueMap{{"path", "users/u1/seances/s1"}});
    QVERIFY(got["data"]["v"] == value);
  }

  void malformedValuesAreRefused_data() {
    QTest::addColumn<QByteArray>("form");
    QTest::newRow("unknown kind") << QByteArray(R"({"futureValue": {}})");
    QTest::newRow("bytes not as text") << QByteArray(R"({"bytesValue": 1})");
    QTest::newRow("bad coordinate") << QByteArray(R"({"geoPointValue": {"latitude": "north"}})");
    QTest::newRow("bad timestamp") << QByteArray(R"({"timestampValue": "yesterday"})");
    QTest::newRow("bad integer") << QByteArray(R"({"integerValue": "12x"})");
  }
  // Every malformed form turns the call into a failure with the code internal.
  void malformedValuesAreRefused() {
    QFETCH(QByteArray, form);
    _server->answers.push_back({200, found("users/u1/seances/s1", "{\"v\": " + form + "}")});
    QCOMPARE(fail("get", ValueMap{{"path", "users/u1/seances/s1"}}).code, QStringLiteral("internal"));
  }

  // The server holds no documents, so the first get finds nothing. It must still be one batchGet
  // carrying the user's bearer token, answered with exists false and empty data.
  void aGetAsksForOneDocumentWithTheUsersToken() {
    const Value missing = succeed("get", ValueMap{{"path", "users/u1/seances/s1"}});
    QCOMPARE(_server->requests.size(), size_t(1));
    const FirestoreRequest& request = _server->requests.back();
    QCOMPARE(request.path, QStringLiteral(":batchGet"));
    QCOMPARE(request.authorization, QByteArray("Bearer token-1"));
    QVERIFY(request.body == (ValueMap{{"documents", ValueList{kRoot + "users/u1/seances/s1"}}}));
    QVERIFY(missing ==
            (ValueMap{{"id", "s1"}, {"path", "users/u1/seances/s1"}, {"exists", false}, {"data", ValueMap{}}}));

    // The document's presence comes only from the queued answer, since nothing is stored.
    _server->answers.push_back({200, found("users/u1/seances/s1", R"({"poids": {"stringValue": "80"}})")});
    const Value present = succeed("get", ValueMap{{"path", "users/u1/seances/s1"}});
    QVERIFY(present ==
            (ValueMap{
                {"id", "s1"}, {"path", "users/u1/seances/s1"}, {"exists", true}, {"data", ValueMap{{"poids", "80"}}}}));
  }

  // A set is a commit of one write; with merge the data's leaves are its update mask.
  void writesAndTheirUpdateMasks() {
    // Nested maps, an empty map, an empty list, and names that need backquotes in a field path.
    const ValueMap data{{"a", 1},
                        {"m", ValueMap{{"x", 1}, {"y z", ValueMap{}}, {"n", ValueMap{{"deep", true}}}}},
                        {"`b.c\\", 2},
                        {"_ok9", ValueList{}}};
    // Without merge the whole data is the fields, and no updateMask is sent.
    succeed("set", ValueMap{{"path", "users/u1/seances/s1"}, {"data", data}, {"merge", false}});
    const Value whole = _server->requests.back().body;
    QCOMPARE(_server->requests.back().path, QStringLiteral(":commit"));
    QCOMPARE(whole["writes"].toList().size(), size_t(1));
    const Value& write = whole["writes"].toList()[0];
    QCOMPARE(write["update"]["name"].toString(), kRoot + "users/u1/seances/s1");
    QVERIFY(write["update"]["fields"] == corvane::cloud::rest::toFirestoreFields(data));
    QVERIFY(!write.toMap().contains("updateMask"));

    succeed("set", ValueMap{{"path", "users/u1/seances/s1"}, {"data", data}, {"merge", true}});
    QVERIFY(_server->requests.back().body["writes"].toList()[0]["updateMask"] ==
            json(R"({"fieldPaths": ["a", "m.x", "m.`y z`", "m.n.deep", "`\\`b.c\\\\`", "_ok9"]})"));

    // A delete is a commit of one delete write, and it empties the server's documents.
    succeed("delete", ValueMap{{"path", "users/u1/seances/s1"}});
    QVERIFY(_server->requests.back().body == json(R"({"writes": [{"delete": "$ROOT/users/u1/seances/s1"}]})"));
    QVERIFY(_server->documents.empty());
  }

  void queryShapes_data() {
    QTest::addColumn<Value>("args");
    QTest::addColumn<Value>("structuredQuery");
    // The service form of march10, used for both filter values and the cursor.
    const Value ts = json(R"({"timestampValue": "2024-03-10T00:00:00.000000Z"})");
    // 1'710'028'800 seconds after 1970 is 2024-03-10T00:00:00Z, matching ts.
    const Timestamp march10{1'710'028'800'000'000};
    const QByteArray cursorName = R"("$ROOT/users/u1/seances/s9")";
    // Without orderBy or filters, the query has only its from clause.
    QTest::newRow("everything, in name order")
        << Value(ValueMap{{"path", "users/u1/seances"}}) << json(R"({"from": [{"collectionId": "seances"}]})");
    // The orderBy is followed by __name__ in the same direction, as a tie-break.
    QTest::newRow("newest first, limited")
        << Value(ValueMap{{"path", "users/u1/seances"}, {"orderBy", "date"}, {"descending", true}, {"limit", 10}})
        << json(R"({"from": [{"collectionId": "seances"}],
                    "orderBy": [{"field": {"fieldPath": "date"}, "direction": "DESCENDING"},
                                {"field": {"fieldPath": "__name__"}, "direction": "DESCENDING"}],
                    "limit": 10})");
    // Two filters are joined by an AND compositeFilter, and the range adds an orderBy on the
    // filtered field, then __name__, both ascending.
    QTest::newRow("a day's range orders on its field")
        << Value(ValueMap{{"path", "users/u1/seances"},
                          {"filters", ValueList{ValueMap{{"field", "date"}, {"op", ">="}, {"value", march10}},
                                                ValueMap{{"field", "date"}, {"op", "<"}, {"value", march10}}}}})
        << json(QByteArray(R"({"from": [{"collectionId": "seances"}],
                    "where": {"compositeFilter": {"op": "AND", "filters": [
                      {"fieldFilter": {"field": {"fieldPath": "date"}, "op": "GREATER_THAN_OR_EQUAL", "value": )") +
                toJson(ts) + R"(}},
                      {"fieldFilter": {"field": {"fieldPath": "date"}, "op": "LESS_THAN", "value": )" +
                toJson(ts) +
                R"(}}]}},
                    "orderBy": [{"field": {"fieldPath": "date"}, "direction": "ASCENDING"},
                                {"field": {"fieldPath": "__name__"}, "direction": "ASCENDING"}]})");
    // A field name with a space is backquoted everywhere it appears, including in the added
    // orderBy.
    QTest::newRow("equality, and a field name that needs quotes")
        << Value(ValueMap{{"path", "users/u1/seances"},
                          {"filters", ValueList{ValueMap{{"field", "poids total"}, {"op", "=="}, {"value", "80"}},
                                                ValueMap{{"field", "poids total"}, {"op", "<="}, {"value", 2.5}}}}})
        << json(R"({"from": [{"collectionId": "seances"}],
                    "where": {"compositeFilter": {"op": "AND", "filters": [
                      {"fieldFilter": {"field": {"fieldPath": "`poids total`"}, "op": "EQUAL",
                                       "value": {"stringValue": "80"}}},
                      {"fieldFilter": {"field": {"fieldPath": "`poids total`"}, "op": "LESS_THAN_OR_EQUAL",
                                       "value": {"doubleValue": 2.5}}}]}},
                    "orderBy": [{"field": {"fieldPath": "`poids total`"}, "direction": "ASCENDING"},
                                {"field": {"fieldPath": "__name__"}, "direction": "ASCENDING"}]})");
    // Equality with NaN or null becomes a unary filter, and no orderBy is added.
    QTest::newRow("equal to NaN") << Value(ValueMap{{"path", "users/u1/seances"},
                                                    {"filters", ValueList{ValueMap{
                                                                    {"field", "a"}, {"op", "=="}, {"value", kNaN}}}}})
                                  << json(R"({"from": [{"collectionId": "seances"}],
                    "where": {"unaryFilter": {"op": "IS_NAN", "field": {"fieldPath": "a"}}}})");
    QTest::newRow("equal to null")
        << Value(ValueMap{{"path", "users/u1/seances"},
                          {"filters", ValueList{ValueMap{{"field", "a"}, {"op", "=="}, {"value", nullptr}}}}})
        << json(R"({"from": [{"collectionId": "seances"}],
                    "where": {"unaryFilter": {"op": "IS_NULL", "field": {"fieldPath": "a"}}}})");
    // The cursor's values are the data's ordered field followed by a reference to the document.
    // before false means the query starts after it, and the data's other field n is left out.
    QTest::newRow("after a document, in the ordering")
        << Value(ValueMap{{"path", "users/u1/seances"},
                          {"orderBy", "date"},
                          {"descending", true},
                          {"limit", 10},
                          {"startAfter", ValueMap{{"id", "s9"}, {"data", ValueMap{{"n", 1}, {"date", march10}}}}}})
        << json(QByteArray(R"({"from": [{"collectionId": "seances"}],
                    "orderBy": [{"field": {"fieldPath": "date"}, "direction": "DESCENDING"},
                                {"field": {"fieldPath": "__name__"}, "direction": "DESCENDING"}],
                    "startAt": {"values": [)") +
                toJson(ts) + R"(, {"referenceValue": )" + cursorName + R"(}], "before": false},
                    "limit": 10})");
    // With no orderBy, the cursor orders by __name__ ascending and holds only the document's
    // reference.
    QTest::newRow("after a document, in name order")
        << Value(ValueMap{{"path", "users/u1/seances"}, {"startAfter", ValueMap{{"id", "s9"}, {"data", ValueMap{}}}}})
        << json(QByteArray(R"({"from": [{"collectionId": "seances"}],
                    "orderBy": [{"field": {"fieldPath": "__name__"}, "direction": "ASCENDING"}],
                    "startAt": {"values": [{"referenceValue": )") +
                cursorName + R"(}], "before": false}})");
  }
  void queryShapes() {
    QFETCH(Value, args);
    QFETCH(Value, structuredQuery);
    // The server holds no documents, so each query answers with empty docs. Only the request is
    // checked, compared as JSON text so member order counts.
    QVERIFY(succeed("query", args) == (ValueMap{{"docs", ValueList{}}}));
    const FirestoreRequest& request = _server->requests.back();
    // The query runs on the collection's parent document users/u1.
    QCOMPARE(request.path, QStringLiteral("/users/u1:runQuery"));
    QCOMPARE(QString::fromUtf8(toJson(request.body["structuredQuery"])), QString::fromUtf8(toJson(structuredQuery)));
  }

  // The user id holds a space, a question mark and a hash, all of which have a meaning in a URL.
  void queryAnswersAndTheirParents() {
    _server->tokens["token-1"] = "a b?#";
    _server->answers.push_back({200, rooted(R"([{"document": {"name": "$ROOT/users/a b?#/x/d1",)"
                                            R"( "fields": {"n": {"integerValue": "1"}}},)"
                                            R"( "readTime": "2024-01-01T00:00:00Z"},)"
                                            R"( {"document": {"name": "$ROOT/users/a b?#/x/d2"},)"
                                            R"( "readTime": "2024-01-01T00:00:00Z"}])")});
    const Value docs = succeed("query", ValueMap{{"path", "users/a b?#/x"}})["docs"];
    QCOMPARE(_server->requests.back().path, QStringLiteral("/users/a b?#:runQuery"));  // encoded, not a query
    QVERIFY(
        docs ==
        (ValueList{ValueMap{{"id", "d1"}, {"path", "users/a b?#/x/d1"}, {"exists", true}, {"data", ValueMap{{"n", 1}}}},
                   ValueMap{{"id", "d2"}, {"path", "users/a b?#/x/d2"}, {"exists", true}, {"data", ValueMap{}}}}));

    // A top-level collection's parent is the database's documents.
    QCOMPARE(fail("query", ValueMap{{"path", "users"}}).code, QStringLiteral("permission-denied"));
    // The server denies this query for the test's user, and the request goes to :runQuery on the
    // documents root, with no parent segment.
    QCOMPARE(_server->requests.back().path, QStringLiteral(":runQuery"));
  }

  // The three writes go out as one commit request, and only the merge write carries an updateMask.
  void aBatchIsOneCommit() {
    _server->documents["users/u1/seances/old"] = ValueMap{{"v", 0}};
    const ValueList writes{
        ValueMap{{"kind", "set"}, {"path", "users/u1/seances/a"}, {"data", ValueMap{{"v", 1}}}},
        ValueMap{{"kind", "set"}, {"path", "users/u1/seances/old"}, {"data", ValueMap{{"w", 2}}}, {"merge", true}},
        ValueMap{{"kind", "delete"}, {"path", "users/u1/seances/gone"}}};
    succeed("commitBatch", ValueMap{{"writes", writes}});
    QCOMPARE(_server->requests.size(), size_t(1));
    QVERIFY(
        _server->requests.back().body ==
        json(R"({"writes": [{"update": {"name": "$ROOT/users/u1/seances/a", "fields": {"v": {"integerValue": "1"}}}},
                      {"update": {"name": "$ROOT/users/u1/seances/old", "fields": {"w": {"integerValue": "2"}}},
                       "updateMask": {"fieldPaths": ["w"]}},
                      {"delete": "$ROOT/users/u1/seances/gone"}]})"));
    // The merge kept v and added w.
    QVERIFY(_server->documents["users/u1/seances/old"] == (ValueMap{{"v", 0}, {"w", 2}}));

    // Refused by the service: nothing is written, the service's reason reaches the caller.
    _server->answers.push_back(
        {400, R"({"error": {"code": 400, "message": "Document too large.", "status": "INVALID_ARGUMENT"}})"});
    // A queued 400 answer is mapped to the lower-case code and the service's own message.
    const CallError refused = fail("commitBatch", ValueMap{{"writes", writes}});
    QCOMPARE(refused.code, QStringLiteral("invalid-argument"));
    QCOMPARE(refused.message, QStringLiteral("Document too large."));
    // Over 500 writes, or a write the store would refuse, never leaves the client.
    const size_t sent = _server->requests.size();
    // 501 writes are refused before sending. users/u1/x has an even number of segments, so it
    // names a collection rather than a document.
    QCOMPARE(fail("commitBatch", ValueMap{{"writes", ValueList(501, writes[0])}}).code,
             QStringLiteral("invalid-argument"));
    QCOMPARE(fail("commitBatch", ValueMap{{"writes", ValueList{writes[0], ValueMap{{"kind", "set"},
                                                                                   {"path", "users/u1/x"},
                                                                                   {"data", ValueMap{{"v", 1}}}}}}})
                 .code,
             QStringLiteral("invalid-argument"));
    // Nor does a document the service would refuse, or a request larger than the service takes.
    const auto setOf = [](const ValueMap& data) {
      return Value(ValueMap{{"kind", "set"}, {"path", "users/u1/seances/b"}, {"data", data}});
    };
    // A reserved name, a list inside a list, and an empty name inside a map, as in the server's
    // own refusals.
    for (const ValueMap& refusedData :
         {ValueMap{{"__x__", 1}}, ValueMap{{"l", ValueList{ValueList{}}}}, ValueMap{{"m", ValueMap{{"", 1}}}}})
      QCOMPARE(fail("commitBatch", ValueMap{{"writes", ValueList{writes[0], setOf(refusedData)}}}).code,
               QStringLiteral("invalid-argument"));
    // About 1,000,000 characters each: eleven go over the request limit, and ten pass below.
    const ValueMap large{{"t", QString(1000 * 1000, 'x')}};
    QCOMPARE(fail("commitBatch", ValueMap{{"writes", ValueList(11, setOf(large))}}).code,
             QStringLiteral("invalid-argument"));
    // None of the refused batches reached the server.
    QCOMPARE(_server->requests.size(), sent);
    succeed("commitBatch", ValueMap{{"writes", ValueList(10, setOf(large))}});
  }

  void errorsCarryTheServiceStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // The lambda builds the service's error body. .arg(message, status) fills %2 and %3 in one
    // pass.
    auto error = [](int code, const char* status, const char* message) {
      return QStringLiteral(R"({"error": {"code": %1, "message": "%2", "status": "%3"}})")
          .arg(code)
          .arg(QLatin1String(message), QLatin1String(status))
          .toUtf8();
    };
    QTest::newRow("permission denied") << 403 << error(403, "PERMISSION_DENIED", "Missing or insufficient permissions.")
                                       << "permission-denied"
                                       << "Missing or insufficient permissions.";
    QTest::newRow("not found") << 404 << error(404, "NOT_FOUND", "The database (default) does not exist.")
                               << "not-found"
                               << "The database (default) does not exist.";
    QTest::newRow("already exists") << 409 << error(409, "ALREADY_EXISTS", "Document already exists.")
                                    << "already-exists"
                                    << "Document already exists.";
    QTest::newRow("invalid argument") << 400 << error(400, "INVALID_ARGUMENT", "Invalid field path.")
                                      << "invalid-argument"
                                      << "Invalid field path.";
    QTest::newRow("failed precondition") << 400 << error(400, "FAILED_PRECONDITION", "The query requires an index.")
                                         << "failed-precondition"
                                         << "The query requires an index.";
    QTest::newRow("unavailable") << 503 << error(503, "UNAVAILABLE", "The service is currently unavailable.")
                                 << "unavailable"
                                 << "The service is currently unavailable.";
    QTest::newRow("resource exhausted") << 429 << error(429, "RESOURCE_EXHAUSTED", "Quota exceeded.")
                                        << "resource-exhausted"
                                        << "Quota exceeded.";
    // The error is wrapped in a JSON array, the way streamed query answers come.
    QTest::newRow("streamed error") << 403 << "[" + error(403, "PERMISSION_DENIED", "No.") + "]"
                                    << "permission-denied"
                                    << "No.";
    // A 200 status with an error inside the stream is still a failure, and its code comes from
    // ABORTED, not from the HTTP status.
    QTest::newRow("error in a streamed answer") << 200 << "[" + error(409, "ABORTED", "Too much contention.") + "]"
                                                << "aborted"
                                                << "Too much contention.";
    // When the body holds no error of the service's, the code follows the HTTP status (502 gives
    // unknown, 500 gives internal), and the message names the status.
    QTest::newRow("no body of the service's") << 502 << QByteArray("<html>Bad Gateway</html>") << "unknown"
                                              << "The cloud document store refused the call (HTTP status 502).";
    QTest::newRow("a status without a body") << 500 << QByteArray() << "internal"
                                             << "The cloud document store refused the call (HTTP status 500).";
  }
  void errorsCarryTheServiceStatus() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(QString, message);
    _server->answers.push_back({status, body});
    const CallError error = fail("query", ValueMap{{"path", "users/u1/seances"}});
    QCOMPARE(error.code, code);
    QCOMPARE(error.message, message);
  }

  // The server now accepts only token-2, so token-1 is refused. The client then asks for a
  // refreshed token, which the token function makes token-2 (++_refreshes + 1 = 2), and retries
  // once.
  void anExpiredTokenIsRefreshedOnce() {
    _server->tokens = {{"token-2", "u1"}};
    succeed("get", ValueMap{{"path", "users/u1/seances/s1"}});
    QCOMPARE(_refreshes, 1);
    QCOMPARE(_server->requests.size(), size_t(2));
    QCOMPARE(_server->requests[0].authorization, QByteArray("Bearer token-1"));
    QCOMPARE(_server->requests[1].authorization, QByteArray("Bearer token-2"));

    // A token the service refuses even fresh: one retry, then the refusal.
    _server->tokens.clear();
    // No token is accepted now. The refreshed token-3 is refused too, and no second refresh
    // follows, so these two failures add two requests, four in all.
    QCOMPARE(fail("get", ValueMap{{"path", "users/u1/seances/s1"}}).code, QStringLiteral("unauthenticated"));
    QCOMPARE(_refreshes, 2);
    QCOMPARE(_server->requests.size(), size_t(4));
  }

  void tokenFailuresAndSignedOutCalls() {
    // With an empty token the request goes out without an Authorization header, and the server
    // denies it.
    _token.clear();
    QCOMPARE(fail("get", ValueMap{{"path", "users/u1/seances/s1"}}).code, QStringLiteral("permission-denied"));
    QVERIFY(_server->requests.back().authorization.isEmpty());

    // The failure thrown by the token function reaches the caller with its code, and no request is
    // sent, so the count stays at the one from above.
    _tokenFailure = CallFailure("user-token-expired", "The session has ended. Sign in again.");
    const CallError error = fail("get", ValueMap{{"path", "users/u1/seances/s1"}});
    QCOMPARE(error.code, QStringLiteral("user-token-expired"));
    QCOMPARE(_server->requests.size(), size_t(1));
  }

  void noAnswerIsUnavailable_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");
    // refused: nothing listens on the port. Otherwise the server is given a queued answer with
    // status 0, for which nothing comes back.
    QTest::newRow("nobody listens") << true << "cannot be reached";
    QTest::newRow("nothing comes back") << false << "did not answer in time";
  }
  // Within the call's deadline (the silent server takes all of it; a short one here).
  void noAnswerIsUnavailable() {
    QFETCH(bool, refused);
    QFETCH(QString, message);
    if (refused) {
      // Listening on port 0 takes a free port, and closing it leaves nothing listening there.
      QTcpServer closed;
      QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
      const QUrl root(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
      closed.close();
      _client = makeClient(root);
    } else {
      _server->answers.push_back({0, {}});
      // The call's deadline is shortened to 2 seconds, so the silent server's wait ends quickly.
      _client->setCallTimeout(std::chrono::seconds(2));
    }
    const CallError error = fail("get", ValueMap{{"path", "users/u1/seances/s1"}});
    QCOMPARE(error.code, QStringLiteral("unavailable"));
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
  }

  void repliesComeLaterAndNotAfterTheClientIsGone() {
    bool replied = false;
    // A collection path is refused, yet the reply still arrives only after call returns.
    _client->call("get", ValueMap{{"path", "users/u1/seances"}}, [&](CallOutcome) { replied = true; });
    QVERIFY(!replied);  // not inside the call, even when refused at once
    QTRY_VERIFY(replied);

    // Gone while the call waits for its token: no reply, no request.
    replied = false;
    // The token function now waits on _tokenGate before answering.
    _slowToken = true;
    _client->call("get", ValueMap{{"path", "users/u1/seances/s1"}}, [&](CallOutcome) { replied = true; });
    // By this point the call has asked for its token and is waiting on the gate.
    QTRY_COMPARE(_tokenRequests, 1);
    // The client is destroyed while its token is pending, and only then is the gate opened. The
    // 200 ms wait gives any late reply or request time to show.
    _client.reset();
    emit _tokenGate.opened();
    QTest::qWait(200);
    QVERIFY(!replied);
    QVERIFY(_server->requests.empty());
  }

  void badArgumentsAreRefused_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<Value>("args");
    // get and set need a document path, with an even number of segments, while query needs a
    // collection path.
    QTest::newRow("collection path") << "get" << Value(ValueMap{{"path", "users/u1/seances"}});
    QTest::newRow("dot dot") << "set" << Value(ValueMap{{"path", "users/u1/seances/.."}, {"data", ValueMap{}}});
    QTest::newRow("no data") << "set" << Value(ValueMap{{"path", "users/u1/seances/s1"}});
    QTest::newRow("document path") << "query" << Value(ValueMap{{"path", "users/u1"}});
    QTest::newRow("unknown operator") << "query"
                                      << Value(ValueMap{{"path", "users/u1/s"},
                                                        {"filters", ValueList{ValueMap{
                                                                        {"field", "a"}, {"op", "!="}, {"value", 1}}}}});
    QTest::newRow("a list to compare")
        << "query"
        << Value(ValueMap{{"path", "users/u1/s"},
                          {"filters", ValueList{ValueMap{{"field", "a"}, {"op", "=="}, {"value", ValueList{}}}}}});
    // The ordered field date is missing from the cursor's data.
    QTest::newRow("cursor without the ordered field")
        << "query"
        << Value(ValueMap{{"path", "users/u1/s"},
                          {"orderBy", "date"},
                          {"startAfter", ValueMap{{"id", "x"}, {"data", ValueMap{}}}}});
    QTest::newRow("negative limit") << "query" << Value(ValueMap{{"path", "users/u1/s"}, {"limit", -1}});
  }
  void badArgumentsAreRefused() {
    QFETCH(QString, method);
    QFETCH(Value, args);
    QCOMPARE(fail(method, args).code, QStringLiteral("invalid-argument"));
    // Each bad argument is refused before any request reaches the server.
    QVERIFY(_server->requests.empty());
  }

 private:
  // The token function is a coroutine taking the refresh flag. It counts its calls, may wait on
  // the gate, may throw _tokenFailure, and on refresh makes token-N with N = refreshes + 1, so the
  // first refresh gives token-2.
  std::unique_ptr<FirestoreClient> makeClient(const QUrl& root) {
    return std::make_unique<FirestoreClient>(root, FirestoreStandIn::kProject, _network,
                                             [this](bool refresh) -> QCoro::Task<QString> {
                                               ++_tokenRequests;
                                               if (_slowToken) co_await qCoro(&_tokenGate, &Gate::opened);
                                               if (_tokenFailure) throw *_tokenFailure;
                                               if (refresh) _token = QStringLiteral("token-%1").arg(++_refreshes + 1);
                                               co_return QString(_token);  // QCoro moves from an lvalue
                                             });
  }

  // A request of the test's own, straight to the stand-in.
  struct Answer {
    int status;
    Value body;
  };
  // Posts raw JSON to v1/ plus the root without its final slash plus the resource: ":commit" gives
  // ".../documents:commit", and "/users/u1:runQuery" gives a query under users/u1. It waits up to
  // 60 s.
  Answer post(const QString& resource, const QByteArray& body) {
    QNetworkRequest request(_server->root().resolved(QUrl("v1/" + kRoot.chopped(1) + resource)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", "Bearer token-1");
    std::unique_ptr<QNetworkReply> reply(_network.post(request, body));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 60000)) qFatal("no answer to %s", qPrintable(resource));
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), corvane::fromJson(reply->readAll())};
  }

  // The wait is long: a 10 MB commit goes through the request checker and the sanitized JSON reader, which
  // takes tens of seconds on a busy two-core machine.
  CallOutcome call(const QString& method, const Value& args) {
    // Runs the event loop until the client's callback fills the outcome, and stops the test after
    // 120 s.
    std::optional<CallOutcome> outcome;
    _client->call(method, args, [&](CallOutcome o) { outcome = std::move(o); });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 120'000)) qFatal("no reply to %s", qPrintable(method));
    return *outcome;
  }
  // The test stops with the error's code and message if the call fails.
  Value succeed(const QString& method, const Value& args) {
    CallOutcome outcome = call(method, args);
    if (auto* e = std::get_if<CallError>(&outcome))
      qFatal("%s failed: %s %s", qPrintable(method), qPrintable(e->code), qPrintable(e->message));
    return std::get<Value>(outcome);
  }
  // The test stops if the call succeeds.
  CallError fail(const QString& method, const Value& args) {
    CallOutcome outcome = call(method, args);
    if (!std::holds_alternative<CallError>(outcome)) qFatal("%s succeeded", qPrintable(method));
    return std::get<CallError>(outcome);
  }

  // Shared by the client and post(). Members are destroyed in reverse order, so the network
  // manager is built before and outlives the server and client.
  QNetworkAccessManager _network;
  std::unique_ptr<FirestoreStandIn> _server;
  std::unique_ptr<FirestoreClient> _client;
  QString _token;
  int _refreshes = 0;
  int _tokenRequests = 0;
  bool _slowToken = false;  // then the token comes when _tokenGate opens
  Gate _tokenGate;
  // When set, the token function throws it instead of returning a token.
  std::optional<CallFailure> _tokenFailure;
};

QTEST_GUILESS_MAIN(FirestoreClientTest)
#include "tst_firestore_client.moc"
