#include "import_file_reader.h"

#include <corvane/document_limits.h>

#include <QBuffer>
#include <QFile>

#include <nlohmann/json.hpp>

#include <limits>
#include <string>

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

using Json = nlohmann::json;

constexpr qsizetype kChunkBytes = 1 << 20;  // read from the file at a time

QString notJson(const QString& why, qint64 at) {
  return QStringLiteral("the file is not JSON: %1 (at byte %2)").arg(why).arg(at + 1);
}

// The library's message without its tag ("[json.exception.parse_error.101] "), its position (counted in the
// part it was given) and the text it last read (which is the file's own).
QString libraryMessage(const nlohmann::detail::exception& e) {
  std::string message = e.what();
  if (const size_t tagEnd = message.find("] "); message.starts_with('[') && tagEnd != std::string::npos)
    message.erase(0, tagEnd + 2);
  if (message.starts_with("parse error")) {
    if (const size_t colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
  }
  if (const size_t read = message.find("; last read: '"); read != std::string::npos) {
    const size_t expected = message.find("'; expected ", read);
    message.erase(read, expected == std::string::npos ? std::string::npos : expected + 1 - read);
  }
  return QString::fromStdString(message);
}

// Builds one element of the array while the parser walks its text. Depth 1 is the element itself.
class ElementReader : public nlohmann::json_sax<Json> {
 public:
  explicit ElementReader(bool keep) : _keep(keep) {}

  bool isObject = false;
  ImportElement element;
  QString failure;  // set when the text cannot be read
  size_t failureAt = 0;
  bool syntaxFailure = false;  // not JSON, rather than a number beyond a double's range

  bool null() override { return scalar(Value()); }
  bool boolean(bool b) override { return scalar(b); }
  bool number_integer(number_integer_t i) override { return scalar(static_cast<long long>(i)); }
  bool number_unsigned(number_unsigned_t u) override {
    if (u <= static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max()))
      return scalar(static_cast<long long>(u));
    return scalar(static_cast<double>(u));
  }
  bool number_float(number_float_t d, const string_t&) override { return scalar(d); }
  bool string(string_t& s) override { return scalar(QString::fromStdString(s)); }
  bool binary(binary_t&) override { return scalar(Value()); }  // JSON text has no binary values

  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    if (!building()) return true;
    Frame& frame = _frames.back();
    QString key = QString::fromStdString(k);
    if (frame.map.contains(key)) return refuse(QStringLiteral("duplicate key \"%1\"").arg(key));
    frame.key = std::move(key);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    failure = libraryMessage(e);
    failureAt = position;
    syntaxFailure = e.id < 400;  // the library's parse errors are 1xx, its range errors 4xx
    return false;
  }

 private:
  struct Frame {
    bool isMap = true;
    ValueMap map;
    ValueList list;
    QString key;
  };

  // Inside an object element that is still being kept.
  bool building() const { return !_frames.empty(); }

  bool scalar(Value value) {
    if (building()) add(std::move(value));
    return true;
  }

  bool open(bool isMap) {
    ++_depth;
    if (_depth == 1) {
      isObject = isMap;
      if (isMap && _keep) _frames.push_back(Frame{});
    } else if (building()) {
      if (_depth - 1 > corvane::kMaxCloudNesting)
        return refuse(QStringLiteral("nested deeper than %1 levels").arg(corvane::kMaxCloudNesting));
      _frames.push_back(Frame{isMap, {}, {}, {}});
    }
    return true;
  }

  bool close() {
    if (_depth == 1 && building()) {
      element.object = std::move(_frames.back().map);
      _frames.clear();
    } else if (building()) {
      Frame frame = std::move(_frames.back());
      _frames.pop_back();
      // One call per kind: GCC's optimiser took the value of the conditional for one that might hold a
      // string and warned of it being read uninitialised.
      if (frame.isMap)
        add(Value(std::move(frame.map)));
      else
        add(Value(std::move(frame.list)));
    }
    --_depth;
    return true;
  }

  void add(Value value) {
    Frame& frame = _frames.back();
    if (frame.isMap)
      frame.map.insert(frame.key, std::move(value));
    else
      frame.list.push_back(std::move(value));
  }

  // Drops what was built of the element; the parser goes on to its end, keeping nothing.
  bool refuse(const QString& why) {
    if (element.error.isEmpty()) element.error = why;
    _frames.clear();
    return true;
  }

  const bool _keep;
  int _depth = 0;
  std::vector<Frame> _frames;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// The file is read a chunk at a time into `buffer`, which keeps the element being read and what follows
