#include <corvane/value.h>

#include <QCborValue>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace corvane {

namespace {

constexpr QCborTag kTimestampTag = QCborTag(1001);

// Deeper input is refused rather than risk the stack while decoding it (as QCborValue::fromCbor does).
constexpr int kMaxDepth = 1024;

[[noreturn]] void throwNoValueForm(const char* what) {
  throw TypeError(QStringLiteral("CBOR %1 has no value form").arg(QLatin1String(what)));
}

// Writes definite-length items straight into the bytes, as QCborStreamWriter would encode them (doubles
// in 64 bits, texts in UTF-8) without its device write for every item.
class Encoder {
 public:
  QByteArray encode(const Value& value) && {
    write(value);
    _bytes.resize(_size);
    return std::move(_bytes);
  }

 private:
  void write(const Value& value) {
    switch (value.type()) {
      case Value::Type::Null:
        *room(1) = char(0xf6);
        return;
      case Value::Type::Bool:
        *room(1) = char(value.toBool() ? 0xf5 : 0xf4);
        return;
      case Value::Type::Int:
        writeInteger(value.toInt());
        return;
      case Value::Type::Double: {
        *room(1) = char(0xfb);
        appendBigEndian(qToBigEndian(std::bit_cast<quint64>(value.toDouble())), 8);
        return;
      }
      case Value::Type::String:
        writeText(value.toString());
        return;
      case Value::Type::Timestamp:
        head(6, quint64(kTimestampTag));
        writeInteger(value.toTimestamp().micros);
        return;
      case Value::Type::List:
        head(4, value.toList().size());
        for (const Value& element : value.toList()) write(element);
        return;
      case Value::Type::Map:
        head(5, value.toMap().size());
        for (const auto& [key, element] : value.toMap()) {
          writeText(key);
          write(element);
        }
        return;
    }
  }

  // The next `count` bytes to write, the buffer grown (doubling) when they do not fit: cheaper than an
  // append for every item.
  char* room(qsizetype count) {
    if (_size + count > _bytes.size()) _bytes.resize(std::max(2 * _bytes.size(), _size + count + 64));
    char* at = _bytes.data() + _size;
    _size += count;
    return at;
  }

  // `count` bytes of a number already in big-endian order, taken from its low end in memory.
  void appendBigEndian(quint64 bigEndian, int count) {
    std::memcpy(room(count), reinterpret_cast<const char*>(&bigEndian) + (8 - count), size_t(count));
  }

  // An item's head: its major type and its argument in the fewest bytes.
  void head(int major, quint64 argument) {
    const char type = char(major << 5);
    if (argument < 24) {
      *room(1) = char(type | char(argument));
    } else if (argument <= 0xff) {
      char* at = room(2);
      at[0] = char(type | 24);
      at[1] = char(argument);
    } else if (argument <= 0xffff) {
      *room(1) = char(type | 25);
      appendBigEndian(qToBigEndian(argument), 2);
    } else if (argument <= 0xffffffff) {
      *room(1) = char(type | 26);
      appendBigEndian(qToBigEndian(argument), 4);
    } else {
      *room(1) = char(type | 27);
      appendBigEndian(qToBigEndian(argument), 8);
    }
  }

  void writeInteger(int64_t i) {
    if (i >= 0)
      head(0, quint64(i));
    else
      head(1, quint64(-1 - i));
  }

  void writeText(const QString& text) {
    // Most texts (every key, most values) are ASCII: their UTF-8 is their Latin-1, written in place.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
      head(3, quint64(text.size()));
      std::transform(text.begin(), text.end(), room(text.size()), [](QChar c) { return char(c.unicode()); });
      return;
    }
    const QByteArray utf8 = text.toUtf8();
    head(3, quint64(utf8.size()));
    std::memcpy(room(utf8.size()), utf8.constData(), size_t(utf8.size()));
  }

