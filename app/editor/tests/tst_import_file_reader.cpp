// The import file reader: which elements it keeps or refuses, files it refuses whole, and a run over a
// generated corpus (mutations of a small seed corpus) through the reader and the document builder, checked
// against nlohmann's own parser and against reading back what was kept.
#include "import_file_reader.h"
#include "seance_document.h"

#include <corvane/document_limits.h>
#include <corvane/value.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <random>

#include <sys/stat.h>

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

// How many maps and lists nest in a value (a scalar is 0).
int nesting(const Value& value) {
  // Counts containers only: a scalar gives 0, and an empty list or map gives 1 because its loop
  // finds nothing and one is added for the container itself.
  int deepest = 0;
  if (value.isList())
    for (const Value& item : value.toList()) deepest = std::max(deepest, nesting(item));
  else if (value.isMap())
    for (const auto& entry : value.toMap()) deepest = std::max(deepest, nesting(entry.second));
  else
    return 0;
  // Adds one for this container, so for {"a": [1]} the list gives 0 + 1 = 1 and the map around it
  // gives 1 + 1 = 2.
  return deepest + 1;
}

// "k0": 0, "k1": 1, ...
QByteArray manyKeys(int count) {
  // The row with 100,000 keys compares against this text with its spaces removed, because the
  // reader's output is compact JSON.
  QByteArray keys;
  // The separator is left off before the first key, so manyKeys(3) is "k0": 0, "k1": 1, "k2": 2
  // with no leading comma.
  for (int i = 0; i < count; ++i)
    keys += (i ? ", \"k" : "\"k") + QByteArray::number(i) + "\": " + QByteArray::number(i);
  return keys;
}

// nested(2) is [[1]]. Placed as a field's value, nested(n) measures n by nesting() above, which is
// why the rows for 20 and 21 levels sit on either side of the reader's limit.
QByteArray nested(int levels, const QByteArray& inner = "1") {
  return QByteArray(levels, '[') + inner + QByteArray(levels, ']');
}

// A summary of what the reader gave: "ok" or the refusal for each element, or "file: <error>".
QStringList outline(const QByteArray& text) {
  // readImportElements runs before the loop starts, so when it throws no element line has been
  // added yet and a refused file gives exactly one "file:" line.
  QStringList lines;
  try {
    for (const ImportElement& element : readImportElements(text))
      lines << (element.error.isEmpty() ? "ok " + QString::fromUtf8(corvane::toJson(Value(element.object)))
                                        : element.error);
  } catch (const ImportFileError& e) {
    lines << "file: " + e.message();
  }
  return lines;
}

// A device without end: a first byte, then `fill` for ever. Counts what is read from it.
class EndlessDevice : public QIODevice {
 public:
  // Opened in the constructor so that the reader can read from it at once.
  EndlessDevice(char first, char fill) : _first(first), _fill(fill) { open(QIODevice::ReadOnly); }
  // Sequential means no size and no seeking, so the reader cannot learn the length in advance and
  // has to decide from what it has already read.
  bool isSequential() const override { return true; }
  // Sums every byte handed out across all reads; refusesAnEndlessFileEarly bounds it.
  qint64 bytesRead = 0;

 protected:
  // Fills the whole buffer on every call and never returns 0, so the device never reaches its end.
  qint64 readData(char* data, qint64 max) override {
    std::fill(data, data + max, _fill);
    // Only the very first byte of the stream is `_first`; later calls see bytesRead above 0 and
    // give `fill` alone.
    if (bytesRead == 0 && max > 0) data[0] = _first;
    bytesRead += max;
    return max;
  }
  // Refuses every write by returning -1.
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  const char _first;
  const char _fill;
};

// Asks for a single element, which is enough to make the reader decide about the file's start;
// returns an empty string when nothing is thrown.
QString refusal(ImportFileReader& reader) {
  try {
    reader.next(1);
  } catch (const ImportFileError& e) {
    return e.message();
  }
  return {};
}

