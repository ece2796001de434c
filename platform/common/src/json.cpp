#include <corvane/date_time.h>
#include <corvane/value.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

// Deeper documents are refused rather than risk the stack while converting them.
constexpr int kMaxDepth = 512;

// JSON proper has no date-time and no non-finite number; a display form shows them as text instead.
enum class Form { Strict, Display };

Json toJsonTree(const Value& value, Form form) {
  switch (value.type()) {
    case Value::Type::Null:
      return nullptr;
    case Value::Type::Bool:
      return value.toBool();
    case Value::Type::Int:
      return value.toInt();
    case Value::Type::Double: {
      const double d = value.toDouble();
      if (!std::isfinite(d)) {
        if (form == Form::Display) return QString::number(d).toStdString();
        throw TypeError(QStringLiteral("JSON has no form for the double %1").arg(d));
      }
      return d;  // nlohmann writes 80.0, never 80
    }
    case Value::Type::String:
      return value.toString().toStdString();
    case Value::Type::Timestamp:
      if (form == Form::Display)
        return LocalDateTime::fromTimestamp(value.toTimestamp()).toIso8601().toStdString();
      throw TypeError(QStringLiteral("JSON has no form for a timestamp; write date-times as ISO text"));
    case Value::Type::List: {
      Json array = Json::array();
      for (const Value& element : value.toList()) array.push_back(toJsonTree(element, form));
      return array;
    }
    case Value::Type::Map: {
      Json object = Json::object();
      for (const auto& [key, element] : value.toMap()) object[key.toStdString()] = toJsonTree(element, form);
      return object;
    }
  }
  return nullptr;
}

Value fromJsonTree(const Json& json, int depth) {
  if (depth > kMaxDepth) throw JsonError(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxDepth));
  switch (json.type()) {
    case Json::value_t::null:
      return Value();
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
      return json.get<int64_t>();
    case Json::value_t::number_unsigned: {
      const auto u = json.get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(u);
      return static_cast<double>(u);
    }
    case Json::value_t::number_float:
      return json.get<double>();
    case Json::value_t::string:
      return QString::fromStdString(json.get_ref<const std::string&>());
    case Json::value_t::array: {
      ValueList list;
      list.reserve(json.size());
      for (const Json& element : json) list.push_back(fromJsonTree(element, depth + 1));
      return list;
    }
    case Json::value_t::object: {
      ValueMap map;
      for (const auto& [key, element] : json.items()) map.insert(QString::fromStdString(key), fromJsonTree(element, depth + 1));
      return map;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  throw JsonError(QStringLiteral("JSON value of no known kind"));
}

QByteArray dump(const Json& json, bool indented) {
  return QByteArray::fromStdString(json.dump(indented ? 2 : -1));
}

}  // namespace

QByteArray toJson(const Value& value, bool indented) { return dump(toJsonTree(value, Form::Strict), indented); }

Value fromJson(const QByteArray& json) {
  Json tree;
  try {
    tree = Json::parse(json.begin(), json.end());
  } catch (const Json::exception& e) {
    throw JsonError(QStringLiteral("malformed JSON: %1").arg(QString::fromUtf8(e.what())));
  }
  return fromJsonTree(tree, 0);
}

QString Value::toDisplayString() const {
  switch (type()) {
    case Type::String:
      return toString();
    case Type::Timestamp:
      return LocalDateTime::fromTimestamp(toTimestamp()).toIso8601();
    default:
      return QString::fromUtf8(dump(toJsonTree(*this, Form::Display), false));
  }
}

}  // namespace corvane