  QByteArray _bytes;
  qsizetype _size = 0;  // written so far; _bytes holds room beyond
};

bool isAscii(QByteArrayView utf8) {
  return std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
}

QString text(QByteArrayView utf8) {
  if (isAscii(utf8)) return QString::fromLatin1(utf8);
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = decoder(utf8);
  if (decoder.hasError()) throw TypeError(QStringLiteral("malformed CBOR text: not UTF-8"));
  return decoded;
}

// Reads items straight from the bytes, with QCborValue's readings of them: an integer beyond 64 bits
// becomes a Double, as do half and single precision floats; lengths may be indefinite and texts chunked.
class Decoder {
 public:
  explicit Decoder(QByteArrayView bytes)
      : _at(reinterpret_cast<const uchar*>(bytes.constData())), _end(_at + bytes.size()), _begin(_at) {}

  Value decode() {
    Value value = read(0);
    if (_at != _end) throw TypeError(QStringLiteral("malformed CBOR: %1 bytes after the value").arg(_end - _at));
    return value;
  }

 private:
  static constexpr uchar kBreak = 0xff;
  static constexpr uchar kIndefinite = 31;  // the low bits of a head whose length is indefinite

  [[noreturn]] void malformed(const char* what) const {
    throw TypeError(QStringLiteral("malformed CBOR at byte %1: %2").arg(_at - _begin).arg(QLatin1String(what)));
  }

  uchar peek() const {
    if (_at == _end) malformed("the bytes end inside a value");
    return *_at;
  }

  quint64 bigEndian(int count) {
    if (_end - _at < count) malformed("the bytes end inside a value");
    quint64 value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | *_at++;
    return value;
  }

  // The argument of the head just read, from its low five bits.
  quint64 argument(uchar info) {
    if (info < 24) return info;
    if (info <= 27) return bigEndian(1 << (info - 24));
    malformed(info == kIndefinite ? "an indefinite length where none may be" : "reserved head");
  }
  // A length, or nullopt for an indefinite one.
  std::optional<quint64> length(uchar info) {
    if (info == kIndefinite) return std::nullopt;
    return argument(info);
  }

  // Whether the next item is the break that ends an indefinite container (and steps over it).
  bool atBreak() {
    if (peek() != kBreak) return false;
    ++_at;
    return true;
  }

  static Value integer(int major, quint64 n) {
    constexpr quint64 kMax = quint64(std::numeric_limits<int64_t>::max());
    if (major == 0) return n <= kMax ? Value(int64_t(n)) : Value(double(n));
    return n <= kMax ? Value(-1 - int64_t(n)) : Value(-1.0 - double(n));  // the item is -1 - n
  }

  // A text's UTF-8 bytes: a view of the input when in one piece, else the chunks joined in _utf8.
  QByteArrayView utf8(uchar info) {
    if (info != kIndefinite) return piece(argument(info));
    _utf8.resize(0);
    while (!atBreak()) {
      const uchar head = *_at++;
      if (head >> 5 != 3) malformed("a text chunk that is not a text");
      _utf8.append(piece(argument(head & 0x1f)));
    }
    return _utf8;
  }
  QByteArrayView piece(quint64 size) {
    if (size > quint64(_end - _at)) malformed("a text longer than the bytes left");
    const QByteArrayView view(_at, qsizetype(size));
    _at += size;
    return view;
  }

  // Map keys repeat from one document to the next: each is made once a decoding and shared after.
  QString key(QByteArrayView utf8) {
    const QByteArray probe = QByteArray::fromRawData(utf8.data(), utf8.size());
    if (const auto known = _keys.constFind(probe); known != _keys.constEnd()) return *known;
    QString decoded = text(utf8);
    _keys.insert(utf8.toByteArray(), decoded);
    return decoded;
  }

  // Containers declare their length: reserve no more than the bytes left could hold (each item takes
  // `bytesEach` at least).
  size_t reservable(quint64 length, int bytesEach) const {
    return size_t(std::min<quint64>(length, quint64(_end - _at) / bytesEach));
  }

