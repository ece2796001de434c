/*
 * Converts between the store's Value trees and Cloud Firestore's REST JSON forms, recursing
 * through lists and maps so that each nested value takes the same path as a top-level one.
 * Timestamps cross as RFC 3339 text, computed from microseconds since the Unix epoch by way of
 * Julian day numbers. Field names become field path segments, and mergeMask builds an update mask
 * from them. Anything read from the service that fits no known form ends in
 * CallFailure("internal") through one shared helper, so a malformed answer never yields a partial
 * value.
 */
#include "firestore_value.h"

#include "call.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace corvane::cloud::rest {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kSecondsPerDay = 86'400;
// The Julian day number of 1970-01-01: days since the epoch plus this give a QDate through
// fromJulianDay, and toJulianDay minus it gives them back.
constexpr int64_t kUnixEpochJulianDay = 2'440'588;

// Division that rounds toward negative infinity where C++ truncates toward zero: floorDiv(-1,
// 1000000) is 0 - 1 = -1, because the remainder -1 is non-zero and the signs differ, which keeps
// times before 1970 on the earlier second.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Never returns, so the readers below may end on it without a value of their own.
[[noreturn]] void unreadable(const QString& what) {
  throw CallFailure("internal",
                    QStringLiteral("The cloud document store sent %1, which this client cannot read.").arg(what));
}

// JSON has no NaN or infinities, so these travel under the service's text names and every finite
// double as a plain number.
Value doubleForm(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return d;
}

double readDouble(const Value& json) {
  if (json.isNumber()) return json.toNumber();  // a whole double may come without a decimal point
  if (json.isString()) {
    const QString& text = json.toString();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  unreadable(QStringLiteral("the double %1").arg(json.toDisplayString()));
}

// Either a JSON integer or a text is read; a text such as "12.5", or one beyond the int64 range,
// makes toLongLong fail and the read throw.
int64_t readInteger(const Value& json) {
  if (json.isInt()) return json.toInt();
  bool ok = false;
  const qint64 i = json.isString() ? json.toString().toLongLong(&ok) : 0;
  if (!ok) unreadable(QStringLiteral("the integer %1").arg(json.toDisplayString()));
  return i;
}

}  // namespace

Value toFirestoreValue(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      return ValueMap{{"nullValue", nullptr}};
    case Value::Type::Bool:
      return ValueMap{{"booleanValue", value.toBool()}};
    case Value::Type::Int:
      return ValueMap{{"integerValue", QString::number(value.toInt())}};
    case Value::Type::Double:
      return ValueMap{{"doubleValue", doubleForm(value.toDouble())}};
    case Value::Type::String:
      return ValueMap{{"stringValue", value.toString()}};
    case Value::Type::Timestamp:
      return ValueMap{{"timestampValue", toRfc3339(value.toTimestamp())}};
    case Value::Type::List: {
      ValueList values;
      values.reserve(value.toList().size());
      for (const Value& item : value.toList()) values.push_back(toFirestoreValue(item));
      return ValueMap{{"arrayValue", ValueMap{{"values", std::move(values)}}}};
    }
    case Value::Type::Map:
      return ValueMap{{"mapValue", ValueMap{{"fields", toFirestoreFields(value.toMap())}}}};
  }
  return ValueMap{{"nullValue", nullptr}};
}

Value fromFirestoreValue(const Value& json) {
  // A Firestore value is a map with exactly one key, its kind, whose entry holds the form.
  if (!json.isMap() || json.toMap().size() != 1) unreadable(QStringLiteral("a malformed value"));
  const auto& [kind, form] = *json.toMap().begin();
  if (kind == "nullValue") return {};
  if (kind == "booleanValue" && form.isBool()) return form.toBool();
  if (kind == "integerValue") return readInteger(form);
  if (kind == "doubleValue") return readDouble(form);
  if (kind == "stringValue" && form.isString()) return form.toString();
  if (kind == "timestampValue" && form.isString()) {
    if (std::optional<Timestamp> t = parseRfc3339(form.toString())) return *t;
    unreadable(QStringLiteral("the timestamp \"%1\"").arg(form.toString()));
  }
  if (kind == "arrayValue" && form.isMap()) {
    ValueList list;
    // An absent "values" reads as an empty list.
    if (const Value* values = form.toMap().find("values")) {
      if (!values->isList()) unreadable(QStringLiteral("a malformed array"));
      for (const Value& item : values->toList()) list.push_back(fromFirestoreValue(item));
    }
    return list;
  }
  // An absent "fields" comes as null and so gives an empty map.
  if (kind == "mapValue" && form.isMap()) return fromFirestoreFields(form["fields"]);
  // Kinds this store never writes, which another client of the project may: held in the nearest value,
  // so that a reader that does not know the field passes it by.
  if ((kind == "bytesValue" || kind == "referenceValue") && form.isString()) return form.toString();
  if (kind == "geoPointValue" && form.isMap()) {
    const auto coordinate = [&form](const char* name) { return form[name].isNull() ? 0.0 : readDouble(form[name]); };
    return ValueMap{{"latitude", coordinate("latitude")}, {"longitude", coordinate("longitude")}};
  }
  unreadable(QStringLiteral("a value of the kind \"%1\"").arg(kind));
}

