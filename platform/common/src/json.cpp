#include <corvane/date_time.h>
#include <corvane/value.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

using Json = nlohmann::ordered_json;

// Deeper documents are refused rather than risk the stack while converting them.
constexpr int kMaxDepth = 512;

// JSON proper has no date-time and no non-finite number; a display form shows them as text instead.
enum class Form { Strict, Display };

// Writes JSON straight from the value, in nlohmann's dump format (so files written before read the same):
// compact, or indented by two spaces with ": " after keys; empty containers as [] and {}; a double in the
// library's own shortest form, which always carries a decimal point or an exponent.
class JsonWriter {
 public:
  JsonWriter(Form form, bool indented) : form_(form), indented_(indented) {}

  QByteArray take() { return std::move(out_); }

  void write(const Value& value, int level = 0) {
    switch (value.type()) {
      case Value::Type::Null:
        out_ += "null";
        return;
      case Value::Type::Bool:
        out_ += value.toBool() ? "true" : "false";
        return;
      case Value::Type::Int: {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.toInt()).ptr;
        out_.append(buffer, end - buffer);
        return;
      }
      case Value::Type::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
          if (form_ == Form::Display) return writeString(QString::number(d));
          throw TypeError(QStringLiteral("JSON has no form for the double %1").arg(d));
        }
        char buffer[64];
        const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, d);
        out_.append(buffer, end - buffer);
        return;
      }
      case Value::Type::String:
        return writeString(value.toString());
      case Value::Type::Timestamp:
        if (form_ == Form::Display) return writeString(LocalDateTime::fromTimestamp(value.toTimestamp()).toIso8601());
        throw TypeError(QStringLiteral("JSON has no form for a timestamp; write date-times as ISO text"));
      case Value::Type::List: {
        const ValueList& list = value.toList();
        if (list.empty()) {
          out_ += "[]";
          return;
        }
        out_ += '[';
        for (size_t i = 0; i < list.size(); ++i) {
          if (i > 0) out_ += ',';
          newLine(level + 1);
          write(list[i], level + 1);
        }
        newLine(level);
        out_ += ']';
        return;
      }
      case Value::Type::Map: {
        const ValueMap& map = value.toMap();
        if (map.empty()) {
          out_ += "{}";
          return;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, element] : map) {
          if (!first) out_ += ',';
          first = false;
          newLine(level + 1);
          writeString(key);
          out_ += indented_ ? ": " : ":";
          write(element, level + 1);
        }
        newLine(level);
        out_ += '}';
        return;
      }
    }
  }

 private:
  void newLine(int level) {
    if (!indented_) return;
    out_ += '\n';
    out_.append(qsizetype(level) * 2, ' ');
  }

  // Escapes quotes, backslashes and control characters only; other characters stay as UTF-8. An ASCII text
  // (most keys and values) is its own UTF-8 and is read as it is, without a UTF-8 copy made first.
  void writeString(const QString& text) {
    out_ += '"';
    const QStringView chars(text);
    if (std::all_of(chars.begin(), chars.end(), [](QChar c) { return c.unicode() < 0x80; })) {
      writeEscaped(chars.utf16(), chars.utf16() + chars.size());
    } else {
      const QByteArray utf8 = text.toUtf8();
      const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.constData());
      writeEscaped(bytes, bytes + utf8.size());
    }
    out_ += '"';
  }

  // UTF-16 code units that are all ASCII, or UTF-8 bytes.
  template <typename Unit>
  void writeEscaped(const Unit* run, const Unit* const end) {
    const auto copy = [this](const Unit* from, const Unit* to) {  // [from, to) as it is
      const qsizetype at = out_.size();
      out_.resize(at + (to - from));
      std::transform(from, to, out_.data() + at, [](Unit unit) { return char(unit); });
    };
    for (const Unit* p = run; p != end; ++p) {
      const unsigned c = *p;
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      copy(run, p);
      run = p + 1;
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default: {
          static const char hex[] = "0123456789abcdef";
          const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
          out_.append(escaped, sizeof escaped);
        }
      }
    }
    copy(run, end);
  }

  Form form_;
  bool indented_;
  QByteArray out_;
};

QByteArray write(const Value& value, Form form, bool indented) {
  JsonWriter writer(form, indented);
  writer.write(value);
  return writer.take();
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
      for (const auto& [key, element] : json.items())
        map.insert(QString::fromStdString(key), fromJsonTree(element, depth + 1));
      return map;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  throw JsonError(QStringLiteral("JSON value of no known kind"));
}

}  // namespace

QByteArray toJson(const Value& value, bool indented) { return write(value, Form::Strict, indented); }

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
      return QString::fromUtf8(write(*this, Form::Display, false));
  }
}

}  // namespace corvane
