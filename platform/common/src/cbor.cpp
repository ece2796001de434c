#include <corvane/value.h>

#include <QCborStreamReader>
#include <QCborValue>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <bit>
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

  void writeText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    head(3, quint64(utf8.size()));
    bytes_.append(utf8);
  }

  QByteArray& bytes_;
};

// Reads one item straight from the stream, with QCborValue's readings of it: an integer beyond 64 bits
// becomes a Double, as do half and single precision floats.
class Decoder {
 public:
  explicit Decoder(const QByteArray& bytes) : reader_(bytes), size_(bytes.size()) {}

  Value decode() {
    Value value = read(0);
    check();
    if (reader_.currentOffset() != size_)
      throw TypeError(QStringLiteral("malformed CBOR: %1 bytes after the value").arg(size_ - reader_.currentOffset()));
    return value;
  }

 private:
  void check() {
    if (const QCborError error = reader_.lastError(); error != QCborError::NoError)
      throw TypeError(
          QStringLiteral("malformed CBOR at byte %1: %2").arg(reader_.currentOffset()).arg(error.toString()));
  }

  template <typename T>
  T advance(T value) {
    reader_.next();
    check();
    return value;
  }

  // An integer, or nullopt (nothing read) when the item is none.
  std::optional<Value> readInteger() {
    if (reader_.isUnsignedInteger()) {
      const quint64 u = reader_.toUnsignedInteger();
      if (u <= quint64(std::numeric_limits<int64_t>::max())) return advance(Value(int64_t(u)));
      return advance(Value(double(u)));
    }
    if (reader_.isNegativeInteger()) {
      const quint64 n = quint64(reader_.toNegativeInteger()) - 1;  // the item is -1 - n
      if (n <= quint64(std::numeric_limits<int64_t>::max())) return advance(Value(-1 - int64_t(n)));
      return advance(Value(-1.0 - double(n)));
    }
    return std::nullopt;
  }

  // A text's UTF-8 bytes, chunk by chunk, into utf8_ (which keeps its room from one text to the next).
  void readUtf8() {
    utf8_.resize(0);
    QCborStreamReader::StringResult<qsizetype> chunk;
    do {
      // None (-1) past the last chunk; never more than the bytes left.
      const qsizetype size = std::max<qsizetype>(reader_.currentStringChunkSize(), 0);
      if (size > size_ - reader_.currentOffset()) throw TypeError(QStringLiteral("malformed CBOR text"));
      const qsizetype at = utf8_.size();
      utf8_.resize(at + size);
      chunk = reader_.readStringChunk(utf8_.data() + at, size);
      if (chunk.status == QCborStreamReader::Ok) utf8_.resize(at + chunk.data);
    } while (chunk.status == QCborStreamReader::Ok);
    check();
    if (chunk.status == QCborStreamReader::Error) throw TypeError(QStringLiteral("malformed CBOR text"));
  }

  QString readText() {
    readUtf8();
    return decodedUtf8();
  }

  QString decodedUtf8() const {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8_);
    if (decoder.hasError()) throw TypeError(QStringLiteral("malformed CBOR text: not UTF-8"));
    return text;
  }

  // Map keys repeat from one document to the next: each is made once a decoding and shared after.
  QString readKey() {
    readUtf8();
    if (const auto known = keys_.constFind(utf8_); known != keys_.constEnd()) return *known;
    QString key = decodedUtf8();
    keys_.insert(utf8_, key);
    return key;
  }

  // Containers declare their length: reserve no more than the bytes left could hold.
  size_t reservable() const { return size_t(std::min<qint64>(reader_.length(), size_ - reader_.currentOffset())); }

  Value read(int depth) {
    if (depth > kMaxDepth) throw TypeError(QStringLiteral("CBOR nested deeper than %1 levels").arg(kMaxDepth));
    if (std::optional<Value> integer = readInteger()) return std::move(*integer);
    switch (reader_.type()) {
      case QCborStreamReader::String:
        return readText();
      case QCborStreamReader::Double:
        return advance(Value(reader_.toDouble()));
      case QCborStreamReader::Float:
        return advance(Value(double(reader_.toFloat())));
      case QCborStreamReader::Float16:
        return advance(Value(double(reader_.toFloat16())));
      case QCborStreamReader::SimpleType:
        switch (reader_.toSimpleType()) {
          case QCborSimpleType::False:
            return advance(Value(false));
          case QCborSimpleType::True:
            return advance(Value(true));
          case QCborSimpleType::Null:
            return advance(Value());
          case QCborSimpleType::Undefined:
            throwNoValueForm("undefined");
          default:
            throwNoValueForm("value");
        }
      case QCborStreamReader::Array: {
        ValueList list;
        if (reader_.isLengthKnown()) list.reserve(reservable());
        enter();
        while (reader_.hasNext()) list.push_back(read(depth + 1));
        leave();
        return list;
      }
      case QCborStreamReader::Map: {
        ValueMap map;
        enter();
        while (reader_.hasNext()) {
          if (!reader_.isString()) throwNoValueForm("map key that is not text");
          const QString key = readKey();
          map.insert(key, read(depth + 1));
        }
        leave();
        return map;
      }
      case QCborStreamReader::Tag: {
        const QCborTag tag = advance(reader_.toTag());
        if (tag == kTimestampTag) {
          std::optional<Value> micros = readInteger();
          if (micros && micros->isInt()) return Timestamp{micros->toInt()};
        }
        throwNoValueForm("tag");
      }
      case QCborStreamReader::ByteArray:
        throwNoValueForm("byte string");
      case QCborStreamReader::Invalid:
        check();
        throw TypeError(QStringLiteral("malformed CBOR"));
      default:
        throwNoValueForm("value");
    }
  }

  void enter() {
    if (!reader_.enterContainer()) check();
  }
  void leave() {
    check();
    if (!reader_.leaveContainer()) check();
  }

  QCborStreamReader reader_;
  qint64 size_;
  QByteArray utf8_;
  QHash<QByteArray, QString> keys_;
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
