/*
 * Converts Value to and from JSON text. Writing goes through JsonWriter, which appends straight to
 * a byte buffer. toJson uses the strict form, which throws TypeError on timestamps and non-finite
 * doubles; toDisplayString uses the display form, which writes them as quoted text. Reading parses
 * with nlohmann's ordered_json, and fromJsonTree then turns the tree into a Value recursively,
 * refusing nesting past kMaxDepth.
 */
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
  JsonWriter(Form form, bool indented) : _form(form), _indented(indented) {}

  // Moves the buffer out, so it is meant to be called once, after write.
  QByteArray take() { return std::move(_out); }

  // Appends the value at the given nesting level, which only sets the indent of its children and
  // of its closing bracket; containers recurse one level deeper for each element.
  void write(const Value& value, int level = 0) {
    switch (value.type()) {
      case Value::Type::Null:
        _out += "null";
        return;
      case Value::Type::Bool:
        _out += value.toBool() ? "true" : "false";
        return;
      case Value::Type::Int: {
        char buffer[24];
        // Twenty-four chars hold any int64, whose longest text is twenty characters including the
        // sign.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.toInt()).ptr;
        _out.append(buffer, end - buffer);
        return;
      }
      case Value::Type::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
          // The display form quotes the infinity or NaN text from QString::number instead of
          // throwing.
          if (_form == Form::Display) return writeString(QString::number(d));
          throw TypeError(QStringLiteral("JSON has no form for the double %1").arg(d));
        }
        char buffer[64];
        const char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, d);
        _out.append(buffer, end - buffer);
        return;
      }
      case Value::Type::String:
        return writeString(value.toString());
      case Value::Type::Timestamp:
        if (_form == Form::Display) return writeString(LocalDateTime::fromTimestamp(value.toTimestamp()).toIso8601());
        throw TypeError(QStringLiteral("JSON has no form for a timestamp; write date-times as ISO text"));
      case Value::Type::List: {
        const ValueList& list = value.toList();
        if (list.empty()) {
          _out += "[]";
          return;
        }
        _out += '[';
        // A comma comes before every element but the first, then the newline and indent, so
        // indented [1,2] at level 0 puts 1 and 2 on their own lines two spaces in, with ] alone on
        // the last line.
        for (size_t i = 0; i < list.size(); ++i) {
          if (i > 0) _out += ',';
          newLine(level + 1);
          write(list[i], level + 1);
        }
        newLine(level);
        _out += ']';
        return;
      }
      case Value::Type::Map: {
        const ValueMap& map = value.toMap();
        if (map.empty()) {
          _out += "{}";
          return;
        }
        _out += '{';
        bool first = true;
        for (const auto& [key, element] : map) {
          if (!first) _out += ',';
          first = false;
          newLine(level + 1);
          writeString(key);
          _out += _indented ? ": " : ":";
          write(element, level + 1);
        }
        newLine(level);
        _out += '}';
        return;
      }
    }
  }

 private:
  // Compact output adds nothing here; indented output starts a new line with two spaces per level.
  void newLine(int level) {
    if (!_indented) return;
    _out += '\n';
    _out.append(qsizetype(level) * 2, ' ');
  }

  // Escapes quotes, backslashes and control characters only; other characters stay as UTF-8. An ASCII text
  // (most keys and values) is its own UTF-8 and is read as it is, without a UTF-8 copy made first.
  void writeString(const QString& text) {
    _out += '"';
    const QStringView chars(text);
    if (std::all_of(chars.begin(), chars.end(), [](QChar c) { return c.unicode() < 0x80; })) {
      // Every unit is below 0x80 on this path, so narrowing each to char gives its UTF-8 byte.
      writeEscaped(chars.utf16(), chars.utf16() + chars.size());
    } else {
      // Bytes from 0x80 up pass through unescaped, since only bytes below 0x20, quotes and
      // backslashes are escaped.
      const QByteArray utf8 = text.toUtf8();
      const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.constData());
      writeEscaped(bytes, bytes + utf8.size());
    }
    _out += '"';
  }

  // UTF-16 code units that are all ASCII, or UTF-8 bytes.
  template <typename Unit>
  void writeEscaped(const Unit* run, const Unit* const end) {
    const auto copy = [this](const Unit* from, const Unit* to) {  // [from, to) as it is
      const qsizetype at = _out.size();
      _out.resize(at + (to - from));
      std::transform(from, to, _out.data() + at, [](Unit unit) { return char(unit); });
    };
    for (const Unit* p = run; p != end; ++p) {
      const unsigned c = *p;
      // Ordinary units are skipped and copied later in one run, when a unit needing an escape or
      // the end is reached.
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      copy(run, p);
      run = p + 1;
      switch (c) {
        case '"':
          _out += "\\\"";
          break;
        case '\\':
          _out += "\\\\";
          break;
        case '\b':
          _out += "\\b";
          break;
        case '\f':
          _out += "\\f";
          break;
        case '\n':
          _out += "\\n";
          break;
        case '\r':
          _out += "\\r";
          break;
        case '\t':
          _out += "\\t";
          break;
        default: {
          static const char hex[] = "0123456789abcdef";
          const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
          _out.append(escaped, sizeof escaped);
        }
      }
    }
    // Copies the tail after the last escape, or the whole text when nothing needed escaping.
    copy(run, end);
  }

  Form _form;
  bool _indented;
  QByteArray _out;
};

QByteArray write(const Value& value, Form form, bool indented) {
  JsonWriter writer(form, indented);
  writer.write(value);
  return writer.take();
}

Value fromJsonTree(const Json& json, int depth) {
  // The root is depth 0, so a value nested 513 levels below it throws.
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
      // Unsigned numbers up to the int64 maximum stay integers; larger ones such as
      // 18446744073709551615 become a double and lose exact digits.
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
    // Parse failures of the library come out as JsonError carrying the library's message.
    throw JsonError(QStringLiteral("malformed JSON: %1").arg(QString::fromUtf8(e.what())));
  }
  return fromJsonTree(tree, 0);
}

// Strings come back bare and timestamps as ISO text; other values, including containers holding
// those, go through the compact display-form writer.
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
