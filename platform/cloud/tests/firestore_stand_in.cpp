/*
 * Serves a small in-memory part of the Firestore v1 REST API on a loopback port: batchGet, commit
 * and runQuery, over documents kept in a map keyed by their path below the database root.
 * handleRequest records each request for the tests and checks the bodies of known methods with
 * checkRequest. It then either plays the next queued canned answer or maps the bearer token to a
 * uid through tokens and dispatches through serve. Every handler applies one per-user access rule.
 * Failures are thrown as ServiceError and turned into the service's JSON error body.
 */
#include "firestore_stand_in.h"

#include "request_checker.h"
#include "service_form.h"

#include <QDateTime>
#include <QTcpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <algorithm>
#include <cmath>
#include <optional>

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace cloud_test {

namespace {

// This is thrown anywhere below and caught in handleRequest. It carries the HTTP status, the
// status name and the message of the error body.
struct ServiceError {
  int http;
  const char* status;
  QString message;
};

ServiceError invalid(const QString& message) { return {400, "INVALID_ARGUMENT", message}; }

// serviceTimestamp takes microseconds, so the millisecond clock is scaled by 1000. Each call reads
// the clock again.
QString now() { return serviceTimestamp({QDateTime::currentMSecsSinceEpoch() * 1000}); }

// The path of a document's name: segments in pairs, none empty.
QString pathOf(const QString& root, const Value& name) {
  // The name must start with the root, and its remainder must split into an even number of
  // non-empty segments. For example, root + "users/u1/notes/n1" gives "users/u1/notes/n1", while
  // "users/u1/notes" or a trailing slash is refused.
  const QString& text = name.toString();
  const QStringList segments = text.mid(root.size()).split(u'/');
  if (!text.startsWith(root) || segments.size() % 2 || segments.contains(QString()))
    throw invalid("Invalid resource name: " + text);
  return text.mid(root.size());
}

// The request message of the method a path names; empty for one the service does not have.
QString requestMessage(const QString& path) {
  // Only these three methods have their bodies checked. Any other path goes unchecked and later
  // fails with NOT_FOUND.
  if (path == ":batchGet") return QStringLiteral("google.firestore.v1.BatchGetDocumentsRequest");
  if (path == ":commit") return QStringLiteral("google.firestore.v1.CommitRequest");
  if (path.endsWith(":runQuery")) return QStringLiteral("google.firestore.v1.RunQueryRequest");
  return {};
}

// For example, "users/u1/notes/n1" is allowed for uid u1 and refused for u2. An empty uid, which
// means a request with no Authorization header, is always refused.
void checkAccess(const QString& path, const QString& uid) {
  // The project's rules: match /users/{uid}/{document=**} for the signed-in user with that uid.
  const QStringList segments = path.split(u'/');
  if (uid.isEmpty() || segments.size() < 2 || segments[0] != "users" || segments[1] != uid)
    throw ServiceError{403, "PERMISSION_DENIED", "Missing or insufficient permissions."};
}

// createTime and updateTime are the time of the answer, not stored times, so repeated reads of one
// document report different times.
Value documentJson(const QString& root, const QString& path, const ValueMap& fields) {
  return ValueMap{
      {"name", root + path}, {"fields", serviceFields(fields)}, {"createTime", now()}, {"updateTime", now()}};
}

// A field path: simple names and `quoted` ones (with \ escaping) joined by dots.
QStringList fieldPath(const QString& text) {
  // The segments are split at unquoted dots. For example, "a.`b.c`.d" gives a, b.c and d, whereas
  // "1a", "a..b", "`x`y" and "a." are each refused.
  QStringList segments;
  QString segment;
  bool quoted = false, wasQuoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'\\' && i + 1 < text.size()) {
        segment += text[++i];
      } else if (c == u'`') {
        quoted = false;
      } else {
        segment += c;
      }
    } else if (c == u'`' && segment.isEmpty()) {
      quoted = wasQuoted = true;
    } else if (c == u'.') {
      if (segment.isEmpty()) throw invalid("Invalid field path: " + text);
      segments << segment;
      segment.clear();
      wasQuoted = false;
    } else if ((c.isLetter() || c.isDigit() || c == u'_') && c.unicode() < 128) {
      // A simple name: [A-Za-z_][A-Za-z_0-9]*
      if (wasQuoted || (segment.isEmpty() && c.isDigit())) throw invalid("Invalid field path: " + text);
      segment += c;
    } else {
      throw invalid("Invalid field path (unquoted special character): " + text);
    }
  }
  // An unterminated quote, an empty text or a trailing dot ends up here. A backslash as the last
  // character inside quotes is kept as it is, but the quote stays open, so it is refused too.
  if (quoted || segment.isEmpty()) throw invalid("Invalid field path: " + text);
  return segments << segment;
}

