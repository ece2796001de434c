/*
 * Tests Value and ValueMap: typed accessors and their TypeError text, insertion order and the
 * hashed lookup of large maps, copy-on-write, JSON text matching nlohmann's dump, CBOR matching
 * QCborValue's encoding and reading other encoders' forms, reading a map's entries in place from
 * canonical CBOR, and the cloud document meter. Most tests share sampleDocument, which mixes ints,
 * doubles, a null, text, lists and nested empty containers. The CBOR tests hold both directions:
 * encodeCbor output must equal QCborValue's bytes, while canonicalCborEntries refuses any bytes
 * that do not re-encode to themselves.
 */
#include <corvane/document_limits.h>
#include <corvane/value.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

using namespace corvane;

// Lets Value and ValueMap be QTest data columns.
Q_DECLARE_METATYPE(corvane::Value)
Q_DECLARE_METATYPE(corvane::ValueMap)

namespace corvane {
// Failure messages show the values.
char* toString(const Value& value) { return QTest::toString(value.toDisplayString()); }
}  // namespace corvane

namespace {

// Keys are out of alphabetical order, so any test that checks key order catches sorting; 1 and
// 80.0 check that int and double stay apart.
Value sampleDocument() {
  return ValueMap{{"zeta", 1},
                  {"alpha", 80.0},
                  {"name", "Développé couché"},
                  {"sets", ValueList{ValueMap{{"weight", 62.5}, {"rpe", nullptr}}, ValueMap{{"weight", 70.0}}}},
                  {"done", true},
                  {"nested", ValueMap{{"b", ValueList{}}, {"a", ValueMap{}}}}};
}

// Throws TypeError unless the value is a map.
QStringList keysOf(const Value& map) {
  QStringList keys;
  for (const auto& entry : map.toMap()) keys << entry.first;
  return keys;
}

}  // namespace

class TestValue : public QObject {
  Q_OBJECT

 private slots:
  // ---- accessors ----

