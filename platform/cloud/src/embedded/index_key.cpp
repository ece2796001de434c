/*
 * Maps a value to its index key. The rank orders the kinds, and the SQL value orders values within
 * a rank. Ints and doubles share rank 2, so 1 sorts before 1.5. Every list shares one key and
 * every map shares one key, which is why isFilterable turns them away.
 */
#include "index_key.h"

#include <cmath>
#include <limits>

namespace corvane::cloud {

IndexKey indexKey(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      return {0, qint64(0)};
    case Value::Type::Bool:
      return {1, qint64(value.toBool() ? 1 : 0)};
    case Value::Type::Int:
      return {2, qint64(value.toInt())};
    case Value::Type::Double: {
      // SQLite stores NaN as NULL; it sorts before every number instead.
      const double d = value.toDouble();
      return {2, std::isnan(d) ? -std::numeric_limits<double>::infinity() : d};
    }
    case Value::Type::Timestamp:
      return {3, qint64(value.toTimestamp().micros)};
    case Value::Type::String:
      return {4, value.toString()};
    case Value::Type::List:
      return {5, qint64(0)};
    case Value::Type::Map:
      return {6, qint64(0)};
  }
  // Reached only when value.type() matches none of the cases above; the key is then the same as
  // null's.
  return {0, qint64(0)};
}

bool isFilterable(const Value& value) { return !value.isList() && !value.isMap(); }

}  // namespace corvane::cloud