// The path must not be empty (fieldPath never returns an empty one). The result is null when any
// segment is missing or an intermediate value is not a map.
const Value* lookUp(const ValueMap& document, const QStringList& path) {
  const Value* value = document.find(path.front());
  for (qsizetype i = 1; value && i < path.size(); ++i) value = value->isMap() ? value->toMap().find(path[i]) : nullptr;
  return value;
}

// Sets or removes what the path names, making maps on the way (a value that is no map is replaced).
void apply(ValueMap& document, const QStringList& path, const Value* value) {
  // A null value removes the last segment's field. The maps on the way are still created when they
  // are missing.
  if (path.size() == 1) {
    value ? document.insert(path.front(), *value) : void(document.remove(path.front()));
    return;
  }
  Value& inner = document[path.front()];
  if (!inner.isMap()) inner = ValueMap{};
  apply(inner.toMap(), path.mid(1), value);
}

// Firestore's order of values: null, booleans, numbers (NaN first), timestamps, texts (by their UTF-8
// bytes), then arrays and maps.
int kindRank(const Value& v) {
  // Int and Double share one rank, so mixed numbers compare by value rather than by type.
  switch (v.type()) {
    case Value::Type::Null:
      return 0;
    case Value::Type::Bool:
      return 1;
    case Value::Type::Int:
    case Value::Type::Double:
      return 2;
    case Value::Type::Timestamp:
      return 3;
    case Value::Type::String:
      return 4;
    case Value::Type::List:
      return 5;
    case Value::Type::Map:
      return 6;
  }
  return 0;
}

template <typename T>
int order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// NaN ranks below every other number, and two NaNs are equal. Two ints compare as integers, so
// values beyond a double's 53-bit precision keep their order. Texts compare as UTF-8 bytes, which
// puts U+FF01 before U+1F600 even though their UTF-16 units order them the other way.
int compare(const Value& a, const Value& b) {
  if (kindRank(a) != kindRank(b)) return order(kindRank(a), kindRank(b));
  switch (a.type()) {
    case Value::Type::Bool:
      return order(a.toBool(), b.toBool());
    case Value::Type::Int:
    case Value::Type::Double: {
      const double x = a.toNumber(), y = b.toNumber();
      if (std::isnan(x) || std::isnan(y)) return order(!std::isnan(x), !std::isnan(y));
      if (a.isInt() && b.isInt()) return order(a.toInt(), b.toInt());
      return order(x, y);
    }
    case Value::Type::Timestamp:
      return order(a.toTimestamp(), b.toTimestamp());
    case Value::Type::String:
      return order(a.toString().toUtf8(), b.toString().toUtf8());
    default:
      return 0;  // the client never compares arrays or maps
  }
}

// A filter of a structured query over one document.
bool matches(const Value& filter, const ValueMap& document) {
  // Only AND composites are supported, evaluated over every nested filter. The unary filters need
  // the field to be present.
  if (const Value& composite = filter["compositeFilter"]; composite.isMap()) {
    if (composite["op"].toString() != "AND") throw invalid("Unsupported composite filter.");
    return std::all_of(composite["filters"].toList().begin(), composite["filters"].toList().end(),
                       [&](const Value& f) { return matches(f, document); });
  }
  if (const Value& unary = filter["unaryFilter"]; unary.isMap()) {
    const Value* v = lookUp(document, fieldPath(unary["field"]["fieldPath"].toString()));
    const QString& op = unary["op"].toString();
    if (op == "IS_NULL") return v && v->isNull();
    if (op == "IS_NAN") return v && v->isDouble() && std::isnan(v->toDouble());
    throw invalid("Unsupported unary filter " + op);
  }
  const Value& field = filter["fieldFilter"];
  const Value* v = lookUp(document, fieldPath(field["field"]["fieldPath"].toString()));
  // The wanted value is converted from service form first. A missing field, or a value of another
  // kind, never matches, so the number 1 never equals the text "1".
  const Value wanted = storedValue(field["value"]);
  if (!v || kindRank(*v) != kindRank(wanted)) return false;
  const int c = compare(*v, wanted);
  const QString& op = field["op"].toString();
  if (op == "EQUAL") return c == 0;
  if (op == "LESS_THAN") return c < 0;
  if (op == "LESS_THAN_OR_EQUAL") return c <= 0;
  if (op == "GREATER_THAN") return c > 0;
  if (op == "GREATER_THAN_OR_EQUAL") return c >= 0;
  throw invalid("Unsupported field filter " + op);
}

