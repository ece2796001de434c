/*
 * Implements Value, a variant holding null, bool, int64, double, string, timestamp, list or map,
 * and ValueMap, a map that keeps insertion order. Lists and maps sit behind shared_ptr, so copies
 * of a Value share one container until a non-const toList or toMap detaches it for the caller.
 * Each typed accessor throws TypeError naming the expected and the found type. ValueMap searches
 * its entries in order until it holds kHashedFrom of them; from then on _positions maps each key
 * to its index, and every append and remove must keep it in step.
 */
#include <corvane/date_time.h>
#include <corvane/value.h>

namespace corvane {

namespace {

// One shared null returned by reference for missing keys and non-map lookups, so the reference
// stays valid after the call returns.
const Value& nullValue() {
  static const Value null;
  return null;
}

[[noreturn]] void throwWrongType(Value::Type expected, Value::Type actual) {
  throw TypeError(QStringLiteral("expected %1, found %2")
                      .arg(QLatin1String(Value::typeName(expected)), QLatin1String(Value::typeName(actual))));
}

// Makes the shared container behind `ptr` this value's own before it is changed.
template <typename T>
T& detach(std::shared_ptr<T>& ptr) {
  // A use count above one means another Value shares this container; copying it first keeps the
  // change from showing through that other Value.
  if (ptr.use_count() > 1) ptr = std::make_shared<T>(*ptr);
  return *ptr;
}

}  // namespace

// ---- ValueMap ----

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
  _entries.reserve(entries.size());
  for (const auto& [key, value] : entries) insert(key, value);
}

bool ValueMap::contains(const QString& key) const { return find(key) != nullptr; }

const Value* ValueMap::find(const QString& key) const {
  // _positions is non-empty only while the map is at or above kHashedFrom entries, so an empty
  // index means a linear scan.
  if (!_positions.isEmpty()) {
    const auto it = _positions.constFind(key);
    return it == _positions.cend() ? nullptr : &_entries[*it].second;
  }
  for (const auto& entry : _entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

// Casting const away is sound here because this object itself is non-const.
Value* ValueMap::find(const QString& key) { return const_cast<Value*>(static_cast<const ValueMap*>(this)->find(key)); }

const Value& ValueMap::value(const QString& key) const {
  const Value* found = find(key);
  return found ? *found : nullValue();
}

void ValueMap::append(const QString& key, Value value) {
  // append does not check for an existing key; insert and operator[] call find first so that keys
  // stay unique.
  _entries.emplace_back(key, std::move(value));
  // Once indexed, only the new key is added; on first reaching kHashedFrom, every existing entry
  // is indexed at once, reserving for the vector's capacity so later appends do not rehash.
  if (!_positions.isEmpty()) {
    _positions.insert(key, _entries.size() - 1);
  } else if (_entries.size() >= kHashedFrom) {
    _positions.reserve(qsizetype(_entries.capacity()));
    for (size_t i = 0; i < _entries.size(); ++i) _positions.insert(_entries[i].first, i);
  }
}

void ValueMap::insert(const QString& key, Value value) {
  if (Value* found = find(key))
    *found = std::move(value);
  else
    append(key, std::move(value));
}

bool ValueMap::remove(const QString& key) {
  size_t removed = 0;
  if (!_positions.isEmpty()) {
    const auto it = _positions.constFind(key);
    if (it == _positions.cend()) return false;
    removed = *it;
  } else {
    while (removed < _entries.size() && _entries[removed].first != key) ++removed;
    if (removed == _entries.size()) return false;
  }
  // Erasing shifts every later entry down by one, so removing index 2 of 20 turns entries 3 to 19
  // into 2 to 18.
  _entries.erase(_entries.begin() + qsizetype(removed));
  // Below the threshold the index is dropped whole and find goes back to scanning; above it, the
  // indices from the removed position on are rewritten to their new values.
  if (_entries.size() < kHashedFrom) {
    _positions.clear();
  } else {
    _positions.remove(key);
    for (size_t i = removed; i < _entries.size(); ++i) _positions[_entries[i].first] = i;
  }
  return true;
}

Value& ValueMap::operator[](const QString& key) {
  if (Value* found = find(key)) return *found;
  // A missing key is appended as null, and a reference to the new last entry is returned.
  append(key, Value());
  return _entries.back().second;
}

// Entries are compared in order, so two maps with the same keys in a different order are unequal.
bool operator==(const ValueMap& a, const ValueMap& b) { return a._entries == b._entries; }

// ---- Value ----

bool Value::toBool() const {
  if (!isBool()) throwWrongType(Type::Bool, type());
  return std::get<bool>(_v);
}

int64_t Value::toInt() const {
  if (!isInt()) throwWrongType(Type::Int, type());
  return std::get<int64_t>(_v);
}

double Value::toDouble() const {
  if (!isDouble()) throwWrongType(Type::Double, type());
  return std::get<double>(_v);
}

double Value::toNumber() const {
  if (isInt()) return static_cast<double>(std::get<int64_t>(_v));
  return toDouble();
}

const QString& Value::toString() const {
  if (!isString()) throwWrongType(Type::String, type());
  return std::get<QString>(_v);
}

Timestamp Value::toTimestamp() const {
  if (!isTimestamp()) throwWrongType(Type::Timestamp, type());
  return std::get<Timestamp>(_v);
}

const ValueList& Value::toList() const {
  if (!isList()) throwWrongType(Type::List, type());
  return *std::get<std::shared_ptr<ValueList>>(_v);
}

const ValueMap& Value::toMap() const {
  if (!isMap()) throwWrongType(Type::Map, type());
  return *std::get<std::shared_ptr<ValueMap>>(_v);
}

ValueList& Value::toList() {
  if (!isList()) throwWrongType(Type::List, type());
  // The non-const accessors detach before returning, so writes through the reference never reach
  // copies that share the container.
  return detach(std::get<std::shared_ptr<ValueList>>(_v));
}

ValueMap& Value::toMap() {
  if (!isMap()) throwWrongType(Type::Map, type());
  return detach(std::get<std::shared_ptr<ValueMap>>(_v));
}

// A non-map yields null here instead of throwing.
const Value& Value::operator[](const QString& key) const { return isMap() ? toMap().value(key) : nullValue(); }

const char* Value::typeName(Type t) {
  switch (t) {
    case Type::Null:
      return "null";
    case Type::Bool:
      return "bool";
    case Type::Int:
      return "int";
    case Type::Double:
      return "double";
    case Type::String:
      return "string";
    case Type::Timestamp:
      return "timestamp";
    case Type::List:
      return "list";
    case Type::Map:
      return "map";
  }
  // Reached only for a value outside the enumerators listed above.
  return "unknown";
}

bool operator==(const Value& a, const Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::List: {
      const auto& l = std::get<std::shared_ptr<ValueList>>(a._v);
      const auto& r = std::get<std::shared_ptr<ValueList>>(b._v);
      // The same pointer means the same container, which skips the deep compare; otherwise
      // contents are compared element by element.
      return l == r || *l == *r;
    }
    case Value::Type::Map: {
      const auto& l = std::get<std::shared_ptr<ValueMap>>(a._v);
      const auto& r = std::get<std::shared_ptr<ValueMap>>(b._v);
      return l == r || *l == *r;
    }
    default:
      // Comparing the variants also compares their alternatives, so Value(1) and Value(1.0)
      // differ.
      return a._v == b._v;
  }
}

}  // namespace corvane