  Value read(int depth) {
    if (depth > kMaxDepth) throw TypeError(QStringLiteral("CBOR nested deeper than %1 levels").arg(kMaxDepth));
    const uchar head = peek();
    ++_at;
    const int major = head >> 5;
    const uchar info = head & 0x1f;
    switch (major) {
      case 0:
      case 1:
        return integer(major, argument(info));
      case 2:
        throwNoValueForm("byte string");
      case 3:
        return text(utf8(info));
      case 4: {
        ValueList list;
        const std::optional<quint64> size = length(info);
        if (!size) {
          while (!atBreak()) list.push_back(read(depth + 1));
        } else {
          list.reserve(reservable(*size, 1));
          for (quint64 i = 0; i < *size; ++i) list.push_back(read(depth + 1));
        }
        return list;
      }
      case 5: {
        ValueMap map;
        const std::optional<quint64> size = length(info);
        if (size) map.reserve(reservable(*size, 2));  // a key and its value
        for (quint64 i = 0; size ? i < *size : !atBreak(); ++i) {
          const uchar keyHead = peek();
          if (keyHead >> 5 != 3) throwNoValueForm("map key that is not text");
          ++_at;
          const QString name = key(utf8(keyHead & 0x1f));
          map.insert(name, read(depth + 1));
        }
        return map;
      }
      case 6: {
        if (argument(info) == quint64(kTimestampTag)) {
          const uchar inner = peek();
          if (inner >> 5 <= 1 && (inner & 0x1f) != kIndefinite) {
            ++_at;
            const Value micros = integer(inner >> 5, argument(inner & 0x1f));
            if (micros.isInt()) return Timestamp{micros.toInt()};
          }
        }
        throwNoValueForm("tag");
      }
      default:
        return simple(info);
    }
  }

  // As the CBOR standard's appendix decodes a half-precision float.
  static double halfFloat(quint16 half) {
    const int exponent = (half >> 10) & 0x1f;
    const int mantissa = half & 0x3ff;
    double value;
    if (exponent == 0)
      value = std::ldexp(mantissa, -24);
    else if (exponent != 31)
      value = std::ldexp(mantissa + 1024, exponent - 25);
    else
      value = mantissa == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    return half & 0x8000 ? -value : value;
  }

  Value simple(uchar info) {
    switch (info) {
      case 20:
        return false;
      case 21:
        return true;
      case 22:
        return Value();
      case 23:
        throwNoValueForm("undefined");
      case 25:
        return halfFloat(quint16(bigEndian(2)));
      case 26:
        return double(std::bit_cast<float>(quint32(bigEndian(4))));
      case 27:
        return std::bit_cast<double>(bigEndian(8));
      case 31:
        malformed("a break outside an indefinite container");
      default:
        if (info == 24) bigEndian(1);
        if (info >= 28) malformed("reserved head");
        throwNoValueForm("value");
    }
  }

  const uchar* _at;
  const uchar* const _end;
  const uchar* const _begin;
  QByteArray _utf8;  // the chunks of a chunked text
  QHash<QByteArray, QString> _keys;
};

// Reads the items of bytes written exactly as Encoder writes them, without building their values: each
// item's extent and nesting depth. Gives up at the first byte another encoding of the same value would not
// have, or that Decoder would refuse.
class CanonicalReader {
 public:
  // levels: how many levels of lists and maps give their entries (1: the outermost one's only).
  CanonicalReader(QByteArrayView bytes, int levels, ValueVisitor* visitor = nullptr)
      : _at(reinterpret_cast<const uchar*>(bytes.data())),
        _end(_at + bytes.size()),
        _levels(levels),
        _visitor(visitor) {}