// it; bytes before `checked` are known to be UTF-8.
struct ImportFileReader::State {
  enum class Stage { Start, FirstElement, Element, AfterElement, AfterArray, Done };

  std::unique_ptr<QIODevice> device;
  QByteArray buffer;
  qint64 offset = 0;  // of buffer[0] in the file
  qsizetype at = 0;   // the next byte to read
  qsizetype checked = 0;
  qint64 badUtf8 = -1;  // where the file stops being UTF-8, once seen
  bool eof = false;
  Stage stage = Stage::Start;

  // Reads the next chunk and checks it; false when the file has no more to give.
  bool fill() {
    const qsizetype before = buffer.size();
    buffer.resize(before + kChunkBytes);
    const qint64 got = device->read(buffer.data() + before, kChunkBytes);
    buffer.resize(before + qMax<qint64>(got, 0));
    if (got < 0) throw ImportFileError(device->errorString());
    eof = got == 0;
    checkUtf8();
    return got > 0;
  }

  // Makes byte i (== checked) readable: false at the end of the file; throws where the file is not UTF-8.
  bool extend(qsizetype i) {
    while (i >= checked) {
      if (badUtf8 >= 0)
        throw ImportFileError(QStringLiteral("the file is not UTF-8 text (at byte %1)").arg(badUtf8 + 1));
      if (eof || !fill()) {
        if (i >= checked && badUtf8 >= 0) continue;  // a character cut off by the end of the file
        return false;
      }
    }
    return true;
  }

  // Advances `checked` over whole, well-formed UTF-8 characters; a character cut off by the buffer's end
  // waits for the next chunk unless the file has ended.
  void checkUtf8() {
    const auto* p = reinterpret_cast<const uchar*>(buffer.constData());
    const qsizetype n = buffer.size();
    qsizetype i = checked;
    while (i < n) {
      const uchar c = p[i];
      if (c < 0x80) {
        ++i;
        continue;
      }
      const int length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
      if (length == 0) break;
      if (n - i < length) {
        if (!eof) {
          checked = i;
          return;
        }
        break;
      }
      char32_t code = c & (0x7F >> length);
      bool continued = true;
      for (int k = 1; k < length; ++k) {
        continued = continued && (p[i + k] & 0xC0) == 0x80;
        code = code << 6 | (p[i + k] & 0x3F);
      }
      const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      if (!continued || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) break;
      i += length;
    }
    if (i < n) badUtf8 = offset + i;
    checked = i;
  }

  bool available(qsizetype i) { return i < checked || extend(i); }
  char byte(qsizetype i) const { return buffer.constData()[i]; }

  [[noreturn]] void refuse(const QString& why, qsizetype i) const { throw ImportFileError(notJson(why, offset + i)); }

  void skipSpace() {
    while (available(at) && isSpace(byte(at))) ++at;
  }

  // Drops what was read before the current element once it is a chunk's worth.
  void compact() {
    if (at < kChunkBytes) return;
    buffer.remove(0, at);
    offset += at;
    checked -= at;
    at = 0;
  }

  // The end of the value that starts at `at`: after its closing bracket or quote, or before the byte that
  // ends a number or a literal. Strings are followed so that brackets inside them do not count.
  qsizetype valueEnd() {
    const char first = byte(at);
    if (first == ',' || first == ']' || first == '}' || first == ':')
      refuse(QStringLiteral("an element is missing"), at);
    const bool scalar = first != '{' && first != '[' && first != '"';
    int depth = 0;
    bool inText = first == '"';
    bool escaped = false;
    for (qsizetype i = at + (inText ? 1 : 0);; ++i) {
      if (!available(i)) {
        if (scalar) return i;
        refuse(QStringLiteral("the file ends inside an element"), i);
      }
      const char c = byte(i);
      if (scalar) {
        if (isSpace(c) || c == ',' || c == ']' || c == '}' || c == '[' || c == '{' || c == '"' || c == ':') return i;
      } else if (inText) {
        if (escaped)
          escaped = false;
        else if (c == '\\')
          escaped = true;
        else if (c == '"') {
          inText = false;
          if (depth == 0) return i + 1;
        }
      } else if (c == '"') {
        inText = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        return i + 1;
      }
    }
  }