// Each round of generatedCorpus mutates kSeeds[round % 5], so the five seeds get equal shares of
// the 4000 rounds.
const QList<QByteArray> kSeeds = {
    R"([{"date": "2024-03-05T18:00:00", "type": "legs", "poids": "72.5", "masseGrasse": 18, "notes": "a\nb",
        "muscleGroups": {"quads": true, "chest": false},
        "phases": [{"name": "warmup", "start": "2024-03-05T18:00:00", "end": null, "duration": null}],
        "totalDuration": 600, "exercises": [{"id": "1", "name": "Squat", "sets": [{"repetitions": 10,
        "weight": 60.5, "isBodyWeight": false, "additionalWeight": 0, "rpe": 8, "isUnilateral": false}]}],
        "totalTonnage": 605.0, "cardioExercises": []}])",
    R"([{"date": "2024-03-05", "type": "custom", "muscleGroups": {}}, 1, "x", null, [true],
        {"date": "2024-03-05T18:00:00Z", "type": "push", "muscleGroups": {"chest": true}, "poids": 70}])",
    "\xEF\xBB\xBF[{\"date\": \"2024-03-05T18:00:00+02:00\", \"type\": \"pull\", \"muscleGroups\": {\"back\": true},"
    " \"notes\": \"caf\\u00e9 \\ud83d\\udcaa \xC3\xA9\"}]",
    R"([{"date": "x", "type": 1, "muscleGroups": [], "a": {"b": {"c": [1e10, -0.5, 18446744073709551616]}}}])",
    "[]",
};

// Fragments that mutations splice in: the characters and tokens hostile files are made of.
const QList<QByteArray> kFragments = {"[",
                                      "]",
                                      "{",
                                      "}",
                                      "\"",
                                      "\\",
                                      ",",
                                      ":",
                                      "NaN",
                                      "1e400",
                                      "-",
                                      "\xFF",
                                      "\xC3",
                                      "\\u0000",
                                      "\\ud800",
                                      "\xEF\xBB\xBF",
                                      "null",
                                      "\"date\"",
                                      "{\"a\":1,\"a\":2}",
                                      "\"\":0",
                                      "[[[[[[[[[[[[[[[[[[[[[[",
                                      "]]]]]]]]]]]]]]]]]]]]]]"};

// Values that replace a scalar value whole, so that the file mostly stays JSON.
const QList<QByteArray> kValues = {"NaN",
                                   "1e400",
                                   "-1e308",
                                   "0.0",
                                   "-0",
                                   "18446744073709551616",
                                   "\"\xFF\"",
                                   "\"\\ud800\"",
                                   "\"\"",
                                   "null",
                                   "true",
                                   "\"2024-13-45\"",
                                   "\"2024-03-05\"",
                                   "\"2024-03-05T10:00:00+25:00\"",
                                   "{\"a\":1,\"a\":2}",
                                   "{\"\":1}",
                                   QByteArray(25, '[') + QByteArray(25, ']'),
                                   "[[1],[2,[3]]]",
                                   "\" 72.5 \""};