// This gathers the field of every nested filter, for the single-field index check in runQuery.
void collectFields(const Value& filter, QStringList& fields) {
  if (filter["compositeFilter"].isMap())
    for (const Value& f : filter["compositeFilter"]["filters"].toList()) collectFields(f, fields);
  for (const char* kind : {"unaryFilter", "fieldFilter"})
    if (filter[kind].isMap()) fields << filter[kind]["field"]["fieldPath"].toString();
}

}  // namespace

FirestoreStandIn::FirestoreStandIn(const QString& project)
    : _documentsRoot("projects/" + project + "/databases/(default)/documents/") {
  auto* tcp = new QTcpServer(this);
  if (!tcp->listen(QHostAddress::LocalHost, 0)) qFatal("the Firestore stand-in cannot listen");
  _port = tcp->serverPort();
  bind(tcp);
}

QUrl FirestoreStandIn::root() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(_port)); }

bool FirestoreStandIn::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  const QString prefix = "/v1/" + _documentsRoot;
  const QString fullPath = request.url().path(QUrl::FullyDecoded);
  const QByteArray authorization = request.value("Authorization");
  Value body;  // as sent, for the tests to look at; the service reads it through the checker
  try {
    // A body that is not JSON is left as a null Value.
    body = corvane::fromJson(request.body());
  } catch (const corvane::JsonError&) {
  }
  // The path is stored relative to the database root, keeping its leading separator. For example,
  // ".../documents:commit" becomes ":commit" and ".../documents/users/u1:runQuery" becomes
  // "/users/u1:runQuery".
  requests.push_back(
      {fullPath.startsWith(prefix.chopped(1)) ? fullPath.mid(prefix.size() - 1) : fullPath, authorization, body});

  // Read as the service reads it, whatever the answer: a request the service would refuse is refused even
  // when the test has an answer of its own for it.
  const QString& path = requests.back().path;
  CheckedRequest checked;
  if (const QString message = requestMessage(path); !message.isEmpty()) checked = checkRequest(message, request.body());
  // A canned answer is used only for a request the checker accepts. A refused request consumes no
  // canned answer and gets the checker's refusal.
  const bool canned = !answers.empty() && checked.refusal.isEmpty();

  // A queued status of 0 is consumed without creating a responder, so the client gets no reply at
  // all.
  if (canned && answers.front().first == 0) {
    answers.pop_front();
    return true;  // never answered
  }
  QHttpServerResponder responder = makeResponder(request, socket);
  auto answer = [&](int status, const QByteArray& json) {
    responder.write(json, "application/json", QHttpServerResponder::StatusCode(status));
  };
  if (canned) {
    const auto [status, json] = answers.front();
    answers.pop_front();
    answer(status, json);
    return true;
  }
  try {
    // Only POST requests under the database root are served.
    if (request.method() != QHttpServerRequest::Method::Post || !fullPath.startsWith(prefix.chopped(1)))
      throw ServiceError{404, "NOT_FOUND", "Unknown resource."};
    if (!checked.refusal.isEmpty()) throw invalid(checked.refusal);
    QString uid;
    // Without a header, the uid stays empty and checkAccess refuses later with 403. A header that
    // is not "Bearer " followed by a registered token gets 401; mid(7) strips the 7-character
    // "Bearer " prefix.
    if (!authorization.isEmpty()) {
      const auto token = tokens.find(QString::fromUtf8(authorization.mid(7)));
      if (!authorization.startsWith("Bearer ") || token == tokens.end())
        throw ServiceError{401, "UNAUTHENTICATED",
                           "Request had invalid authentication credentials. Expected OAuth 2 access token, login "
                           "cookie or other valid authentication credential."};
      uid = token->second;
    }
    answer(200, corvane::toJson(serve(path, checked.message, uid)));
  } catch (const ServiceError& e) {
    const Value error = ValueMap{{"error", ValueMap{{"code", e.http}, {"message", e.message}, {"status", e.status}}}};
    // The streamed methods answer with a list of messages, an error among them.
    const bool streamed = path.endsWith(":runQuery") || path.endsWith(":batchGet");
    answer(e.http, corvane::toJson(streamed ? Value(ValueList{error}) : error));
  } catch (const std::exception& e) {
    answer(400, corvane::toJson(ValueMap{
                    {"error", ValueMap{{"code", 400}, {"message", e.what()}, {"status", "INVALID_ARGUMENT"}}}}));
  }
  return true;
}

