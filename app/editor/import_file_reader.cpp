#include "import_file_reader.h"

#include <corvane/document_limits.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

using Json = nlohmann::json;

constexpr qsizetype kChunkBytes = 1 << 20;  // read from the file at a time
// The longest element held to be parsed: far more text than a document's MiB takes in JSON.
constexpr qsizetype kMaxElementBytes = 8 * corvane::kMaxCloudDocumentBytes;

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

namespace {

#ifdef Q_OS_UNIX
// What a file that is not a regular one is, in a word.
QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("not a regular file");
}

[[noreturn]] void refuseKind(mode_t mode) {
  throw ImportFileError(QStringLiteral("the file is %1, not a regular file").arg(kindOf(mode)));
}

// A regular file only, behind any link: a pipe or a device is refused before it is opened, and opened without
// waiting (a pipe swapped in meanwhile would otherwise block the open until a writer comes).
std::unique_ptr<QFile> openRegular(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) throw ImportFileError(QString::fromLocal8Bit(std::strerror(errno)));
  if (!S_ISREG(info.st_mode)) refuseKind(info.st_mode);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw ImportFileError(QString::fromLocal8Bit(std::strerror(errno)));
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const mode_t mode = info.st_mode;
    ::close(fd);
    refuseKind(mode);
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw ImportFileError(file->errorString());
  }
  return file;
}
#else
std::unique_ptr<QFile> openRegular(const QString& path) {
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) throw ImportFileError(QStringLiteral("the file is not a regular file"));
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) throw ImportFileError(file->errorString());
  return file;
}
#endif

// What tells that a file was not changed between two reads of it.
struct FileStamp {
  qint64 size = -1;
  QDateTime modified;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(QIODevice& device) {
  auto* file = qobject_cast<QFile*>(&device);
  if (!file) return {device.size(), {}};
  return {file->size(), file->fileTime(QFileDevice::FileModificationTime)};
}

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
  qint64 begun = 0;  // elements of the array
  FileStamp stamp;   // the file's as its first read found it

  bool inElement = false;

  // Where byte `at` of the file lies, for a message: in or after which element of the array, and the byte.
  QString where(qint64 at) const {
    const QString byte = QStringLiteral("at byte %1").arg(at + 1);
    if (stage == Stage::AfterArray) return QStringLiteral("after the array, ") + byte;
    if (begun == 0) return byte;
    return QStringLiteral("%1 element %2, %3").arg(inElement ? "in" : "after").arg(begun).arg(byte);
  }
  [[noreturn]] void refuseAt(const QString& why, qint64 at) const {
    throw ImportFileError(QStringLiteral("%1 (%2)").arg(why, where(at)));
  }
  [[noreturn]] void refuse(const QString& why, qsizetype i) const {
    refuseAt(QStringLiteral("the file is not JSON: ") + why, offset + i);
  }

  // Reads the next chunk and checks it; false when the file has no more to give.
  bool fill() {
    if (offset == 0 && buffer.isEmpty()) stamp = stampOf(*device);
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
      if (badUtf8 >= 0) refuseAt(QStringLiteral("the file is not UTF-8 text"), badUtf8);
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

  void skipSpace() {
    while (available(at) && isSpace(byte(at))) {
      ++at;
      compact();  // a file of white space alone is read through, never held
    }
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
      if (i - at > kMaxElementBytes)
        refuse(QStringLiteral("an element takes more than %1 MiB of text").arg(kMaxElementBytes >> 20), at);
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
    const qsizetype failedAt = from + qsizetype(reader.failureAt) - 1;
    if (reader.syntaxFailure) refuse(reader.failure, failedAt);
    refuseAt(reader.failure, offset + failedAt);
  }

  // Whether the literal starts at `at` (as far as the file goes).
  bool startsLiteral(QLatin1StringView literal) {
    for (qsizetype k = 0; k < literal.size(); ++k)
      if (!available(at + k) || byte(at + k) != literal[k]) return false;
    return true;
  }

  // A file that does not start an array, told by its first bytes: nothing more of it is read.
  [[noreturn]] void refuseTop() {
    const char first = byte(at);
    const char* kind = first == '{'                               ? "an object"
                       : first == '"'                             ? "a text"
                       : startsLiteral(QLatin1StringView("null")) ? "null"
                       : startsLiteral(QLatin1StringView("true")) || startsLiteral(QLatin1StringView("false"))
                           ? "a boolean"
                       : first == '-' || (first >= '0' && first <= '9') ? "a number"
                                                                        : nullptr;
    if (!kind) refuse(QStringLiteral("it does not start with '['"), at);
    throw ImportFileError(QStringLiteral("the file holds %1, not an array").arg(QLatin1String(kind)));
  }

  std::vector<ImportElement> next(size_t count) {
    std::vector<ImportElement> elements;
    while (stage != Stage::Done && (elements.size() < count || stage == Stage::AfterArray)) {
      compact();
      // A byte-order mark is three checked bytes; asking for more would report a bad byte before the start.
      if (stage == Stage::Start && offset == 0 && at == 0 && available(0) && checked >= 3 &&
          buffer.startsWith("\xEF\xBB\xBF"))
        at = 3;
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
      ++begun;
      inElement = true;
      const qsizetype end = valueEnd();
      ElementReader reader = parse(at, end, true);
      inElement = false;
      at = end;
      stage = Stage::AfterElement;
      if (reader.isObject) elements.push_back(std::move(reader.element));
    }
    return elements;
  }
};

ImportFileReader::ImportFileReader(const QString& path) : _d(std::make_unique<State>()) {
  _d->device = openRegular(path);
}

ImportFileReader::ImportFileReader(std::unique_ptr<QIODevice> device) : _d(std::make_unique<State>()) {
  _d->device = std::move(device);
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

void ImportFileReader::rewind() {
  std::unique_ptr<QIODevice> device = std::move(_d->device);
  const FileStamp before = _d->stamp;
  *_d = State{};
  if (!device->seek(0) || stampOf(*device) != before)
    throw ImportFileError(QStringLiteral("the file changed while it was read"));
  _d->device = std::move(device);
  _d->stamp = before;
}

std::vector<ImportElement> readImportElements(const QByteArray& text) {
  ImportFileReader reader(text);
  return reader.next(std::numeric_limits<size_t>::max());
}