// The caller's seeded engine drives every choice, so the same seed always produces the same
// sequence of mutated files.
QByteArray mutate(QByteArray text, std::mt19937& random) {
  // Draws uniformly from 0 to bound - 1, and returns 0 for a bound of 0 or less, which happens for
  // pick(text.size()) once the text is empty.
  const auto pick = [&random](qsizetype bound) {
    return bound <= 0 ? qsizetype(0) : qsizetype(std::uniform_int_distribution<qsizetype>(0, bound - 1)(random));
  };
  // Half of the time a single step; otherwise 1 to 4 steps.
  const int steps = pick(2) ? 1 : 1 + pick(4);
  for (int s = 0; s < steps; ++s) {
    // Ranges from 0 to text.size() inclusive, so an insertion can land after the last byte and a
    // truncation there keeps the whole text.
    const qsizetype at = pick(text.size() + 1);
    // Eight outcomes: 5, 6 and 7 give three chances in eight of replacing a value, 0 to 3 one
    // chance each, and 4 reaches the truncating default.
    switch (pick(8)) {
      case 5:
      case 6:
      case 7: {  // replace the scalar value after a key
        // Uses the first colon at or after `at`; when there is none the text stays as it is for
        // this step.
        const qsizetype colon = text.indexOf(':', at);
        // Leaving the switch here means this step leaves the text unchanged.
        if (colon < 0) break;
        // Scans up to the next ',', '}' or ']'. For "poids": "72.5", the text between the colon
        // and the comma, leading space included, is replaced, giving "poids":NaN, for example; a
        // value that itself holds a comma or bracket is replaced only up to that byte.
        qsizetype end = colon + 1;
        while (end < text.size() && !QByteArray(",}]").contains(text[end])) ++end;
        text.replace(colon + 1, end - colon - 1, kValues[pick(kValues.size())]);
        break;
      }
      case 0:  // flip a byte
        // Any of the 256 byte values, at any position; an empty text is skipped.
        if (!text.isEmpty()) text[pick(text.size())] = char(pick(256));
        break;
      case 1:  // splice a fragment in
        text.insert(at, kFragments[pick(kFragments.size())]);
        break;
      case 2:  // cut a range out
        // Cuts between 1 and 16 bytes starting at `at`.
        text.remove(at, pick(16) + 1);
        break;
      case 3:  // repeat a range (deeper nesting, more elements)
        // Inserts 1 to 4 extra copies of up to 64 bytes taken from `at`, so that range then
        // appears 2 to 5 times in a row.
        text.insert(at, text.mid(at, pick(64) + 1).repeated(1 + pick(4)));
        break;
      default:  // truncate
        // Cuts everything from `at` to the end; when `at` equals the size, the text stays whole.
        text.truncate(at);
    }
  }
  return text;
}

}  // namespace

class ImportFileReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsOrRefusesEachElement_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("outline");
    // Only the two objects give lines; 3, "t", [4] and null give nothing at all. Key order is kept
    // as written, with "b" before "a".
    QTest::newRow("objects only, in order") << QByteArray(R"([{"b": 1, "a": [2.5, "x"]}, 3, "t", [4], null, {}])")
                                            << QStringList{R"(ok {"b":1,"a":[2.5,"x"]})", "ok {}"};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[{\"a\": 1}]") << QStringList{R"(ok {"a":1})"};
    // A key repeated inside a nested map refuses its whole element, yet reading continues with the
    // element after it.
    QTest::newRow("duplicate key, next element kept") << QByteArray(R"([{"a": 1, "b": {"c": 1, "c": 2}}, {"a": 2}])")
                                                      << QStringList{"duplicate key \"c\"", R"(ok {"a":2})"};
    // The same name at two levels is not a duplicate, because each map is checked on its own.
    QTest::newRow("same key in two maps") << QByteArray(R"([{"a": {"a": 1}}])") << QStringList{R"(ok {"a":{"a":1}})"};
    QTest::newRow("20 levels kept") << "[{\"a\": " + nested(20) + "}]" << QStringList{"ok {\"a\":" + nested(20) + "}"};
    // The refused element is followed by {}, which is still kept, so a depth refusal affects one
    // element and not the file.
    QTest::newRow("21 levels refused") << "[{\"a\": " + nested(21) + "}, {}]"
                                       << QStringList{"nested deeper than 20 levels", "ok {}"};
    QTest::newRow("100,000 levels in an element")
        << "[{\"a\": " + nested(100000) + "}]" << QStringList{"nested deeper than 20 levels"};
    // An array that holds only arrays gives neither a kept element nor a refusal, and the file
    // itself is not refused either.
    QTest::newRow("100,000 levels as elements") << nested(100000) << QStringList{};
    QTest::newRow("empty keys, left to the store's rules")
        << QByteArray(R"([{"": 1}, {"a": {"": 1}}])") << QStringList{R"(ok {"":1})", R"(ok {"a":{"":1}})"};
    QTest::newRow("100,000 keys") << "[{" + manyKeys(100'000) + "}]"
                                  << QStringList{"ok {" + manyKeys(100'000).replace(" ", "") + "}"};
    // A value above the 64-bit unsigned range comes back as a double, while the lowest signed
    // 64-bit value stays an integer.
    QTest::newRow("integer beyond 64 bits")
        << QByteArray(R"([{"a": 18446744073709551616, "b": -9223372036854775808}])")
        << QStringList{R"(ok {"a":1.8446744073709552e+19,"b":-9223372036854775808})"};
    QTest::newRow("escapes") << QByteArray(R"([{"a": "\u00e9\ud83d\udcaa\n"}])")
                             << QStringList{"ok {\"a\":\"\xC3\xA9\xF0\x9F\x92\xAA\\n\"}"};
    // A file refused whole: what it is and where, never the file's own bytes.
    QTest::newRow("an object") << QByteArray(R"( {"a": 1})")
                               << QStringList{"file: the file holds an object, not an array"};
    QTest::newRow("a number") << QByteArray("12") << QStringList{"file: the file holds a number, not an array"};
    QTest::newRow("a text") << QByteArray(R"("[1]")") << QStringList{"file: the file holds a text, not an array"};
    // Classed as an object by its first byte, so the file is refused as the wrong kind before its
    // syntax matters.
    QTest::newRow("an object that is not JSON")
        << QByteArray("{not json") << QStringList{"file: the file holds an object, not an array"};
    // Byte positions start at 1: the 'n' of "not json" is byte 1.
    QTest::newRow("not JSON") << QByteArray("not json")
                              << QStringList{"file: the file is not JSON: it does not start with '[' (at byte 1)"};
    QTest::newRow("not JSON in an element")
        << QByteArray("[{}, {not json}]")
        << QStringList{
               "file: the file is not JSON: syntax error while parsing object key - invalid literal; "
               "expected string literal (in element 2, at byte 8)"};
    // The text is two bytes long, so byte 3 is the position just past its end.
    QTest::newRow("empty file") << QByteArray(" \n")
                                << QStringList{"file: the file is not JSON: the file is empty (at byte 3)"};
    // The 'x' is the sixth byte, counted from 1.
    QTest::newRow("text after the array")
        << QByteArray("[{}] x")
        << QStringList{"file: the file is not JSON: more follows the array (after the array, at byte 6)"};
    QTest::newRow("missing comma")
        << QByteArray("[{} {}]")
        << QStringList{
               "file: the file is not JSON: an element is not followed by ',' or ']' (after element 1, at byte 5)"};
    QTest::newRow("trailing comma")
        << QByteArray("[1,]")
        << QStringList{"file: the file is not JSON: an element is missing (in element 2, at byte 4)"};
    QTest::newRow("NaN") << QByteArray(R"([{"a": NaN}])") << QStringList{"file: the file is not JSON: *"};
    // Byte 13 is the last digit of -1e400 inside [{"a": -1e400}].
    QTest::newRow("beyond double range") << QByteArray(R"([{"a": -1e400}])")
                                         << QStringList{
                                                "file: number overflow parsing '-1e400' (in element 1, at byte 13)"};
    // The byte that is not UTF-8 comes right after "caf" and is byte 12.
    QTest::newRow("Latin-1") << QByteArray("[{\"a\": \"caf\xE9\"}]")
                             << QStringList{"file: the file is not UTF-8 text (in element 1, at byte 12)"};
    // \xC3 needs a continuation byte and gets '(' instead; it lies between elements, so the
    // message says "after element 1".
    QTest::newRow("invalid UTF-8 outside a text")
        << QByteArray("[1, \xC3(]") << QStringList{"file: the file is not UTF-8 text (after element 1, at byte 5)"};
    // In this row and the three below it, byte 3 is the first byte of the string's content, right
    // after [ and the opening quote.
    QTest::newRow("overlong UTF-8") << QByteArray("[\"\xC0\xAF\"]")
                                    << QStringList{"file: the file is not UTF-8 text (in element 1, at byte 3)"};
    QTest::newRow("encoded surrogate") << QByteArray("[\"\xED\xA0\x80\"]")
                                       << QStringList{"file: the file is not UTF-8 text (in element 1, at byte 3)"};
    QTest::newRow("character cut off at the end")
        << QByteArray("[\"\xE2\x82") << QStringList{"file: the file is not UTF-8 text (in element 1, at byte 3)"};
    QTest::newRow("lone surrogate") << QByteArray(R"([{"a": "\ud800"}])")
                                    << QStringList{"file: the file is not JSON: *"};
    // 100,000 opening brackets and no closing one: the file ends before the first element is
    // complete.
    QTest::newRow("unclosed") << "[{\"a\": " + QByteArray(100000, '[')
                              << QStringList{"file: the file is not JSON: the file ends inside an element*"};
    QTest::newRow("unclosed array") << QByteArray("[{}, 1")
                                    << QStringList{"file: the file is not JSON: the file ends inside the array*"};
  }
  // A single expected line that ends in '*' is matched by its prefix alone, for messages whose
  // wording comes from the JSON parser.
  void keepsOrRefusesEachElement() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, outline);
    const QStringList got = ::outline(text);
    if (outline.size() == 1 && outline.first().endsWith('*')) {
      QCOMPARE(got.size(), 1);
      // More than 6 characters means the line holds some message after the six characters of
      // "file: ".
      QVERIFY2(got.first().startsWith(outline.first().chopped(1)) && got.first().size() > 6, qPrintable(got.first()));
    } else {
      QCOMPARE(got, outline);
    }
  }

  // A file of several chunks read a few elements at a time: characters and elements cut by the chunks' ends,
  // one element larger than a chunk; the same elements as the whole text gives, then none.
  void readsAFileInPartsAsItsWhole() {
    // Starts with a byte-order mark and grows until it reaches 3 MiB, so the text spans several
    // reading chunks.
    QByteArray text = "\xEF\xBB\xBF[\n";
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i) {
      if (i) text += ",\n";
      // Element 40 is a 1.5 MiB string, larger than a chunk. The other rounds vary their padding
      // with i % 4093 and hold multi-byte characters, so chunk boundaries fall at many different
      // points, including inside characters.
      text += i == 40 ? "{\"big\": \"" + QByteArray(1536 * 1024, 'b') + "\"}"
                      : "{\"i\": " + QByteArray::number(i) + ", \"t\": \"caf\xC3\xA9 \xF0\x9F\x92\xAA " +
                            QByteArray(i % 4093, 'x') + "\", \"l\": [1, {\"a\": null}]}, 7";
    }
    // Each round also adds the number 7, which produces no element; so whole[i] is the object
    // written by round i, and that is why indexes 40 and 41 are checked below.
    text += "]\n";
    QTemporaryDir dir;
    QFile file(dir.filePath("big.json"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();

    const std::vector<ImportElement> whole = readImportElements(text);
    ImportFileReader reader(file.fileName());
    std::vector<ImportElement> parts;
    while (!reader.atEnd()) {
      std::vector<ImportElement> some = reader.next(7);
      // Each call returns exactly 7 elements, unless it is the call that reaches the end of the
      // file.
      QVERIFY(some.size() == 7 || reader.atEnd());
      for (ImportElement& element : some) parts.push_back(std::move(element));
    }
    // Once the end is reached, further calls return nothing and throw nothing.
    QVERIFY(reader.next(7).empty());
    QCOMPARE(parts.size(), whole.size());
    QVERIFY(whole.size() > 100);
    for (size_t i = 0; i < whole.size(); ++i) {
      // Each element must match the one read from the whole text at the same index.
      QVERIFY(parts[i].error.isEmpty());
      QVERIFY(parts[i].object == whole[i].object);
    }
    QCOMPARE(whole[40].object.value("big").toString().size(), 1536 * 1024);
    QCOMPARE(whole[41].object.value("t").toString().left(7), QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x92\xAA"));
  }

  // Elements given before the place where the file stops being JSON stand; the reader then refuses.
  void refusesWhereTheFileStopsBeingJson() {
    // Elements 1 to 3 are valid and element 4 holds the invalid literal x.
    ImportFileReader reader(QByteArray(R"([{"a": 1}, {"a": 2}, {"a": 3}, {"a": x}])"));
    QCOMPARE(reader.next(2).size(), size_t(2));
    // The second call would cover elements 3 and 4; it throws, so valid element 3 is never handed
    // out.
    QVERIFY_THROWS_EXCEPTION(ImportFileError, reader.next(2));
  }

  // What is read before a file is refused stays within a chunk, or an element's bound, of an endless file.
  void refusesAnEndlessFileEarly_data() {
    QTest::addColumn<char>("first");
    QTest::addColumn<char>("fill");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<qint64>("mostRead");
    // 1 MiB: the most a refusal based on the file's start may read.
    constexpr qint64 kChunk = 1 << 20;
    QTest::newRow("an object") << '{' << ' ' << "the file holds an object, not an array" << kChunk;
    // A zero byte is not '[', so this file is refused as not JSON, not as a kind of value.
    QTest::newRow("zeros") << '\0' << '\0' << "the file is not JSON: it does not start with '[' (at byte 1)" << kChunk;
    QTest::newRow("a number") << '1' << '1' << "the file holds a number, not an array" << kChunk;
    // Brackets without end make one element that never completes; it is refused at the 8 MiB
    // element bound, and up to ten chunks may be read before that happens.
    QTest::newRow("an element without end")
        << '[' << '[' << "the file is not JSON: an element takes more than 8 MiB of text (in element 1, at byte 2)"
        << 10 * kChunk;
  }
  void refusesAnEndlessFileEarly() {
    QFETCH(char, first);
    QFETCH(char, fill);
    QFETCH(QString, refusal);
    QFETCH(qint64, mostRead);
    // The reader takes the device; `endless` is kept only to read bytesRead, and the reader keeps
    // the device alive until it is itself destroyed.
    auto device = std::make_unique<EndlessDevice>(first, fill);
    EndlessDevice* endless = device.get();
    ImportFileReader reader(std::move(device));
    QCOMPARE(::refusal(reader), refusal);
    QVERIFY2(endless->bytesRead <= mostRead, qPrintable(QString::number(endless->bytesRead)));
  }

  // A pipe, a device or a folder, also behind a link, is refused before anything waits on it.
  void refusesWhatIsNotARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("pipe behind a link") << "fifo"
                                        << "the file is a pipe, not a regular file";
    QTest::newRow("/dev/zero behind a link") << "device"
                                             << "the file is a device, not a regular file";
    QTest::newRow("folder") << "folder"
                            << "the file is a folder, not a regular file";
  }
  void refusesWhatIsNotARegularFile() {
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    // In each case the reader is given a link named like an ordinary .json file, so the refusal
    // must come from what the link points to.
    QString target = dir.filePath("target");
    // A pipe with no writer; opening it for reading could block, which is why the reader has to
    // refuse it before waiting on it.
    if (kind == "fifo")
      QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else if (kind == "device")
      target = "/dev/zero";
    else
      QVERIFY(QDir().mkpath(target));
    const QString link = dir.filePath("seances.json");
    QVERIFY(QFile::link(target, link));
    // The constructor itself must throw; QFAIL marks the case where it returned normally.
    try {
      ImportFileReader reader(link);
      QFAIL("opened");
    } catch (const ImportFileError& e) {
      QCOMPARE(e.message(), refusal);
    }
  }

  // The second reading gives the same elements; a file changed since the first is refused.
  void rewindsUnlessTheFileChanged() {
    QTemporaryDir dir;
    QFile file(dir.filePath("seances.json"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(R"([{"a": 1}, {"a": 2}])") > 0);
    file.close();
    ImportFileReader reader(file.fileName());
    QCOMPARE(reader.next(10).size(), size_t(2));
    // A rewind on an unchanged file succeeds and reading starts over from the first element.
    reader.rewind();
    const std::vector<ImportElement> again = reader.next(10);
    QCOMPARE(again.size(), size_t(2));
    QCOMPARE(again[1].object.value("a"), Value(2));
    // The same path is rewritten with other content, and the next rewind must throw.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(R"([{"a": 3}])") > 0);
    file.close();
    QVERIFY_THROWS_EXCEPTION(ImportFileError, reader.rewind());
  }

  void fileThatCannotBeOpened() {
    try {
      // Only requires a message that is not empty; its wording is left unchecked.
      ImportFileReader reader(QStringLiteral("/nonexistent/seances.json"));
      QFAIL("no error");
    } catch (const ImportFileError& e) {
      QVERIFY(!e.message().isEmpty());
    }
  }

  // Thousands of mutated seeds: the reader refuses a file exactly when nlohmann's parser does (or the top is
  // not an array), keeps as many elements as the array has objects, keeps only what the store can hold and
  // reads back what it kept unchanged; the builder gives a document, none or a TypeError, and a document
  // always has its timestamp and its marker last.
  void generatedCorpus() {
    // A fixed seed, so every run produces the same corpus and a failure can be reproduced.
    std::mt19937 random(20240305);
    int kept = 0, refused = 0, files = 0, documents = 0;
    for (int round = 0; round < 4000; ++round) {
      const QByteArray text = mutate(kSeeds[round % kSeeds.size()], random);
      // With exceptions disabled, nlohmann returns a discarded value for a bad text instead of
      // throwing.
      const nlohmann::json reference = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
      std::vector<ImportElement> elements;
      try {
        elements = readImportElements(text);
      } catch (const ImportFileError&) {
        ++files;
        // A file the reader refuses must also be invalid for nlohmann, or hold something other
        // than an array.
        QVERIFY2(reference.is_discarded() || !reference.is_array(), text.constData());
        continue;
      }
      // And the other way round: a file the reader accepts must be a valid JSON array for
      // nlohmann.
      QVERIFY2(!reference.is_discarded() && reference.is_array(), text.constData());
      const auto objects =
          std::count_if(reference.begin(), reference.end(), [](const auto& e) { return e.is_object(); });
      // Refused elements are counted as well, so each top-level object yields exactly one element.
      QCOMPARE(qsizetype(elements.size()), qsizetype(objects));
      for (const ImportElement& element : elements) {
        if (!element.error.isEmpty()) {
          ++refused;
          // A refused element brings an empty object along with its message.
          QVERIFY(element.object.empty());
          continue;
        }
        ++kept;
        // Checked per field value; the top-level object itself is not counted.
        for (const auto& entry : element.object) QVERIFY(nesting(entry.second) <= corvane::kMaxCloudNesting);
        // The kept object, wrapped in a one-element array and read again, must come back equal.
        const std::vector<ImportElement> again =
            readImportElements(corvane::toJson(Value(ValueList{Value(element.object)})));
        QCOMPARE(again.size(), size_t(1));
        QVERIFY(again.front().object == element.object);
        try {
          // The builder may return no document, which is skipped, or throw TypeError, which the
          // empty catch accepts; both count as valid outcomes here.
          const std::optional<ValueMap> document = buildImportedSeanceDocument(element.object, QString("a@b.c"));
          if (!document) continue;
          ++documents;
          QVERIFY(document->value("date").isTimestamp());
          // The marker is the last key of every built document.
          QCOMPARE(document->entries().back().first, QString("importedFrom"));
          for (const char* key : {"poids", "masseGrasse"}) {
            const Value& number = document->value(key);
            // Null, or a finite double: never a text, an integer or infinity.
            QVERIFY(number.isNull() || (number.isDouble() && std::isfinite(number.toDouble())));
          }
        } catch (const corvane::TypeError&) {
        }
      }
    }
    qInfo("generated corpus: %d files refused, %d elements kept, %d refused, %d documents built", files, kept, refused,
          documents);
    QVERIFY(files > 0 && kept > 0 && refused > 0 && documents > 0);  // the corpus reached every outcome
  }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(ImportFileReaderTest)
#include "tst_import_file_reader.moc"