  void strictAccessorNamesBothTypes_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<QString>("message");
    // Messages follow the form "expected X, found Y", with the type names from typeName.
    QTest::newRow("int as double") << Value(3) << "double"
                                   << "expected double, found int";
    QTest::newRow("double as int") << Value(3.0) << "int"
                                   << "expected int, found double";
    QTest::newRow("text as bool") << Value("yes") << "bool"
                                  << "expected bool, found string";
    QTest::newRow("null as string") << Value() << "string"
                                    << "expected string, found null";
    QTest::newRow("map as list") << Value(ValueMap{}) << "list"
                                 << "expected list, found map";
    QTest::newRow("int as timestamp") << Value(5) << "timestamp"
                                      << "expected timestamp, found int";
    QTest::newRow("list as map") << Value(ValueList{}) << "map"
                                 << "expected map, found list";
  }
  void strictAccessorNamesBothTypes() {
    QFETCH(Value, value);
    QFETCH(QString, accessor);
    QFETCH(QString, message);
    // Maps each type name in the data to a call of its strict accessor; at throws if a row names
    // an accessor not listed.
    const std::map<QString, std::function<void(const Value&)>> accessors{
        {"bool", [](const Value& v) { v.toBool(); }},
        {"int", [](const Value& v) { v.toInt(); }},
        {"double", [](const Value& v) { v.toDouble(); }},
        {"string", [](const Value& v) { v.toString(); }},
        {"timestamp", [](const Value& v) { v.toTimestamp(); }},
        {"list", [](const Value& v) { v.toList(); }},
        {"map", [](const Value& v) { v.toMap(); }},
    };
    try {
      accessors.at(accessor)(value);
      // Reached only when the accessor did not throw.
      QFAIL("no TypeError");
    } catch (const TypeError& e) {
      QCOMPARE(e.message(), message);
      // what() must carry the same text, as UTF-8.
      QCOMPARE(QString::fromUtf8(e.what()), message);
    }
  }

  void numberAcceptsIntAndDouble() {
    QCOMPARE(Value(4).toNumber(), 4.0);
    QCOMPARE(Value(4.5).toNumber(), 4.5);
    // Text holding a number is not read as one.
    QVERIFY_THROWS_EXCEPTION(TypeError, Value("4").toNumber());
  }

  void integerKindsConvertWithoutAmbiguity() {
    QCOMPARE(Value(qint64{1} << 40).toInt(), int64_t{1} << 40);
    QCOMPARE(Value(int64_t{-7}).toInt(), -7);
    // A long converts to Int rather than being ambiguous between constructors.
    QCOMPARE(Value(7L).type(), Value::Type::Int);
  }

  void intAndDoubleAreDifferentValues() {
    // Int and double never compare equal, not even inside a list.
    QVERIFY(Value(1) != Value(1.0));
    QVERIFY(Value(ValueList{1}) != Value(ValueList{1.0}));
    QCOMPARE(Value(ValueMap{{"a", 1}}), Value(ValueMap{{"a", 1}}));
    // Maps are equal only with the same keys in the same order.
    QVERIFY(Value(ValueMap{{"a", 1}, {"b", 2}}) != Value(ValueMap{{"b", 2}, {"a", 1}}));
  }

  // ---- maps ----

  void mapKeepsInsertionOrderAndReplacesInPlace() {
    ValueMap map{{"c", 1}, {"a", 2}};
    map.insert("b", 3);
    // Replacing keeps the key's first position.
    map.insert("c", 10);  // stays first
    map["d"];             // appends a null
    QCOMPARE(keysOf(map), (QStringList{"c", "a", "b", "d"}));
    QCOMPARE(map.value("c"), Value(10));
    QVERIFY(map.value("d").isNull());
    QVERIFY(map.value("missing").isNull());
    QVERIFY(map.remove("a"));
    QVERIFY(!map.remove("a"));
    QCOMPARE(keysOf(map), (QStringList{"c", "b", "d"}));
    QCOMPARE(Value(map)["b"], Value(3));
    // Indexing a non-map gives null instead of throwing.
    QVERIFY(Value(5)["b"].isNull());
  }

  // A map of many keys finds each of them through its hash: after replacing, removing (which moves the later
  // keys down) and shrinking below the size where the hash starts, as a map searched in order does.
  void largeMapFindsEveryKeyAfterEachChange_data() {
    QTest::addColumn<int>("keys");
    // Rows on either side of the size where the index starts, as their names say, plus one large
    // enough that a linear search would be slow.
    QTest::newRow("below the hash") << 10;
    QTest::newRow("at the hash") << 16;
    QTest::newRow("many") << 100'000;
  }
  void largeMapFindsEveryKeyAfterEachChange() {
    QFETCH(int, keys);
    ValueMap map;
    for (int i = 0; i < keys; ++i) map.insert(QString::number(i), i);
    map.insert("0", -1);  // replaced in place
    // Removing the middle key moves every later key down one place.
    QVERIFY(map.remove(QString::number(keys / 2)));
    map["new"] = 7;
    ValueMap copy = map;  // a copy shares the hash until it changes
    copy.remove("1");
    // keys - 1 after the removal plus "new" gives keys again; the copy is one smaller.
    QCOMPARE(map.size(), size_t(keys));
    QCOMPARE(copy.size(), size_t(keys - 1));
    QCOMPARE(map.value("0"), Value(-1));
    QVERIFY(!map.contains(QString::number(keys / 2)));
    QCOMPARE(map.value("new"), Value(7));
    QCOMPARE(map.value("1"), Value(1));
    QVERIFY(!copy.contains("1"));
    // Checks every remaining key, skipping the removed one.
    for (int i = 2; i < keys; ++i)
      if (i != keys / 2 && map.value(QString::number(i)) != Value(i)) QFAIL(qPrintable(QString::number(i)));
    QCOMPARE(map.entries().back().first, QString("new"));
    while (map.size() > 3) map.remove(map.entries().back().first);
    QCOMPARE(keysOf(map), (QStringList{"0", "1", "2"}));
    QCOMPARE(map.value("2"), Value(2));
    QVERIFY(!map.contains("new"));
  }

  // ---- copy-on-write ----

  void changingACopyLeavesTheOriginal() {
    const Value original = sampleDocument();
    // The copy shares the document's containers; each non-const toMap and toList below detaches
    // one level before the change.
    Value copy = original;
    copy.toMap().insert("zeta", 2);
    copy.toMap()["sets"].toList().front().toMap().insert("weight", 65.0);
    QCOMPARE(original["zeta"], Value(1));
    QCOMPARE(original["sets"].toList().front()["weight"], Value(62.5));
    QCOMPARE(copy["sets"].toList().front()["weight"], Value(65.0));
    // The set left alone still compares equal to the original's.
    QCOMPARE(copy["sets"].toList().back(), original["sets"].toList().back());
  }

  // ---- JSON ----

  void jsonKeepsKeyOrderAndNumberKinds() {
    const Value document = sampleDocument();
    const QByteArray json = toJson(document);
    // Compact text keeps insertion order and writes 80.0 with a fraction, so it reads back as a
    // double.
    QCOMPARE(json, QByteArray(R"({"zeta":1,"alpha":80.0,"name":"Développé couché","sets":[{"weight":62.5,"rpe":null},)"
                              R"({"weight":70.0}],"done":true,"nested":{"b":[],"a":{}}})"));
    const Value back = fromJson(json);
    QCOMPARE(back, document);
    QCOMPARE(keysOf(back), keysOf(document));
    QVERIFY(back["alpha"].isDouble());
    QVERIFY(back["zeta"].isInt());
    // The indented form must round-trip too.
    QCOMPARE(fromJson(toJson(document, true)), document);
  }

  void jsonNumbers_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Value>("value");
    QTest::newRow("integer") << QByteArray("80") << Value(80);
    QTest::newRow("negative integer") << QByteArray("-12") << Value(-12);
    QTest::newRow("fraction") << QByteArray("80.0") << Value(80.0);
    QTest::newRow("exponent") << QByteArray("8e1") << Value(80.0);
    QTest::newRow("largest int64") << QByteArray("9223372036854775807") << Value(std::numeric_limits<int64_t>::max());
    QTest::newRow("smallest int64") << QByteArray("-9223372036854775808") << Value(std::numeric_limits<int64_t>::min());
    // Past the int64 range, an integer is read as a double.
    QTest::newRow("beyond int64") << QByteArray("18446744073709551615") << Value(18446744073709551615.0);
  }
  void jsonNumbers() {
    QFETCH(QByteArray, json);
    QFETCH(Value, value);
    QCOMPARE(fromJson(json), value);
  }

  void doublesWriteSoTheyReadBackAsDoubles_data() {
    QTest::addColumn<double>("number");
    QTest::newRow("whole") << 80.0;
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative whole") << -3.0;
    QTest::newRow("fraction") << 0.1;
    QTest::newRow("large") << 1e300;
    QTest::newRow("tiny") << 5e-324;
  }
  void doublesWriteSoTheyReadBackAsDoubles() {
    QFETCH(double, number);
    // Each double must read back as a double: a whole 80.0 must not come back as an int.
    const Value back = fromJson(toJson(ValueList{number}));
    QCOMPARE(back, Value(ValueList{number}));
  }

  void malformedJsonIsAJsonError_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("{\"a\":1");
    QTest::newRow("trailing comma") << QByteArray("[1,]");
    QTest::newRow("missing value") << QByteArray("{\"a\":}");
    QTest::newRow("bare word") << QByteArray("nul");
    QTest::newRow("two values") << QByteArray("1 2");
    QTest::newRow("bad utf-8") << QByteArray("\"\xff\"");
    // 600 nested lists, deeper than the reader accepts.
    QTest::newRow("too deep") << QByteArray(600, '[') + QByteArray(600, ']');
  }
  void malformedJsonIsAJsonError() {
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(JsonError, fromJson(json));
  }

  void jsonRefusesWhatItCannotHold() {
    // Timestamps, NaN and infinity have no JSON form, so writing them throws TypeError.
    QVERIFY_THROWS_EXCEPTION(TypeError, toJson(ValueMap{{"at", Timestamp{1}}}));
    QVERIFY_THROWS_EXCEPTION(TypeError, toJson(ValueList{std::nan("")}));
    QVERIFY_THROWS_EXCEPTION(TypeError, toJson(std::numeric_limits<double>::infinity()));
  }

  // Files written by the library's own dump must keep reading and writing the same.
  void jsonTextIsTheLibrarysDumpFormat_data() {
    QTest::addColumn<Value>("value");
    QTest::newRow("document") << sampleDocument();
    QTest::newRow("escapes") << Value(ValueList{"q\"b\\s/\b\f\n\r\t\x01\x1f\x7f é ✓"});
    QTest::newRow("doubles") << Value(ValueList{0.0, -0.0, 0.1, 1e15, 1e16, 1e-5, 123456.789, 1e300, 5e-324, -2.5e-7});
    QTest::newRow("integers") << Value(
        ValueList{0, -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()});
    QTest::newRow("nested empties") << Value(
        ValueList{ValueList{}, ValueMap{}, ValueList{ValueMap{{"a", ValueList{}}}}});
    QTest::newRow("scalar") << Value("text");
  }
  void jsonTextIsTheLibrarysDumpFormat() {
    QFETCH(Value, value);
    for (const bool indented : {false, true}) {
      const QByteArray ours = toJson(value, indented);
      // Parsing with ordered_json keeps key order, so its dump (-1 compact, 2 indented) can be
      // compared byte for byte.
      const auto tree = nlohmann::ordered_json::parse(ours.begin(), ours.end());
      QCOMPARE(ours, QByteArray::fromStdString(tree.dump(indented ? 2 : -1)));
    }
  }

  void displayString_data() {
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("null") << Value() << "null";
    QTest::newRow("bool") << Value(true) << "true";
    QTest::newRow("int") << Value(12) << "12";
    QTest::newRow("double") << Value(12.5) << "12.5";
    // Text at the top level is shown without quotes, while text inside a list is quoted.
    QTest::newRow("text") << Value("plain \"text\"") << "plain \"text\"";
    QTest::newRow("list") << Value(ValueList{1, "a"}) << "[1,\"a\"]";
  }
  void displayString() {
    QFETCH(Value, value);
    QFETCH(QString, text);
    QCOMPARE(value.toDisplayString(), text);
  }

  // ---- CBOR ----

  void cborRoundTrip_data() {
    QTest::addColumn<Value>("value");
    QTest::newRow("null") << Value();
    QTest::newRow("false") << Value(false);
    QTest::newRow("true") << Value(true);
    QTest::newRow("int") << Value(42);
    QTest::newRow("int min") << Value(std::numeric_limits<int64_t>::min());
    QTest::newRow("int max") << Value(std::numeric_limits<int64_t>::max());
    QTest::newRow("whole double") << Value(80.0);
    QTest::newRow("double") << Value(-0.125);
    QTest::newRow("text") << Value("séance ✓");
    QTest::newRow("empty text") << Value("");
    QTest::newRow("timestamp") << Value(Timestamp{1709658249012345});
    QTest::newRow("timestamp before epoch") << Value(Timestamp{-1});
    QTest::newRow("empty list") << Value(ValueList{});
    QTest::newRow("empty map") << Value(ValueMap{});
    QTest::newRow("document") << Value(ValueMap{{"doc", sampleDocument()}, {"at", Timestamp{5}}});
  }
  void cborRoundTrip() {
    QFETCH(Value, value);
    // Encode, decode, and compare, including timestamps and the int64 limits.
    const Value back = decodeCbor(encodeCbor(value));
    QCOMPARE(back, value);
    // Maps must also keep their key order through CBOR.
    if (value.isMap()) QCOMPARE(keysOf(back), keysOf(value));
  }

  // What other encoders may send: read as QCborValue reads it.
  void cborReadsEveryEncodingOfAValue_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Value>("value");
    QTest::newRow("unsigned beyond int64")
        << QByteArray("\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 9) << Value(18446744073709551615.0);
    QTest::newRow("negative beyond int64")
        << QByteArray("\x3b\xff\xff\xff\xff\xff\xff\xff\xff", 9) << Value(-18446744073709551616.0);
    QTest::newRow("half float") << QByteArray("\xf9\x3e\x00", 3) << Value(1.5);
    QTest::newRow("single float") << QByteArray("\xfa\x3f\xc0\x00\x00", 5) << Value(1.5);
    QTest::newRow("indefinite list") << QByteArray("\x9f\x01\x02\xff", 4) << Value(ValueList{1, 2});
    QTest::newRow("indefinite map, chunked text")
        << QByteArray("\xbf\x7f\x61\x61\x61\x62\xff\xf5\xff", 9) << Value(ValueMap{{"ab", true}});
    // The later value replaces the earlier one at the first key's position.
    QTest::newRow("repeated key replaced in place")
        << QByteArray("\xa3\x61\x61\x01\x61\x62\x02\x61\x61\x03", 10) << Value(ValueMap{{"a", 3}, {"b", 2}});
    QTest::newRow("timestamp of negative") << QByteArray("\xd9\x03\xe9\x20", 4) << Value(Timestamp{-1});
  }
  void cborReadsEveryEncodingOfAValue() {
    QFETCH(QByteArray, bytes);
    QFETCH(Value, value);
    const Value decoded = decodeCbor(bytes);
    QCOMPARE(decoded, value);
    if (value.isMap()) QCOMPARE(keysOf(decoded), keysOf(value));
  }

  // The channels and the stored documents keep the encoding QCborValue gave them.
  void cborBytesAreQCborValuesEncoding() {
    const QString longText(300, u'é');  // a length in two bytes
    QCborArray manyCbor;
    ValueList many;
    for (int i = 0; i < 30; ++i) {  // a length in one byte after the head
      manyCbor.append(i * 10);
      many.emplace_back(i * 10);
    }
    const qint64 min = std::numeric_limits<qint64>::min();
    // The expected bytes come from QCborValue, with the timestamp as tag 1001 around its
    // microseconds; encodeCbor must match them byte for byte.
    const QCborValue expected(QCborMap{{"i", 1000000},
                                       {"d", 80.0},
                                       {"t", "séance"},
                                       {"n", nullptr},
                                       {"at", QCborValue(QCborTag(1001), -5)},
                                       {"l", QCborArray{false, true}},
                                       {"big", qint64(1) << 40},
                                       {"min", min},
                                       {"neg", -70000},
                                       {"long", longText},
                                       {"many", manyCbor}});
    const Value value = ValueMap{{"i", 1000000},           {"d", 80.0},           {"t", "séance"},
                                 {"n", nullptr},           {"at", Timestamp{-5}}, {"l", ValueList{false, true}},
                                 {"big", qint64(1) << 40}, {"min", min},          {"neg", -70000},
                                 {"long", longText},       {"many", many}};
    QCOMPARE(encodeCbor(value), expected.toCbor());
  }

  void timestampIsTaggedMicros() {
    // toCbor wraps a Timestamp's microseconds in tag 1001.
    const QCborValue cbor = toCbor(Timestamp{-42});
    QCOMPARE(cbor.tag(), QCborTag(1001));
    QCOMPARE(cbor.taggedValue(), QCborValue(-42));
  }

  void cborWithoutValueFormIsATypeError_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Every decoding failure, from truncation to a form Value cannot hold, is a TypeError.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated array") << QByteArray("\x82\x01", 2);
    QTest::newRow("trailing bytes") << QByteArray("\x01\x02", 2);
    QTest::newRow("byte string") << QCborValue(QByteArray("ab")).toCbor();
    QTest::newRow("undefined") << QCborValue().toCbor();
    QTest::newRow("other tag") << QCborValue(QCborTag(1002), 5).toCbor();
    QTest::newRow("timestamp of text") << QCborValue(QCborTag(1001), "5").toCbor();
    QTest::newRow("integer key") << QCborValue(QCborMap{{1, 2}}).toCbor();
    QTest::newRow("nested bad") << QCborValue(QCborArray{1, QCborValue()}).toCbor();
    QTest::newRow("timestamp beyond int64") << QByteArray("\xd9\x03\xe9\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 12);
    QTest::newRow("simple value") << QByteArray("\xf0", 1);
    QTest::newRow("invalid utf-8 text") << QByteArray("\x61\xff", 2);
    QTest::newRow("invalid utf-8 key") << QByteArray("\xa1\x61\xff\x01", 4);
    QTest::newRow("text longer than its bytes") << QByteArray("\x7b\x7f\xff\xff\xff\xff\xff\xff\xff\x61", 10);
    QTest::newRow("list longer than its bytes") << QByteArray("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff\x01", 10);
    // 2000 nested one-item lists, deeper than the decoder accepts.
    QTest::newRow("too deep") << QByteArray(2000, '\x81') + QByteArray("\x01", 1);
  }
  void cborWithoutValueFormIsATypeError() {
    QFETCH(QByteArray, bytes);
    QVERIFY_THROWS_EXCEPTION(TypeError, decodeCbor(bytes));
  }

  // ---- a map's entries read in place ----

  void canonicalEntriesAreTheEncodedValues() {
    // Includes an empty key and values nested at several depths.
    const ValueMap map{{"doc", sampleDocument()},
                       {"at", Timestamp{-5}},
                       {"min", std::numeric_limits<int64_t>::min()},
                       {"long", QString(300, u'é')},
                       {"deep", ValueList{ValueList{ValueMap{{"x", 1}}}}},
                       {"empty", ValueList{}},
                       {"", nullptr}};
    const QByteArray bytes = encodeCbor(map);
    const std::optional<std::vector<CborEntry>> entries = canonicalCborEntries(bytes);
    QVERIFY(entries);
    QCOMPARE(entries->size(), map.size());
    // Depth follows the nesting inside each value: "deep" is a list in a list holding a map, 3;
    // the empty list, 1; scalars, 0; sampleDocument reaches 3 through sets.
    const int depths[] = {3, 0, 0, 0, 3, 1, 0};
    for (size_t i = 0; i < entries->size(); ++i) {
      const CborEntry& entry = (*entries)[i];
      const auto& [key, value] = map.entries()[i];
      QCOMPARE(entry.key, key);
      // Each entry's item is exactly the bytes encodeCbor gives for that value alone.
      QCOMPARE(entry.item.toByteArray(), encodeCbor(value));
      QCOMPARE(entry.depth, depths[i]);
    }
    // Read two levels deep, the nested map gives its entries too (the default: none).
    QVERIFY((*entries)[0].entries.empty());
    // The second argument sets how many levels are read into entries.
    const std::optional<std::vector<CborEntry>> deeper = canonicalCborEntries(bytes, 2);
    QVERIFY(deeper);
    const CborEntry& doc = (*deeper)[0];
    QCOMPARE(doc.entries.size(), sampleDocument().toMap().size());
    QCOMPARE(doc.entries[2].key, QStringLiteral("name"));
    QCOMPARE(doc.entries[2].item.toByteArray(), encodeCbor(sampleDocument()["name"]));
    QVERIFY(doc.entries[3].entries.empty());  // the third level is not read into entries
    // A list's items have no keys.
    const ValueList list{1, ValueList{"é"}};
    const QByteArray listBytes = encodeCbor(list);
    const std::optional<std::vector<CborEntry>> items = canonicalCborEntries(listBytes);
    QVERIFY(items && items->size() == 2);
    QCOMPARE((*items)[1].key, QString());
    QCOMPARE((*items)[1].item.toByteArray(), encodeCbor(list[1]));
    QCOMPARE((*items)[1].depth, 1);
    // A scalar has no entries, so the result is empty.
    QVERIFY(!canonicalCborEntries(encodeCbor(Value(1))));  // neither map nor list
  }

  // Keys repeated from map to map, keys that begin alike, and more distinct keys than the reader keeps made
  // texts of: each entry still has its own key.
  void canonicalEntriesKeepEachKey() {
    ValueList writes;
    // The same keys in each of three maps, with "a" and "ab" sharing a prefix.
    for (int i = 0; i < 3; ++i) writes.push_back(ValueMap{{"a", i}, {"ab", i}, {"é", i}, {"b", i}});
    ValueMap many;
    // 40 distinct keys in one map.
    for (int i = 0; i < 40; ++i) many.insert(QStringLiteral("field%1").arg(i), i);
    const ValueMap call{{"writes", writes}, {"many", many}};
    // Three levels reach the entries of each map inside writes.
    const std::optional<std::vector<CborEntry>> entries = canonicalCborEntries(encodeCbor(call), 3);
    QVERIFY(entries && entries->size() == 2);
    for (const CborEntry& write : (*entries)[0].entries) {
      QCOMPARE(write.entries.size(), size_t(4));
      const char* const keys[] = {"a", "ab", "é", "b"};
      for (size_t k = 0; k < 4; ++k) QCOMPARE(write.entries[k].key, QString::fromUtf8(keys[k]));
    }
    const std::vector<CborEntry>& fields = (*entries)[1].entries;
    QCOMPARE(fields.size(), size_t(40));
    for (int i = 0; i < 40; ++i) QCOMPARE(fields[size_t(i)].key, QStringLiteral("field%1").arg(i));
  }

  // The service's measure of a document is the same walked over its values or over its encoding.
  void documentMeterReadsValuesAndEncodingsAlike_data() {
    QTest::addColumn<ValueMap>("document");
    QTest::addColumn<qsizetype>("size");  // -1: not worked out by hand
    QTest::addColumn<QString>("problem");
    // "users/u1/seances/s1" is 16 + 20 for its name, 32 for the document.
    QTest::newRow("a double and a text") << ValueMap{{"a", 1.5}, {"t", QString::fromUtf8("é")}} << qsizetype(83)
                                         << QString();
    QTest::newRow("each kind, nested") << ValueMap{{"n", Value()},
                                                   {"b", true},
                                                   {"i", -7},
                                                   {"ts", Timestamp{1'700'000'000'000'000}},
                                                   {"l", ValueList{1, "x", ValueMap{{"k", ValueList{2.5}}}}},
                                                   {"m", ValueMap{{"ünï", QString::fromUtf8("💪 café")}}}}
                                       << qsizetype(-1) << QString();
    QTest::newRow("reserved name deep inside") << ValueMap{{"m", ValueMap{{"x", ValueMap{{"__id__", 1}}}}}}
                                               << qsizetype(-1) << "the field name \"__id__\" is reserved";
    QTest::newRow("list in a list") << ValueMap{{"l", ValueList{ValueMap{}, ValueList{}}}} << qsizetype(-1)
                                    << "the field \"l\" holds a list directly inside a list";
    // 21 maps wrapped around 1, under "top".
    Value deep = 1;
    for (int i = 0; i < 21; ++i) deep = ValueMap{{"d", deep}};
    QTest::newRow("21 levels") << ValueMap{{"top", deep}} << qsizetype(-1)
                               << "the field \"top\" nests maps and lists deeper than 20 levels";
    // 131072 doubles of 8 bytes make 1 MiB; with 36 for the name, 2 for "v" and 32 for the
    // document, the total is 1048646, over the 1048576 limit.
    ValueList doubles(131'072, Value(0.5));
    QTest::newRow("a MiB of doubles") << ValueMap{{"v", doubles}} << qsizetype(16 + 20 + 2 + 131'072 * 8 + 32)
                                      << "the document takes 1048646 bytes, more than the 1048576 a document may hold";
  }
  void documentMeterReadsValuesAndEncodingsAlike() {
    QFETCH(ValueMap, document);
    QFETCH(qsizetype, size);
    QFETCH(QString, problem);
    const QString path = "users/u1/seances/s1";
    corvane::CloudDocumentMeter fromValues(path);
    // One meter walks the values and the other walks their encoding; both must agree on size and
    // problem.
    corvane::walkFields(document, fromValues);
    corvane::CloudDocumentMeter fromEncoding(path);
    QVERIFY(corvane::walkCanonicalCbor(encodeCbor(Value(document)), fromEncoding));
    QCOMPARE(fromEncoding.size(), fromValues.size());
    QCOMPARE(fromEncoding.problem(), fromValues.problem());
    QCOMPARE(fromValues.problem(), problem);
    if (size >= 0) QCOMPARE(fromValues.size(), size);
    // cloudDocumentSize must give the same size as walking the values.
    QCOMPARE(corvane::cloudDocumentSize(path, document), fromValues.size());
  }

  // Bytes that decode, but not back to themselves, or do not decode at all, in a map of their own.
  void canonicalEntriesRefuseOtherEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Places the given item as the value of a one-entry map, so only that item differs from
    // canonical bytes.
    const auto in = [](const char* item, int size) { return QByteArray("\xa1\x61v", 3) + QByteArray(item, size); };
    QTest::newRow("longer head") << in("\x18\x05", 2);
    QTest::newRow("longer text length") << in("\x78\x01\x61", 3);
    QTest::newRow("indefinite list") << in("\x9f\x01\xff", 3);
    QTest::newRow("chunked text") << in("\x7f\x61\x61\xff", 4);
    QTest::newRow("half float") << in("\xf9\x3e\x00", 3);
    QTest::newRow("single float") << in("\xfa\x3f\xc0\x00\x00", 5);
    QTest::newRow("unsigned beyond int64") << in("\x1b\xff\xff\xff\xff\xff\xff\xff\xff", 9);
    QTest::newRow("timestamp with a longer head") << in("\xd9\x03\xe9\x18\x01", 5);
    QTest::newRow("text after a byte order mark") << in("\x64\xef\xbb\xbf\x61", 5);
    QTest::newRow("invalid utf-8") << in("\x61\xff", 2);
    QTest::newRow("byte string") << in("\x41\x01", 2);
    QTest::newRow("undefined") << in("\xf7", 1);
    QTest::newRow("other tag") << in("\xc1\x01", 2);
    // A repeated key at the top level rather than inside the wrapped item.
    QTest::newRow("repeated key") << QByteArray("\xa2\x61\x61\x01\x61\x61\x02", 7);
    QTest::newRow("repeated nested key") << in("\xa2\x61\x61\x01\x61\x61\x02", 7);
    QTest::newRow("indefinite map") << QByteArray("\xbf\x61\x61\x01\xff", 5);
    QTest::newRow("trailing bytes") << encodeCbor(ValueMap{{"a", 1}}) + QByteArray(1, '\x01');
    QTest::newRow("truncated") << encodeCbor(ValueMap{{"a", "text"}}).chopped(1);
  }
  void canonicalEntriesRefuseOtherEncodings() {
    QFETCH(QByteArray, bytes);
    // The in-place reader refuses each of these bytes.
    QVERIFY(!canonicalCborEntries(bytes));
    try {
      // Bytes that decode must re-encode to something else, which shows they are not canonical;
      // bytes that fail to decode throw TypeError, which the empty catch accepts.
      QVERIFY(encodeCbor(decodeCbor(bytes)) != bytes);
    } catch (const TypeError&) {
    }
  }
};

// QTEST_GUILESS_MAIN makes a QCoreApplication, which needs no display.
QTEST_GUILESS_MAIN(TestValue)
#include "tst_value.moc"
