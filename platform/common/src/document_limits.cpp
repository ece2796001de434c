#include <corvane/document_limits.h>

#include <type_traits>

namespace corvane {

namespace {

char16_t unit(char latin1) { return uchar(latin1); }
char16_t unit(QChar c) { return c.unicode(); }

// The UTF-8 bytes of a text, counted without converting it.
qsizetype utf8Size(QAnyStringView text) {
  return text.visit([](auto view) -> qsizetype {
    using View = decltype(view);
    if constexpr (std::is_same_v<View, QUtf8StringView>) {
      return view.size();
    } else {
      qsizetype bytes = 0;
      for (const auto c : view) {
        const char16_t u = unit(c);
        // A surrogate pair is two units and four bytes.
        bytes += u < 0x80 ? 1 : u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) ? 2 : 3;
      }
      return bytes;
    }
  });
}

bool isReserved(QAnyStringView name) {
  return name.visit([](auto view) {
    const qsizetype n = view.size();
    const auto* c = view.data();
    return n >= 4 && c[0] == u'_' && c[1] == u'_' && c[n - 2] == u'_' && c[n - 1] == u'_';
  });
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

CloudDocumentMeter::CloudDocumentMeter(const QString& path) : _size(16 + 32) {
  for (const QString& segment : path.split(u'/', Qt::SkipEmptyParts)) _size += utf8Size(segment) + 1;
}

void CloudDocumentMeter::key(QAnyStringView name) {
  const qsizetype bytes = utf8Size(name);
  _size += bytes + 1;
  if (_lists.size() == 1) _field = name.toString();
  if (!_problem.isEmpty()) return;
  if (bytes == 0)
    refuse(QStringLiteral("a field name is empty"));
  else if (isReserved(name))
    refuse(QStringLiteral("the field name \"%1\" is reserved").arg(name.toString()));
  else if (bytes > kMaxCloudFieldNameBytes)
    refuse(QStringLiteral("a field name takes %1 bytes, more than %2").arg(bytes).arg(kMaxCloudFieldNameBytes));
}

void CloudDocumentMeter::text(QAnyStringView text) { _size += utf8Size(text) + 1; }

void CloudDocumentMeter::scalar(Value::Type type) {
  _size += type == Value::Type::Null || type == Value::Type::Bool ? 1 : 8;
}

void CloudDocumentMeter::open(Value::Type type) {
  const bool list = type == Value::Type::List;
  // The document itself is level 0, a top-level map or list field level 1.
  if (_lists.size() > size_t(kMaxCloudNesting))
    refuse(QStringLiteral("the field \"%1\" nests maps and lists deeper than %2 levels")
               .arg(_field)
               .arg(kMaxCloudNesting));
  else if (list && _lists.size() > 1 && _lists.back())
    refuse(QStringLiteral("the field \"%1\" holds a list directly inside a list").arg(_field));
  _lists.push_back(list);
}

void CloudDocumentMeter::close() { _lists.pop_back(); }

void CloudDocumentMeter::refuse(QString why) {
  if (_problem.isEmpty()) _problem = std::move(why);
}

QString CloudDocumentMeter::problem() const {
  if (!_problem.isEmpty()) return _problem;
  if (_size > kMaxCloudDocumentBytes)
    return QStringLiteral("the document takes %1 bytes, more than the %2 a document may hold")
        .arg(_size)
        .arg(kMaxCloudDocumentBytes);
  return {};
}

namespace {

CloudDocumentMeter measured(const QString& path, const ValueMap& data) {
  CloudDocumentMeter meter(path);
  walkFields(data, meter);
  return meter;
}

}  // namespace

qsizetype cloudDocumentSize(const QString& path, const ValueMap& data) { return measured(path, data).size(); }

QString cloudDocumentProblem(const QString& path, const ValueMap& data) { return measured(path, data).problem(); }

qsizetype cloudWriteBytesBound(const QString& path, const ValueMap& data) {
  return kWriteEnvelopeBytes + jsonTextBound(path) + jsonFieldsBound(data);
}

}  // namespace corvane