Value toFirestoreFields(const ValueMap& map) {
  ValueMap fields;
  for (const auto& [key, value] : map) fields.insert(key, toFirestoreValue(value));
  return fields;
}

ValueMap fromFirestoreFields(const Value& fields) {
  ValueMap map;
  if (fields.isNull()) return map;
  if (!fields.isMap()) unreadable(QStringLiteral("malformed fields"));
  for (const auto& [key, value] : fields.toMap()) map.insert(key, fromFirestoreValue(value));
  return map;
}

QString toRfc3339(Timestamp t) {
  // Worked for t.micros = -1: seconds = -1 and micros = 999999; days = -1 and inDay = 86399, that
  // is 23:59:59; Julian day 2440587 is 1969-12-31, which gives "1969-12-31T23:59:59.999999Z".
  const int64_t seconds = floorDiv(t.micros, kMicrosPerSecond);
  const int64_t micros = t.micros - seconds * kMicrosPerSecond;
  const int64_t days = floorDiv(seconds, kSecondsPerDay);
  const int64_t inDay = seconds - days * kSecondsPerDay;
  const QDate date = QDate::fromJulianDay(kUnixEpochJulianDay + days);
  return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", date.year(), date.month(), date.day(),
                           int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60), int(micros));
}

std::optional<Timestamp> parseRfc3339(const QString& text) {
  static const QRegularExpression form(
      R"(^(\d{4})-(\d\d)-(\d\d)[Tt](\d\d):(\d\d):(\d\d)(?:\.(\d{1,9}))?(?:([Zz])|([+-])(\d\d):(\d\d))$)");
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return std::nullopt;
  auto number = [&](int group) { return m.captured(group).toInt(); };
  const QDate date(number(1), number(2), number(3));
  const int hour = number(4), minute = number(5), second = number(6);
  // QDate rejects impossible days such as February 30; a second of 60 is refused as well.
  if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // The fraction is padded or cut to six digits: "5" becomes 500000 microseconds, "123456789"
  // becomes 123456, and no fraction gives 0.
  const int64_t micros = m.captured(7).leftJustified(6, '0').left(6).toLongLong();
  int64_t offsetSeconds = 0;
  // Without Z, the offset is subtracted to reach UTC: "+02:00" gives 7200 seconds, so 12:00+02:00
  // reads as 10:00 UTC.
  if (m.captured(8).isEmpty()) {
    if (number(10) > 23 || number(11) > 59) return std::nullopt;
    offsetSeconds = (m.captured(9) == "-" ? -1 : 1) * (number(10) * 3600 + number(11) * 60);
  }
  const int64_t seconds =
      (date.toJulianDay() - kUnixEpochJulianDay) * kSecondsPerDay + hour * 3600 + minute * 60 + second - offsetSeconds;
  return Timestamp{seconds * kMicrosPerSecond + micros};
}

QString fieldPathSegment(const QString& name) {
  static const QRegularExpression simple(R"(^[A-Za-z_][A-Za-z_0-9]*$)");
  if (simple.match(name).hasMatch()) return name;
  QString quoted = name;
  // Backslashes are doubled before the backticks are escaped, so the backslash added to a backtick
  // is not doubled again: a`b becomes `a\`b`.
  quoted.replace('\\', QStringLiteral("\\\\")).replace('`', QStringLiteral("\\`"));
  return u'`' + quoted + u'`';
}

QStringList mergeMask(const ValueMap& data) {
  QStringList paths;
  for (const auto& [key, value] : data) {
    const QString segment = fieldPathSegment(key);
    // Worked: {"a": {"b": 1, "c": {}}, "x y": 2} gives "a.b", "a.c" and "`x y`", the empty map "c"
    // counting as a leaf.
    if (value.isMap() && !value.toMap().empty()) {
      for (const QString& inner : mergeMask(value.toMap())) paths << segment + u'.' + inner;
    } else {
      paths << segment;
    }
  }
  return paths;
}

}  // namespace corvane::cloud::rest