  std::optional<std::vector<CborEntry>> entries() {
    if (_at == _end || (*_at >> 5 != 4 && *_at >> 5 != 5)) return std::nullopt;
    std::vector<CborEntry> entries;
    if (item(0, &entries) < 0 || _at != _end) return std::nullopt;
    return entries;
  }

 private:
  static constexpr quint64 kMaxInt = quint64(std::numeric_limits<int64_t>::max());
  static constexpr size_t kMaxKeyTexts = 32;

  // A head with its argument in the fewest bytes, as Encoder::head writes it.
  bool head(int& major, quint64& argument) {
    if (_at == _end) return false;
    const uchar first = *_at++;
    major = first >> 5;
    const uchar info = first & 0x1f;
    if (info < 24) {
      argument = info;
      return true;
    }
    if (info > 27) return false;
    const int count = 1 << (info - 24);
    if (_end - _at < count) return false;
    argument = 0;
    for (int i = 0; i < count; ++i) argument = (argument << 8) | *_at++;
    // The shortest form: a smaller argument would have fitted in the head before.
    static constexpr quint64 kLeast[] = {24, 0x100, 0x10000, 0x100000000};
    return argument >= kLeast[info - 24];
  }

  // A text's bytes, when they are the UTF-8 that Encoder writes for the text Decoder reads from them.
  std::optional<QByteArrayView> textItem(quint64 size) {
    if (size > quint64(_end - _at)) return std::nullopt;
    const QByteArrayView utf8(_at, qsizetype(size));
    _at += size;
    if (!isAscii(utf8)) {
      try {
        if (text(utf8).toUtf8() != utf8) return std::nullopt;  // e.g. a leading byte order mark is dropped
      } catch (const TypeError&) {
        return std::nullopt;
      }
    }
    return utf8;
  }

  // A map key: a text, kept to check that a map's keys are distinct.
  std::optional<QByteArrayView> keyItem() {
    int major = 0;
    quint64 size = 0;
    if (!head(major, size) || major != 3) return std::nullopt;
    std::optional<QByteArrayView> key = textItem(size);
    if (key) _keys.push_back(*key);
    if (key && _visitor) _visitor->key(QUtf8StringView(key->data(), key->size()));
    return key;
  }

  // A key's text. The maps of a call repeat a few keys (a batch's 500 writes and their documents name the
  // same fields): each distinct key is made once and shared.
  QString keyText(QByteArrayView utf8) {
    for (const auto& [bytes, made] : _keyTexts)
      if (bytes == utf8) return made;
    QString made = text(utf8);
    if (_keyTexts.size() < kMaxKeyTexts) _keyTexts.emplace_back(utf8, made);
    return made;
  }

  // Whether the keys read since `from` differ from one another (Decoder keeps the last of equal keys, so
  // Encoder would write fewer entries); forgets them.
  bool distinctKeys(size_t from) {
    const auto begin = _keys.begin() + qsizetype(from);
    bool distinct = true;
    if (_keys.end() - begin <= 16) {  // most maps: comparing each pair costs less than sorting
      for (auto key = begin; distinct && key != _keys.end(); ++key) distinct = std::find(begin, key, *key) == key;
    } else {
      std::sort(begin, _keys.end());
      distinct = std::adjacent_find(begin, _keys.end()) == _keys.end();
    }
    _keys.resize(from);
    return distinct;
  }