Value FirestoreStandIn::serve(const QString& path, const Value& request, const QString& uid) {
  if (path == ":batchGet") return batchGet(request, uid);
  if (path == ":commit") return commit(request, uid);
  // chopped(9) drops ":runQuery" and mid(1) drops the leading slash, so "/users/u1:runQuery" gives
  // the parent "users/u1". A query at the root gives an empty parent.
  if (path.endsWith(":runQuery")) return runQuery(path.chopped(9).mid(1), request, uid);
  throw ServiceError{404, "NOT_FOUND", "Unknown method."};
}

// The names are answered in the order given. Access is checked for each name, so one forbidden
// name fails the whole request, and absent documents come back as "missing".
Value FirestoreStandIn::batchGet(const Value& body, const QString& uid) {
  ValueList out;
  for (const Value& name : body["documents"].toList()) {
    const QString path = pathOf(_documentsRoot, name);
    checkAccess(path, uid);
    const auto it = documents.find(path);
    out.push_back(it == documents.end()
                      ? ValueMap{{"missing", name}, {"readTime", now()}}
                      : ValueMap{{"found", documentJson(_documentsRoot, path, it->second)}, {"readTime", now()}});
  }
  return out;
}

Value FirestoreStandIn::commit(const Value& body, const QString& uid) {
  // The writes go to a copy that replaces documents only once every write has passed. A failing
  // write therefore leaves the stored documents untouched.
  std::map<QString, ValueMap> next = documents;  // all the writes or none
  ValueList results;
  for (const Value& write : body["writes"].toList()) {
    // Deleting a document that does not exist succeeds with an empty write result.
    if (write["delete"].isString()) {
      const QString path = pathOf(_documentsRoot, write["delete"]);
      checkAccess(path, uid);
      next.erase(path);
      results.push_back(ValueMap{});
      continue;
    }
    const Value& update = write["update"];
    if (!update.isMap()) throw invalid("A write must be an update or a delete.");
    const QString path = pathOf(_documentsRoot, update["name"]);
    checkAccess(path, uid);
    const ValueMap fields = storedFields(update["fields"]);
    // Without a mask, the whole document is replaced. With a mask, only the listed paths change:
    // each takes its value from fields or is removed when fields lacks it. A missing document is
    // created either way.
    if (!write["updateMask"].isMap()) {
      next[path] = fields;
    } else {
      ValueMap& stored = next[path];
      for (const Value& p : write["updateMask"]["fieldPaths"].toList()) {
        const QStringList segments = fieldPath(p.toString());
        apply(stored, segments, lookUp(fields, segments));
      }
    }
    results.push_back(ValueMap{{"updateTime", now()}});
  }
  documents = std::move(next);
  return ValueMap{{"writeResults", std::move(results)}, {"commitTime", now()}};
}

