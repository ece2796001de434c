#include <corvane/value.h>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace corvane {

namespace {

constexpr QCborTag kTimestampTag = QCborTag(1001);

[[noreturn]] void throwNoValueForm(const char* what) {
  throw TypeError(QStringLiteral("CBOR %1 has no value form").arg(QLatin1String(what)));
}

}  // namespace

QCborValue toCbor(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      return QCborValue(nullptr);
    case Value::Type::Bool:
      return QCborValue(value.toBool());
    case Value::Type::Int:
      return QCborValue(qint64{value.toInt()});
    case Value::Type::Double:
      return QCborValue(value.toDouble());
    case Value::Type::String:
      return QCborValue(value.toString());
    case Value::Type::Timestamp:
      return QCborValue(kTimestampTag, QCborValue(qint64{value.toTimestamp().micros}));
    case Value::Type::List: {
      QCborArray array;
      for (const Value& element : value.toList()) array.append(toCbor(element));
      return array;
    }
    case Value::Type::Map: {
      QCborMap map;
      for (const auto& [key, element] : value.toMap()) map.insert(key, toCbor(element));
      return map;
    }
  }
  return QCborValue(nullptr);
}

Value fromCbor(const QCborValue& cbor) {
  switch (cbor.type()) {
    case QCborValue::Null:
      return Value();
    case QCborValue::False:
      return false;
    case QCborValue::True:
      return true;
    case QCborValue::Integer:
      return int64_t{cbor.toInteger()};
    case QCborValue::Double:
      return cbor.toDouble();
    case QCborValue::String:
      return cbor.toString();
    case QCborValue::Array: {
      const QCborArray array = cbor.toArray();
      ValueList list;
      list.reserve(array.size());
      for (const QCborValue& element : array) list.push_back(fromCbor(element));
      return list;
    }
    case QCborValue::Map: {
      ValueMap map;
      const QCborMap cborMap = cbor.toMap();
      for (auto it = cborMap.begin(); it != cborMap.end(); ++it) {
        if (!it.key().isString()) throwNoValueForm("map key that is not text");
        map.insert(it.key().toString(), fromCbor(it.value()));
      }
      return map;
    }
    case QCborValue::Tag:
      if (cbor.tag() == kTimestampTag && cbor.taggedValue().isInteger())
        return Timestamp{cbor.taggedValue().toInteger()};
      throwNoValueForm("tag");
    case QCborValue::ByteArray:
      throwNoValueForm("byte string");
    case QCborValue::Undefined:
      throwNoValueForm("undefined");
    case QCborValue::Invalid:
      throw TypeError(QStringLiteral("malformed CBOR"));
    default:
      throwNoValueForm("value");
  }
}

QByteArray encodeCbor(const Value& value) { return toCbor(value).toCbor(); }

Value decodeCbor(const QByteArray& bytes) {
  QCborParserError error;
  const QCborValue cbor = QCborValue::fromCbor(bytes, &error);
  if (error.error != QCborError::NoError)
    throw TypeError(QStringLiteral("malformed CBOR at byte %1: %2").arg(error.offset).arg(error.errorString()));
  if (error.offset != bytes.size())
    throw TypeError(QStringLiteral("malformed CBOR: %1 bytes after the value").arg(bytes.size() - error.offset));
  return fromCbor(cbor);
}

}  // namespace corvane
