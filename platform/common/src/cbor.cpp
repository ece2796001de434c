#include <corvane/value.h>

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QCborValue>

#include <algorithm>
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

void write(QCborStreamWriter& writer, const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      writer.append(nullptr);
      return;
    case Value::Type::Bool:
      writer.append(value.toBool());
      return;
    case Value::Type::Int:
      writer.append(qint64{value.toInt()});
      return;
    case Value::Type::Double:
      writer.append(value.toDouble());
      return;
    case Value::Type::String:
      writer.append(QStringView(value.toString()));
      return;
    case Value::Type::Timestamp:
      writer.append(kTimestampTag);
      writer.append(qint64{value.toTimestamp().micros});
      return;
    case Value::Type::List:
      writer.startArray(value.toList().size());
      for (const Value& element : value.toList()) write(writer, element);
      writer.endArray();
      return;
    case Value::Type::Map:
      writer.startMap(value.toMap().size());
      for (const auto& [key, element] : value.toMap()) {
        writer.append(QStringView(key));
        write(writer, element);
      }
      writer.endMap();
      return;
  }
}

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

  QString readText() {
    QString text;
    auto chunk = reader_.readString();
    while (chunk.status == QCborStreamReader::Ok) {
      text += chunk.data;
      chunk = reader_.readString();
    }
    check();
    if (chunk.status == QCborStreamReader::Error) throw TypeError(QStringLiteral("malformed CBOR text"));
    return text;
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
          const QString key = readText();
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
};

}  // namespace

QByteArray encodeCbor(const Value& value) {
  QByteArray bytes;
  QCborStreamWriter writer(&bytes);
  write(writer, value);
  return bytes;
}

Value decodeCbor(const QByteArray& bytes) { return Decoder(bytes).decode(); }

QCborValue toCbor(const Value& value) { return QCborValue::fromCbor(encodeCbor(value)); }

}  // namespace corvane