Value FirestoreStandIn::runQuery(const QString& parent, const Value& body, const QString& uid) {
  const Value& query = body["structuredQuery"];
  const ValueList& from = query["from"].toList();
  if (from.size() != 1) throw invalid("A query names one collection.");
  // The per-user rules allow a user a query of one of their own collections only: a query without a
  // collection, or over the descendants of a document, is refused as the rules would refuse it.
  const Value& allDescendants = from.front()["allDescendants"];
  // The query must name its collection directly, without allDescendants; otherwise it is refused
  // with 403, as the per-user rules would refuse it.
  if (from.front()["collectionId"].isNull() || (allDescendants.isBool() && allDescendants.toBool()))
    throw ServiceError{403, "PERMISSION_DENIED", "Missing or insufficient permissions."};
  // For example, the parent "users/u1" and the collectionId "notes" give "users/u1/notes", which
  // must belong to the caller.
  const QString collection = (parent.isEmpty() ? QString() : parent + u'/') + from.front()["collectionId"].toString();
  checkAccess(collection, uid);
  // Only direct children count: "users/u1/notes/n1" is in scope, while "users/u1/notes/n1/sub/x"
  // is not.
  const auto inScope = [&](const QString& path) { return path.left(path.lastIndexOf(u'/')) == collection; };

  // Single-field indexes only: a query on two fields needs a composite index that this database lacks.
  QStringList fields;
  if (query["where"].isMap()) collectFields(query["where"], fields);
  ValueList orderBy = query["orderBy"].isList() ? query["orderBy"].toList() : ValueList{};
  for (const Value& o : orderBy) fields << o["field"]["fieldPath"].toString();
  // __name__ never needs an index. So a filter on "a" ordered by "a" passes, but a filter on "a"
  // ordered by "b" is refused with FAILED_PRECONDITION.
  fields.removeAll("__name__");
  fields.removeDuplicates();
  if (fields.size() > 1)
    throw ServiceError{400, "FAILED_PRECONDITION",
                       "The query requires an index. You can create it here: "
                       "https://console.firebase.google.com/project/demo-vorbel"};
  // The implicit ordering: the name last, in the direction of the ordering before it.
  if (orderBy.empty() || orderBy.back()["field"]["fieldPath"].toString() != "__name__")
    orderBy.push_back(ValueMap{{"field", ValueMap{{"fieldPath", "__name__"}}},
                               {"direction", orderBy.empty() ? Value("ASCENDING") : orderBy.back()["direction"]}});

  // A row holds one key value per ordering entry, ending with the full document name as text.
  struct Row {
    QString path;
    ValueList key;  // the ordering's values; the name as a text
  };
  std::vector<Row> rows;
  for (const auto& [path, document] : documents) {
    if (!inScope(path)) continue;
    if (query["where"].isMap() && !matches(query["where"], document)) continue;
    Row row{path, {}};
    for (const Value& o : orderBy) {
      const QString field = o["field"]["fieldPath"].toString();
      if (field == "__name__") {
        row.key.push_back(_documentsRoot + path);
      } else if (const Value* v = lookUp(document, fieldPath(field))) {
        row.key.push_back(*v);
      } else {
        break;  // a document without the ordering's field is left out
      }
    }
    // A row whose key loop stopped early lacks an ordering field and is left out.
    if (row.key.size() == orderBy.size()) rows.push_back(std::move(row));
  }
  // Compares a key with another (or with a cursor's leading values) in the ordering's directions.
  auto compareKeys = [&](const ValueList& a, const ValueList& b) {
    // Only the shorter length is compared, so a cursor with fewer values than the ordering matches
    // on its leading values.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (const int c = compare(a[i], b[i])) return orderBy[i]["direction"] == Value("DESCENDING") ? -c : c;
    return 0;
  };
  std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return compareKeys(a.key, b.key) < 0; });

  // Cursor values are converted from service form. With before, rows equal to the cursor stay;
  // without it, they go. For example, keys 1, 2, 3 with the cursor [2] keep 2 and 3, or only 3.
  if (const Value& start = query["startAt"]; start.isMap()) {
    ValueList cursor;
    for (const Value& v : start["values"].toList()) cursor.push_back(storedValue(v));
    const bool before = start["before"].isBool() && start["before"].toBool();
    std::erase_if(rows, [&](const Row& row) {
      const int c = compareKeys(row.key, cursor);
      return before ? c < 0 : c <= 0;
    });
  }
  // The limit is applied after the cursor. Without a limit, every matching row is returned.
  if (const Value& limit = query["limit"]; !limit.isNull() && qsizetype(rows.size()) > limit.toInt())
    rows.resize(size_t(limit.toInt()));

  ValueList out;
  for (const Row& row : rows)
    out.push_back(
        ValueMap{{"document", documentJson(_documentsRoot, row.path, documents[row.path])}, {"readTime", now()}});
  // An empty result is still one message, carrying only its readTime.
  if (out.empty()) out.push_back(ValueMap{{"readTime", now()}});
  return out;
}

}  // namespace cloud_test