  // The nesting depth of the next item, stepping over it; -1 when it is not in Encoder's form. The entries
  // of a list or map go to `entries` when it is given.
  int item(int level, std::vector<CborEntry>* entries = nullptr) {
    if (_at == _end || level > kMaxDepth) return -1;
    if (const uchar first = *_at; first >> 5 == 7) {  // Encoder writes only these simple values and doubles
      ++_at;
      if (first == 0xf4 || first == 0xf5 || first == 0xf6)
        return visited(first == 0xf6 ? Value::Type::Null : Value::Type::Bool);
      if (first != 0xfb || _end - _at < 8) return -1;
      _at += 8;
      return visited(Value::Type::Double);
    }
    int major = 0;
    quint64 argument = 0;
    if (!head(major, argument)) return -1;
    switch (major) {
      case 0:
      case 1:
        return argument <= kMaxInt ? visited(Value::Type::Int) : -1;  // beyond 64 bits Decoder reads a Double
      case 3: {
        const std::optional<QByteArrayView> utf8 = textItem(argument);
        if (utf8 && _visitor) _visitor->text(QUtf8StringView(utf8->data(), utf8->size()));
        return utf8 ? 0 : -1;
      }
      case 4:
      case 5:
        return container(major == 5, argument, level, entries);
      case 6: {
        if (argument != quint64(kTimestampTag)) return -1;
        int inner = 0;
        quint64 micros = 0;
        return head(inner, micros) && inner <= 1 && micros <= kMaxInt ? visited(Value::Type::Timestamp) : -1;
      }
      default:
        return -1;  // byte strings
    }
  }

  // A list's or a map's items after its head.
  int container(bool isMap, quint64 size, int level, std::vector<CborEntry>* entries) {
    if (_visitor) _visitor->open(isMap ? Value::Type::Map : Value::Type::List);
    const size_t keys = _keys.size();
    if (entries) entries->reserve(size_t(std::min<quint64>(size, quint64(_end - _at))));
    int deepest = 0;
    for (quint64 i = 0; i < size; ++i) {
      CborEntry entry;
      if (isMap) {
        const std::optional<QByteArrayView> key = keyItem();
        if (!key) return -1;
        if (entries) entry.key = keyText(*key);
      }
      const uchar* start = _at;
      entry.depth = item(level + 1, entries && level + 1 < _levels ? &entry.entries : nullptr);
      if (entry.depth < 0) return -1;
      deepest = std::max(deepest, entry.depth);
      if (entries) {
        entry.item = QByteArrayView(start, _at - start);
        entries->push_back(std::move(entry));
      }
    }
    if (_visitor) _visitor->close();
    return !isMap || distinctKeys(keys) ? deepest + 1 : -1;
  }

  int visited(Value::Type type) {
    if (_visitor) _visitor->scalar(type);
    return 0;
  }

  const uchar* _at;
  const uchar* const _end;
  const int _levels;
  ValueVisitor* const _visitor;
  std::vector<QByteArrayView> _keys;                          // the keys of the maps being read, outermost first
  std::vector<std::pair<QByteArrayView, QString>> _keyTexts;  // at most kMaxKeyTexts
};

}  // namespace

QByteArray encodeCbor(const Value& value) { return Encoder().encode(value); }

Value decodeCbor(QByteArrayView bytes) { return Decoder(bytes).decode(); }

std::optional<std::vector<CborEntry>> canonicalCborEntries(QByteArrayView bytes, int levels) {
  return CanonicalReader(bytes, levels).entries();
}

bool walkCanonicalCbor(QByteArrayView bytes, ValueVisitor& visitor) {
  return CanonicalReader(bytes, 0, &visitor).entries().has_value();
}

void walkValue(const Value& value, ValueVisitor& visitor) {
  switch (value.type()) {
    case Value::Type::String:
      return visitor.text(value.toString());
    case Value::Type::List:
      visitor.open(Value::Type::List);
      for (const Value& item : value.toList()) walkValue(item, visitor);
      return visitor.close();
    case Value::Type::Map:
      return walkFields(value.toMap(), visitor);
    default:
      return visitor.scalar(value.type());
  }
}

void walkFields(const ValueMap& map, ValueVisitor& visitor) {
  visitor.open(Value::Type::Map);
  for (const auto& [key, item] : map) {
    visitor.key(key);
    walkValue(item, visitor);
  }
  visitor.close();
}

QCborValue toCbor(const Value& value) { return QCborValue::fromCbor(encodeCbor(value)); }

}  // namespace corvane
