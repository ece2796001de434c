// The document value: what crosses the document store, the channels and the workout draft.
#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QCborValue;

namespace corvane {

// An instant as the store keeps it: microseconds since the Unix epoch (UTC).
struct Timestamp {
  int64_t micros = 0;
  friend auto operator<=>(const Timestamp&, const Timestamp&) = default;
};

class Value;
using ValueList = std::vector<Value>;

// A string-keyed map that keeps insertion order. A small map is searched in order; a large one keeps a hash
// of its keys as well, so that filling a map of many keys stays linear. Keys are not to be changed through
// the iterators.
class ValueMap {
 public:
  using Entry = std::pair<QString, Value>;
  ValueMap() = default;
  ValueMap(std::initializer_list<Entry> entries);

  bool contains(const QString& key) const;
  const Value* find(const QString& key) const;  // null when absent
  Value* find(const QString& key);
  const Value& value(const QString& key) const;  // a null Value when absent
  // Sets a key: replaces the value in place when present, appends otherwise.
  void insert(const QString& key, Value value);
  bool remove(const QString& key);
  Value& operator[](const QString& key);  // appends a null when absent

  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void reserve(size_t count) { _entries.reserve(count); }
  auto begin() const { return _entries.begin(); }
  auto end() const { return _entries.end(); }
  auto begin() { return _entries.begin(); }
  auto end() { return _entries.end(); }
  const std::vector<Entry>& entries() const { return _entries; }

  friend bool operator==(const ValueMap&, const ValueMap&);  // same keys in the same order, same values

 private:
  static constexpr size_t kHashedFrom = 16;  // keys
  void append(const QString& key, Value value);

  std::vector<Entry> _entries;
  QHash<QString, size_t> _positions;  // empty below kHashedFrom keys; implicitly shared, so copies stay cheap
};

class Value {
 public:
  enum class Type { Null, Bool, Int, Double, String, Timestamp, List, Map };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : _v(b) {}
  // int, long and long long so that int64_t and qint64 both convert without ambiguity on every platform.
  Value(int i) : _v(int64_t{i}) {}
  Value(long i) : _v(int64_t{i}) {}
  Value(long long i) : _v(int64_t{i}) {}
  Value(double d) : _v(d) {}
  Value(QString s) : _v(std::move(s)) {}
  Value(const char* s) : _v(QString::fromUtf8(s)) {}
  Value(Timestamp t) : _v(t) {}
  Value(ValueList l) : _v(std::make_shared<ValueList>(std::move(l))) {}
  Value(ValueMap m) : _v(std::make_shared<ValueMap>(std::move(m))) {}

  Type type() const { return static_cast<Type>(_v.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInt() const { return type() == Type::Int; }
  bool isDouble() const { return type() == Type::Double; }
  bool isNumber() const { return isInt() || isDouble(); }
  bool isString() const { return type() == Type::String; }
  bool isTimestamp() const { return type() == Type::Timestamp; }
  bool isList() const { return type() == Type::List; }
  bool isMap() const { return type() == Type::Map; }

  // Strict accessors: throw TypeError when the value is of another type.
  bool toBool() const;
  int64_t toInt() const;
  double toDouble() const;  // an Int is not accepted: use toNumber for either
  double toNumber() const;  // Int or Double
  const QString& toString() const;
  Timestamp toTimestamp() const;
  const ValueList& toList() const;
  const ValueMap& toMap() const;
  ValueList& toList();  // copy-on-write: detaches a shared list first
  ValueMap& toMap();

  // Value of a key of a map; a null Value when this is not a map or the key is absent.
  const Value& operator[](const QString& key) const;

  // Text form as a reader would show it: "null", "true", 12, 12.5, the text itself, ISO instant, JSON.
  QString toDisplayString() const;
  static const char* typeName(Type t);

  friend bool operator==(const Value& a, const Value& b);  // Int 1 and Double 1.0 differ

 private:
  std::variant<std::monostate, bool, int64_t, double, QString, Timestamp, std::shared_ptr<ValueList>,
               std::shared_ptr<ValueMap>>
      _v;
};

// A value of the wrong type where a record or a reader requires one. Reaches the caller.
class TypeError : public std::exception {
 public:
  explicit TypeError(QString message) : _message(std::move(message)), _utf8(_message.toUtf8()) {}
  const char* what() const noexcept override { return _utf8.constData(); }
  const QString& message() const { return _message; }

 private:
  QString _message;
  QByteArray _utf8;
};

// ---- JSON (key order kept; a Double always carries a decimal point or exponent so it reads back as one) ----

// Throws TypeError for a Timestamp (JSON has no date-time: local files keep date-times as ISO text) and for
// an infinite or NaN double (JSON has no form for them).
QByteArray toJson(const Value& value, bool indented = false);
// Throws JsonError on malformed text. Integers without a fraction or exponent read as Int (those beyond
// 64 bits as Double), others as Double.
Value fromJson(const QByteArray& json);

class JsonError : public std::exception {
 public:
  explicit JsonError(QString message) : _message(std::move(message)), _utf8(_message.toUtf8()) {}
  const char* what() const noexcept override { return _utf8.constData(); }
  const QString& message() const { return _message; }

 private:
  QString _message;
  QByteArray _utf8;
};

// ---- CBOR (the channels' encoding; a Timestamp is tag 1001 over its microseconds) ----

QByteArray encodeCbor(const Value& value);
QCborValue toCbor(const Value& value);  // encodeCbor's bytes as a QCborValue
// Throws TypeError for malformed bytes and for what has no Value form (byte strings, undefined, other tags,
// keys that are not text).
Value decodeCbor(QByteArrayView bytes);

// One entry of an encoded map or list: its key (empty in a list), its value's bytes (one item, not decoded)
// and how deep that value nests lists and maps (0 for a scalar, 1 + its deepest item for a list or a map).
struct CborEntry {
  QString key;
  QByteArrayView item;
  int depth = 0;
  std::vector<CborEntry> entries;  // the item's own, when it is a list or a map read to its level
};
// The entries of a map, or the items of a list, whose bytes are exactly what encodeCbor writes for it (so
// that decoding and encoding them again gives them back), for a reader that decodes only what it needs and
// keeps the rest as it came; the lists and maps of the first `levels` levels come with their entries.
// nullopt for any other bytes, which decodeCbor may still read.
std::optional<std::vector<CborEntry>> canonicalCborEntries(QByteArrayView bytes, int levels = 1);

// What a walk over a value meets, in order: each scalar, each list and map opened and closed, and in a map
// each key before its value.
class ValueVisitor {
 public:
  virtual void key(QAnyStringView name) = 0;
  virtual void text(QAnyStringView text) = 0;
  virtual void scalar(Value::Type type) = 0;  // null, a boolean, an integer, a double or a timestamp
  virtual void open(Value::Type type) = 0;    // a list or a map
  virtual void close() = 0;

 protected:
  ~ValueVisitor() = default;
};
void walkValue(const Value& value, ValueVisitor& visitor);
void walkFields(const ValueMap& map, ValueVisitor& visitor);  // as walkValue walks the map as a value
// The same walk over bytes in the form canonicalCborEntries reads, without decoding them; false (the walk
// then stopped part way) for any other bytes.
bool walkCanonicalCbor(QByteArrayView bytes, ValueVisitor& visitor);

}  // namespace corvane