  // Parses buffer[from, to); throws when it is not JSON.
  ElementReader parse(qsizetype from, qsizetype to, bool keep) const {
    ElementReader reader(keep);
    const char* begin = buffer.constData() + from;
    bool parsed = false;
    try {
      parsed = Json::sax_parse(begin, begin + (to - from), &reader);
    } catch (const std::exception& e) {
      refuse(QString::fromUtf8(e.what()), from);
    }
    if (parsed) return reader;
    const qint64 failedAt = offset + from + qint64(reader.failureAt) - 1;
    if (reader.syntaxFailure) throw ImportFileError(notJson(reader.failure, failedAt));
    throw ImportFileError(QStringLiteral("%1 (at byte %2)").arg(reader.failure).arg(failedAt + 1));
  }

  // A file that does not start an array: what it holds, read whole, tells "not JSON" from "not an array".
  [[noreturn]] void refuseTop() {
    while (extend(checked)) {
    }
    parse(at, buffer.size(), false);
    const char first = byte(at);
    const char* kind = first == '{'                   ? "an object"
                       : first == '"'                 ? "a text"
                       : first == 'n'                 ? "null"
                       : first == 't' || first == 'f' ? "a boolean"
                                                      : "a number";
    throw ImportFileError(QStringLiteral("the file holds %1, not an array").arg(QLatin1String(kind)));
  }

  std::vector<ImportElement> next(size_t count) {
    std::vector<ImportElement> elements;
    while (stage != Stage::Done && (elements.size() < count || stage == Stage::AfterArray)) {
      compact();
      if (stage == Stage::Start && available(2) && offset == 0 && at == 0 && buffer.startsWith("\xEF\xBB\xBF")) at = 3;
      skipSpace();
      if (!available(at)) {
        if (stage == Stage::AfterArray) {
          stage = Stage::Done;
          break;
        }
        refuse(stage == Stage::Start ? QStringLiteral("the file is empty")
                                     : QStringLiteral("the file ends inside the array"),
               at);
      }
      const char c = byte(at);
      switch (stage) {
        case Stage::Start:
          if (c != '[') refuseTop();
          ++at;
          stage = Stage::FirstElement;
          continue;
        case Stage::AfterArray:
          refuse(QStringLiteral("more follows the array"), at);
        case Stage::AfterElement:
          if (c != ',' && c != ']') refuse(QStringLiteral("an element is not followed by ',' or ']'"), at);
          ++at;
          stage = c == ',' ? Stage::Element : Stage::AfterArray;
          continue;
        case Stage::FirstElement:
          if (c == ']') {
            ++at;
            stage = Stage::AfterArray;
            continue;
          }
          break;
        case Stage::Element:
        case Stage::Done:
          break;
      }
      const qsizetype end = valueEnd();
      ElementReader reader = parse(at, end, true);
      at = end;
      stage = Stage::AfterElement;
      if (reader.isObject) elements.push_back(std::move(reader.element));
    }
    return elements;
  }
};

ImportFileReader::ImportFileReader(const QString& path) : _d(std::make_unique<State>()) {
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) throw ImportFileError(file->errorString());
  _d->device = std::move(file);
}

ImportFileReader::ImportFileReader(const QByteArray& text) : _d(std::make_unique<State>()) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(text);
  buffer->open(QIODevice::ReadOnly);
  _d->device = std::move(buffer);
}

ImportFileReader::~ImportFileReader() = default;
ImportFileReader::ImportFileReader(ImportFileReader&&) noexcept = default;
ImportFileReader& ImportFileReader::operator=(ImportFileReader&&) noexcept = default;

std::vector<ImportElement> ImportFileReader::next(size_t count) { return _d->next(count); }

bool ImportFileReader::atEnd() const { return _d->stage == State::Stage::Done; }

std::vector<ImportElement> readImportElements(const QByteArray& text) {
  ImportFileReader reader(text);
  return reader.next(std::numeric_limits<size_t>::max());
}
