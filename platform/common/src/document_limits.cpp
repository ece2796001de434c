#include <corvane/document_limits.h>

#include <QRegularExpression>

#include <algorithm>

namespace corvane {

namespace {

qsizetype textSize(const QString& text) { return text.toUtf8().size() + 1; }

qsizetype valueSize(const Value& value);

qsizetype fieldsSize(const ValueMap& map) {
  qsizetype size = 0;
  for (const auto& [key, value] : map) size += textSize(key) + valueSize(value);
  return size;
}

qsizetype valueSize(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
    case Value::Type::Bool:
      return 1;
    case Value::Type::Int:
    case Value::Type::Double:
    case Value::Type::Timestamp:
      return 8;
    case Value::Type::String:
      return textSize(value.toString());
    case Value::Type::List: {
      qsizetype size = 0;
      for (const Value& item : value.toList()) size += valueSize(item);
      return size;
    }
    case Value::Type::Map:
      return fieldsSize(value.toMap());
  }
  return 0;
}

QString nameProblem(const QString& name) {
  static const QRegularExpression reserved(QStringLiteral("^__.*__$"), QRegularExpression::DotMatchesEverythingOption);
  if (name.isEmpty()) return QStringLiteral("a field name is empty");
  if (reserved.match(name).hasMatch()) return QStringLiteral("the field name \"%1\" is reserved").arg(name);
  if (const qsizetype bytes = name.toUtf8().size(); bytes > kMaxCloudFieldNameBytes)
    return QStringLiteral("a field name takes %1 bytes, more than %2").arg(bytes).arg(kMaxCloudFieldNameBytes);
  return {};
}

// The problem of a value at `level` (a top-level field's value is level 1 when it is a map or a list).
QString valueProblem(const Value& value, const QString& field, int level, bool inList) {
  if (!value.isList() && !value.isMap()) return {};
  if (level > kMaxCloudNesting)
    return QStringLiteral("the field \"%1\" nests maps and lists deeper than %2 levels")
        .arg(field)
        .arg(kMaxCloudNesting);
  if (value.isList()) {
    if (inList) return QStringLiteral("the field \"%1\" holds a list directly inside a list").arg(field);
    for (const Value& item : value.toList())
      if (QString problem = valueProblem(item, field, level + 1, true); !problem.isEmpty()) return problem;
    return {};
  }
  for (const auto& [key, item] : value.toMap()) {
    if (QString problem = nameProblem(key); !problem.isEmpty()) return problem;
    if (QString problem = valueProblem(item, field, level + 1, false); !problem.isEmpty()) return problem;
  }
  return {};
}

// At most the bytes of a text in JSON between its quotes: an escaped control character takes six, a quote
// or a backslash two, any other UTF-16 unit at most three as UTF-8.
qsizetype jsonTextBound(const QString& text) {
  qsizetype bytes = 2;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    bytes += u < 0x20 ? 6 : u == '"' || u == '\\' ? 2 : u < 0x80 ? 1 : 3;
  }
  return bytes;
}

// The service's JSON forms, {"integerValue":"-9223372036854775808"} and the like, at their longest.
qsizetype jsonValueBound(const Value& value);

// {"name":value,...}: braces, and a colon and a comma for each field.
qsizetype jsonFieldsBound(const ValueMap& map) {
  qsizetype bytes = 2;
  for (const auto& [key, value] : map) bytes += jsonTextBound(key) + 2 + jsonValueBound(value);
  return bytes;
}

qsizetype jsonValueBound(const Value& value) {
  switch (value.type()) {
    case Value::Type::Null:
      return 18;
    case Value::Type::Bool:
      return 22;
    case Value::Type::Int:
    case Value::Type::Double:
      return 40;
    case Value::Type::Timestamp:
      return 64;
    case Value::Type::String:
      return 16 + jsonTextBound(value.toString());
    case Value::Type::List: {
      qsizetype bytes = 28;
      for (const Value& item : value.toList()) bytes += jsonValueBound(item) + 1;
      return bytes;
    }
    case Value::Type::Map:
      return 24 + jsonFieldsBound(value.toMap());
  }
  return 0;
}

// The write's envelope, {"update":{"name":"projects/…/databases/(default)/documents/","fields":…}} with
// its comma, and a project identifier of up to 30 characters.
constexpr qsizetype kWriteEnvelopeBytes = 160;

}  // namespace

qsizetype cloudDocumentSize(const QString& path, const ValueMap& data) {
  qsizetype name = 16;
  for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) name += textSize(segment);
  return name + fieldsSize(data) + 32;
}

QString cloudDocumentProblem(const QString& path, const ValueMap& data) {
  for (const auto& [key, value] : data) {
    if (QString problem = nameProblem(key); !problem.isEmpty()) return problem;
    if (QString problem = valueProblem(value, key, 1, false); !problem.isEmpty()) return problem;
  }
  if (const qsizetype size = cloudDocumentSize(path, data); size > kMaxCloudDocumentBytes)
    return QStringLiteral("the document takes %1 bytes, more than the %2 a document may hold")
        .arg(size)
        .arg(kMaxCloudDocumentBytes);
  return {};
}

qsizetype cloudWriteBytesBound(const QString& path, const ValueMap& data) {
  return kWriteEnvelopeBytes + jsonTextBound(path) + jsonFieldsBound(data);
}

}  // namespace corvane
