#include "service_form.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using corvane::Timestamp;
using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace cloud_test {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

// The canonical form: "yyyy-MM-ddTHH:mm:ss", then none, 3, 6 or 9 fraction digits, then "Z".
Timestamp parseCanonicalTimestamp(const QString& text) {
  // Fixed positions: the date is characters 0–9, 'T' is 10, the time is 11–18, then either 'Z' at
  // 19 or '.' at 19 followed by digits up to the final 'Z'.
  const QDateTime seconds(QDate::fromString(text.left(10), Qt::ISODate),
                          QTime::fromString(text.mid(11, 8), Qt::ISODate), QTimeZone::utc());
  // After the point; the nanoseconds beyond the microsecond are cut.
  const QString fraction = text.size() > 20 ? text.mid(20, text.size() - 21) : QString();
  // For "…T18:04:09.012Z" the fraction "012" is padded to "012000000" and cut to "012000", which
  // adds 12000 µs. For a nine-digit fraction, only the first six digits count.
  return {seconds.toSecsSinceEpoch() * kMicrosPerSecond + (fraction + "000000").left(6).toLongLong()};
}

}  // namespace

Value storedValue(const Value& canonical) {
  const ValueMap& kind = canonical.toMap();
  // The single entry's key names the kind, and that key picks the conversion below.
  if (kind.size() != 1) throw std::invalid_argument("a value holds one kind");
  const auto& [name, v] = kind.entries().front();
  if (name == "nullValue") return Value();
  if (name == "booleanValue") return v.toBool();
  if (name == "integerValue") return v.toString().toLongLong();
  if (name == "doubleValue")
    return !v.isString()           ? v.toNumber()
           : v.toString() == "NaN" ? std::numeric_limits<double>::quiet_NaN()
                                   : (v.toString().startsWith(u'-') ? -1 : 1) * std::numeric_limits<double>::infinity();
  if (name == "timestampValue") return parseCanonicalTimestamp(v.toString());
  if (name == "stringValue" || name == "referenceValue" || name == "bytesValue") return v.toString();
  if (name == "geoPointValue")
    return ValueMap{{"latitude", v["latitude"].isNull() ? 0.0 : v["latitude"].toNumber()},
                    {"longitude", v["longitude"].isNull() ? 0.0 : v["longitude"].toNumber()}};
  if (name == "arrayValue") {
    ValueList items;
    for (const Value& item : v["values"].isList() ? v["values"].toList() : ValueList{})
      items.push_back(storedValue(item));
    return items;
  }
  if (name == "mapValue") return storedFields(v["fields"]);
  throw std::invalid_argument("the stand-in keeps no " + name.toStdString());
}

ValueMap storedFields(const Value& canonical) {
  ValueMap fields;
  if (canonical.isMap())
    for (const auto& [key, value] : canonical.toMap()) fields.insert(key, storedValue(value));
  return fields;
}

Value serviceValue(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      return ValueMap{{"nullValue", Value()}};
    case Value::Type::Bool:
      return ValueMap{{"booleanValue", value}};
    case Value::Type::Int:
      return ValueMap{{"integerValue", QString::number(value.toInt())}};
    case Value::Type::Double: {
      const double d = value.toDouble();
      if (std::isnan(d)) return ValueMap{{"doubleValue", "NaN"}};
      if (std::isinf(d)) return ValueMap{{"doubleValue", d > 0 ? "Infinity" : "-Infinity"}};
      // A whole double within an integer's exact range is written as the integer's digits.
      if (d == std::trunc(d) && std::abs(d) <= 9'007'199'254'740'992.0 && !(d == 0 && std::signbit(d)))
        return ValueMap{{"doubleValue", int64_t(d)}};
      return ValueMap{{"doubleValue", d}};
    }
    case Value::Type::String:
      return ValueMap{{"stringValue", value}};
    case Value::Type::Timestamp:
      return ValueMap{{"timestampValue", serviceTimestamp(value.toTimestamp())}};
    case Value::Type::List: {
      ValueList items;
      for (const Value& item : value.toList()) items.push_back(serviceValue(item));
      return ValueMap{{"arrayValue", items.empty() ? ValueMap{} : ValueMap{{"values", std::move(items)}}}};
    }
    case Value::Type::Map:
      return ValueMap{
          {"mapValue", value.toMap().empty() ? ValueMap{} : ValueMap{{"fields", serviceFields(value.toMap())}}}};
  }
  return Value();
}

Value serviceFields(const ValueMap& fields) {
  ValueMap out;
  // Walking the entries backwards gives the reverse of the stored order: fields a, b come out as
  // b, a.
  for (auto it = fields.entries().rbegin(); it != fields.entries().rend(); ++it)
    out.insert(it->first, serviceValue(it->second));
  return out;
}

QString serviceTimestamp(Timestamp t) {
  // Floor division: for micros -1, seconds is -1 and the fraction is 999999, giving
  // 1969-12-31T23:59:59.999999000Z. Plain division would give second 0 with a negative fraction.
  const int64_t seconds = t.micros / kMicrosPerSecond - (t.micros % kMicrosPerSecond < 0 ? 1 : 0);
  const int64_t micros = t.micros - seconds * kMicrosPerSecond;
  return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toString("yyyy-MM-ddTHH:mm:ss") + u'.' +
         QString::number(micros).rightJustified(6, u'0') + "000Z";
}

bool sameValue(const Value& a, const Value& b) {
  // NaN is unequal to itself under ==, so a NaN double matches exactly when the other double is
  // NaN too.
  if (a.isDouble() && b.isDouble() && std::isnan(a.toDouble())) return std::isnan(b.toDouble());
  if (a.isList() && b.isList())
    return std::equal(a.toList().begin(), a.toList().end(), b.toList().begin(), b.toList().end(), sameValue);
  // Maps match when their sizes agree and every key of a is found in b with a matching value, in
  // any order.
  if (a.isMap() && b.isMap())
    return a.toMap().size() == b.toMap().size() &&
           std::all_of(a.toMap().begin(), a.toMap().end(), [&](const ValueMap::Entry& entry) {
             const Value* other = b.toMap().find(entry.first);
             return other && sameValue(entry.second, *other);
           });
  return a == b;
}

}  // namespace cloud_test
