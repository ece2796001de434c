#include <corvane/value.h>

#include <QCborValue>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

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
  explicit Encoder(QByteArray& bytes) : bytes_(bytes) {}

  void write(const Value& value) {
    switch (value.type()) {
      case Value::Type::Null:
        bytes_.append(char(0xf6));
        return;
      case Value::Type::Bool:
        bytes_.append(char(value.toBool() ? 0xf5 : 0xf4));
        return;
      case Value::Type::Int:
        writeInteger(value.toInt());
        return;
      case Value::Type::Double: {
        bytes_.append(char(0xfb));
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

 private:
  // `count` bytes of a number already in big-endian order, taken from its low end in memory.
  void appendBigEndian(quint64 bigEndian, int count) {
    bytes_.append(reinterpret_cast<const char*>(&bigEndian) + (8 - count), count);
  }

  // An item's head: its major type and its argument in the fewest bytes.
  void head(int major, quint64 argument) {
    const char type = char(major << 5);
    if (argument < 24) {
      bytes_.append(char(type | char(argument)));
    } else if (argument <= 0xff) {
      bytes_.append(char(type | 24));
      bytes_.append(char(argument));
    } else if (argument <= 0xffff) {
      bytes_.append(char(type | 25));
      appendBigEndian(qToBigEndian(argument), 2);
    } else if (argument <= 0xffffffff) {
      bytes_.append(char(type | 26));
      appendBigEndian(qToBigEndian(argument), 4);
    } else {
      bytes_.append(char(type | 27));
      appendBigEndian(qToBigEndian(argument), 8);
    }
  }

  void writeInteger(int64_t i) {
    if (i >= 0)
      head(0, quint64(i));
    else
      head(1, quint64(-1 - i));
  }

  // Keys and most texts are ASCII, whose UTF-8 is their characters: those go straight in, without a UTF-8
  // copy made first.
  void writeText(const QString& text) {
    const QStringView chars(text);
    if (std::all_of(chars.begin(), chars.end(), [](QChar c) { return c.unicode() < 0x80; })) {
      head(3, quint64(chars.size()));
      const qsizetype at = bytes_.size();
      bytes_.resize(at + chars.size());
      std::transform(chars.begin(), chars.end(), bytes_.data() + at, [](QChar c) { return char(c.unicode()); });
      return;
    }
    const QByteArray utf8 = text.toUtf8();
    head(3, quint64(utf8.size()));
    bytes_.append(utf8);
  }

  QByteArray& bytes_;
};

// Reads one item straight from the bytes, with QCborValue's readings of it: an integer beyond 64 bits
// becomes a Double, as do half and single precision floats.
class Decoder {
 public:
  explicit Decoder(const QByteArray& bytes)
      : begin_(reinterpret_cast<const uchar*>(bytes.constData())), p_(begin_), end_(begin_ + bytes.size()) {}

  Value decode() {
    Value value = read(0);
    if (p_ != end_) throw TypeError(QStringLiteral("malformed CBOR: %1 bytes after the value").arg(end_ - p_));
    return value;
  }

 private:
  static constexpr uchar kBreak = 0xff;

  // An item's major type, additional information and argument (its count, length, value or tag);
  // `indefinite` for a container or text of unknown length, and for a break (major 7). Integers and tags
  // always have a length.
  struct Head {
    int major = 0;
    int info = 0;
    quint64 argument = 0;
    bool indefinite = false;
  };

  [[noreturn]] void malformed(const char* what) const {
    throw TypeError(QStringLiteral("malformed CBOR at byte %1: %2").arg(p_ - begin_).arg(QLatin1String(what)));
  }

  qint64 left() const { return end_ - p_; }

  quint64 bigEndian(int count) {
    if (left() < count) malformed("the bytes end inside an item");
    quint64 value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | *p_++;
    return value;
  }

  Head head() {
    if (p_ == end_) malformed("the bytes end before an item");
    const uchar initial = *p_++;
    Head h{initial >> 5, initial & 0x1f};
    if (h.info < 24)
      h.argument = quint64(h.info);
    else if (h.info <= 27)
      h.argument = bigEndian(1 << (h.info - 24));
    else if (h.info == 31 && h.major >= 2 && h.major != 6)
      h.indefinite = true;
    else
      malformed("reserved additional information");
    return h;
  }

  bool atBreak() {
    if (p_ == end_) malformed("the bytes end inside a container");
    if (*p_ != kBreak) return false;
    ++p_;
    return true;
  }

  static Value integer(int major, quint64 argument) {
    if (major == 0)
      return argument <= quint64(std::numeric_limits<int64_t>::max()) ? Value(int64_t(argument))
                                                                      : Value(double(argument));
    // major 1: the item is -1 - argument
    return argument <= quint64(std::numeric_limits<int64_t>::max()) ? Value(-1 - int64_t(argument))
                                                                    : Value(-1.0 - double(argument));
  }

  // RFC 8949, appendix D.
  static double halfToDouble(quint16 half) {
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

  // A text's UTF-8 bytes: in place for a text of known length, gathered from its chunks otherwise.
  std::string_view textBytes(const Head& h) {
    if (!h.indefinite) {
      if (h.argument > quint64(left())) malformed("a text longer than its bytes");
      const std::string_view bytes(reinterpret_cast<const char*>(p_), size_t(h.argument));
      p_ += h.argument;
      return bytes;
    }
    chunks_.clear();
    while (!atBreak()) {
      const Head chunk = head();
      if (chunk.major != 3 || chunk.indefinite) malformed("a text chunk that is not a text of known length");
      const std::string_view bytes = textBytes(chunk);
      chunks_.append(bytes.data(), qsizetype(bytes.size()));
    }
    return std::string_view(chunks_.constData(), size_t(chunks_.size()));
  }

  static QString text(std::string_view utf8) {
    const auto ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii) return QString::fromLatin1(utf8.data(), qsizetype(utf8.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
    if (decoder.hasError()) throw TypeError(QStringLiteral("malformed CBOR text: not UTF-8"));
    return decoded;
  }

  // Map keys repeat from one document to the next: each is made once a decoding and shared after. Only
  // keys of known length are kept, by their bytes in the input.
  QString key() {
    if (p_ == end_) malformed("the bytes end inside a map");
    if ((*p_ >> 5) != 3) throwNoValueForm("map key that is not text");
    const Head h = head();
    const std::string_view bytes = textBytes(h);
    if (h.indefinite) return text(bytes);
    if (const auto known = keys_.find(bytes); known != keys_.end()) return known->second;
    return keys_.emplace(bytes, text(bytes)).first->second;
  }

  // Containers declare their length: reserve no more than the bytes left could hold (an item a byte).
  size_t reservable(quint64 count) const { return size_t(std::min<quint64>(count, quint64(left()))); }

  Value read(int depth) {
    if (depth > kMaxDepth) throw TypeError(QStringLiteral("CBOR nested deeper than %1 levels").arg(kMaxDepth));
    const Head h = head();
    switch (h.major) {
      case 0:
      case 1:
        return integer(h.major, h.argument);
      case 2:
        throwNoValueForm("byte string");
      case 3:
        return text(textBytes(h));
      case 4: {
        ValueList list;
        if (h.indefinite) {
          while (!atBreak()) list.push_back(read(depth + 1));
        } else {
          list.reserve(reservable(h.argument));
          for (quint64 i = 0; i < h.argument; ++i) list.push_back(read(depth + 1));
        }
        return list;
      }
      case 5: {
        ValueMap map;
        for (quint64 i = 0; h.indefinite ? !atBreak() : i < h.argument; ++i) {
          const QString name = key();
          map.insert(name, read(depth + 1));
        }
        return map;
      }
      case 6: {
        if (h.argument == quint64(kTimestampTag) && p_ != end_ && (*p_ >> 5) <= 1) {
          const Head micros = head();
          const Value value = integer(micros.major, micros.argument);
          if (value.isInt()) return Timestamp{value.toInt()};
        }
        throwNoValueForm("tag");
      }
      default:  // 7: simple values and floats
        switch (h.info) {
          case 20:
            return false;
          case 21:
            return true;
          case 22:
            return Value();
          case 23:
            throwNoValueForm("undefined");
          case 25:
            return halfToDouble(quint16(h.argument));
          case 26:
            return double(std::bit_cast<float>(quint32(h.argument)));
          case 27:
            return std::bit_cast<double>(h.argument);
          case 31:
            malformed("a break outside a container of unknown length");
          default:
            throwNoValueForm("value");
        }
    }
  }

  const uchar* const begin_;
  const uchar* p_;
  const uchar* const end_;
  QByteArray chunks_;  // the chunks of a text of unknown length; keeps its room from one to the next
  std::unordered_map<std::string_view, QString> keys_;
};

}  // namespace

QByteArray encodeCbor(const Value& value) {
  QByteArray bytes;
  Encoder(bytes).write(value);
  return bytes;
}

Value decodeCbor(const QByteArray& bytes) { return Decoder(bytes).decode(); }

QCborValue toCbor(const Value& value) { return QCborValue::fromCbor(encodeCbor(value)); }

}  // namespace corvane
