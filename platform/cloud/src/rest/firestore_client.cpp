/*
 * Serves the document channel's calls against the cloud document store's REST interface, taking
 * and giving values in the embedded store's shapes. call queues run, which dispatches to get,
 * query, or a commit of writes. run turns any thrown failure into a CallError and replies once.
 * Every request goes through post, which encodes JSON, adds a bearer token and retries once with a
 * refreshed token on HTTP 401. Stored documents come back as snapshots {id, path, exists, data}. A
 * client destroyed mid-call ends that call with no reply, through ClientGone.
 */
#include "firestore_client.h"

#include "embedded/index_key.h"
#include "embedded/store_path.h"
#include "firestore_value.h"
#include "json_call.h"

#include <corvane/document_limits.h>

#include <QNetworkRequest>
#include <QPointer>

#include <cmath>
#include <limits>

namespace corvane::cloud::rest {

namespace {

// writesOf refuses larger batches, and deleteWithCollections deletes in pages of this size.
constexpr qsizetype kMaxBatchWrites = 500;

// Thrown when the client is destroyed while a call waits: the call then ends without a reply.
struct ClientGone {};

[[noreturn]] void unreadableAnswer() {
  throw CallFailure("internal", "The cloud document store sent an answer this client cannot read.");
}

const ValueList& listOf(const Value& answer) {
  if (!answer.isList()) unreadableAnswer();
  return answer.toList();
}

// An empty body and a body that is not JSON both give null. A failed call still reaches
// serviceFailure, which then falls back to the HTTP status.
Value parsed(const QByteArray& raw) {
  try {
    return raw.isEmpty() ? Value() : fromJson(raw);
  } catch (const JsonError&) {
    return {};
  }
}

// The client code of an HTTP status whose answer names no status of its own (google.rpc's mapping).
QString codeOfHttpStatus(int status) {
  static const std::pair<int, const char*> table[] = {
      {400, "invalid-argument"}, {401, "unauthenticated"},     {403, "permission-denied"},  {404, "not-found"},
      {409, "aborted"},          {412, "failed-precondition"}, {429, "resource-exhausted"}, {499, "cancelled"},
      {500, "internal"},         {501, "unimplemented"},       {503, "unavailable"},        {504, "deadline-exceeded"}};
  for (const auto& [http, code] : table)
    if (http == status) return QString::fromLatin1(code);
  return QStringLiteral("unknown");
}

// A refused call: {"error": {"code": 403, "message": "...", "status": "PERMISSION_DENIED"}}; the streamed
// methods may send it as the first element of their list.
CallFailure serviceFailure(int httpStatus, const Value& body) {
  // The error is taken from the first element when the body is a non-empty list, and from the body
  // itself otherwise. A body without it gives null status and message, and both fall back.
  const Value& error = body.isList() && !body.toList().empty() ? body.toList().front()["error"] : body["error"];
  const Value& status = error["status"];
  const Value& message = error["message"];
  // Example: status "PERMISSION_DENIED" becomes the code "permission-denied". Without a status,
  // the HTTP code is mapped; without a message, a generic one names the HTTP status.
  return CallFailure(
      status.isString() && !status.toString().isEmpty() ? status.toString().toLower().replace(u'_', u'-')
                                                        : codeOfHttpStatus(httpStatus),
      message.isString() && !message.toString().isEmpty()
          ? message.toString()
          : QStringLiteral("The cloud document store refused the call (HTTP status %1).").arg(httpStatus));
}

// A path as it goes into an address: each segment percent-encoded.
QString encodedSegments(const QString& path) {
  QStringList segments;
  // Each segment is encoded on its own, so the separators survive: "users/a b" becomes
  // "users/a%20b".
  for (const QString& segment : path.split(u'/')) segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
  return segments.join(u'/');
}

Value fieldReference(const QString& field) { return ValueMap{{"fieldPath", field}}; }

// One filter of the embedded store's form {"field", "op", "value"}; "==" null and "==" NaN are the unary
// filters the service wants for them.
Value filter(const QString& field, const QString& op, const Value& value) {
  if (!isFilterable(value))
    throw CallFailure("invalid-argument", "Filters compare texts, numbers, booleans, timestamps or null.");
  const Value path = fieldReference(fieldPathSegment(field));
  // Example: {"op": "==", "value": null} becomes a unaryFilter IS_NULL on the field. Any other
  // operator with null or NaN goes into an ordinary fieldFilter.
  if (op == "==" && (value.isNull() || (value.isDouble() && std::isnan(value.toDouble()))))
    return ValueMap{{"unaryFilter", ValueMap{{"op", value.isNull() ? "IS_NULL" : "IS_NAN"}, {"field", path}}}};
  static const std::pair<const char*, const char*> table[] = {{"==", "EQUAL"},
                                                              {"<", "LESS_THAN"},
                                                              {"<=", "LESS_THAN_OR_EQUAL"},
                                                              {">", "GREATER_THAN"},
                                                              {">=", "GREATER_THAN_OR_EQUAL"}};
  for (const auto& [name, operation] : table)
    if (op == QLatin1String(name))
      return ValueMap{
          {"fieldFilter", ValueMap{{"field", path}, {"op", operation}, {"value", toFirestoreValue(value)}}}};
  throw CallFailure("invalid-argument", QStringLiteral("Unknown filter operator \"%1\".").arg(op));
}

// The writes of a writing call, in the batch's form {"kind", "path", "data", "merge"}.
ValueList writesOf(const QString& method, const ValueMap& args) {
  // Built entry by entry: GCC 12 at -O3 takes the copies of a braced list of values for uninitialised.
  const auto single = [&](const char* kind, std::initializer_list<const char*> keys) {
    ValueMap write;
    write.insert("kind", kind);
    for (const char* key : keys) write.insert(key, args.value(key));
    ValueList writes;
    writes.push_back(std::move(write));
    return writes;
  };
  // A single set or delete becomes a one-write batch, so every writing method ends in one commit.
  if (method == "set") return single("set", {"path", "data", "merge"});
  if (method == "delete") return single("delete", {"path"});
  if (method == "commitBatch") {
    const ValueList& writes = args.value("writes").toList();
    // The count is checked before any write is converted, so an oversized batch sends nothing.
    if (qsizetype(writes.size()) > kMaxBatchWrites)
      throw CallFailure("invalid-argument",
                        QStringLiteral("A batch holds at most 500 writes, not %1.").arg(writes.size()));
    return writes;
  }
  throw CallFailure("unimplemented", "The document store has no method \"" + method + "\".");
}

}  // namespace

// _documentsRoot, with its trailing '/', prefixes every document's resource name; snapshot strips
// it off again.
FirestoreClient::FirestoreClient(QUrl root, QString projectId, QNetworkAccessManager& network, IdToken idToken,
                                 QObject* parent)
    : QObject(parent),
      _root(std::move(root)),
      _database(QStringLiteral("projects/%1/databases/(default)").arg(projectId)),
      _documentsRoot(_database + "/documents/"),
      _network(network),
      _idToken(std::move(idToken)) {}

void FirestoreClient::call(const QString& method, const Value& args, CallReply reply) {
  // Queued, so that even a call refused at once is answered after this returns.
  QMetaObject::invokeMethod(
      this, [this, method, args, reply = std::move(reply)]() mutable { run(method, args, std::move(reply)); },
      Qt::QueuedConnection);
}

QCoro::Task<> FirestoreClient::run(QString method, Value args, CallReply reply) {
  CallOutcome outcome;
  // No temporaries inside a co_await expression: GCC 12 destroys some of them twice.
  const ValueMap map = args.isMap() ? args.toMap() : ValueMap{};
  try {
    outcome = co_await dispatch(method, map);
  } catch (const ClientGone&) {
    co_return;
  } catch (const CallFailure& failure) {
    outcome = failure.error();
  } catch (const TypeError& e) {
    outcome = CallError{"invalid-argument", e.message(), {}};
  } catch (const std::exception& e) {
    outcome = CallError{"internal", QString::fromUtf8(e.what()), {}};
  }
  // Success and every mapped failure reach this line, so reply runs exactly once unless the client
  // went.
  reply(std::move(outcome));
}

QCoro::Task<Value> FirestoreClient::dispatch(const QString& method, const ValueMap& args) {
  // Every method except get and query is treated as a write, and writesOf refuses unknown names as
  // unimplemented.
  if (method == "get") co_return co_await get(args);
  if (method == "query") co_return co_await query(args);
  const ValueList writes = writesOf(method, args);
  co_await commit(writes);
  co_return Value();
}

// batchGet answers with a list whose element has either "found", a document, or "missing", its
// name. A missing document gives a snapshot with exists false and empty data.
QCoro::Task<Value> FirestoreClient::get(const ValueMap& args) {
  const DocumentPath path = parseDocumentPath(args.value("path").toString());
  const QString resource = ":batchGet";
  const Value body = ValueMap{{"documents", ValueList{documentName(path.full())}}};
  const Value answer = co_await post(resource, body);
  for (const Value& item : listOf(answer)) {
    if (item["found"].isMap()) co_return snapshot(item["found"]);
    if (item["missing"].isString())
      co_return ValueMap{{"id", path.id}, {"path", path.full()}, {"exists", false}, {"data", ValueMap{}}};
  }
  // An answer with neither found nor missing cannot be read.
  unreadableAnswer();
}

QCoro::Task<Value> FirestoreClient::query(const ValueMap& args) {
  const QString collection = parseCollectionPath(args.value("path").toString());
  const qsizetype cut = collection.lastIndexOf(u'/');
  // The query names only the last collection id; the parent document's path goes into the address
  // below.
  ValueMap structured{{"from", ValueList{ValueMap{{"collectionId", collection.mid(cut + 1)}}}}};

  // As in the embedded store, the field that orders is the ordering's or else that of a range filter.
  std::optional<QString> orderField;
  if (const Value& order = args.value("orderBy"); order.isString()) orderField = order.toString();
  ValueList filters;
  if (const Value& given = args.value("filters"); !given.isNull()) {
    for (const Value& f : given.toList()) {
      const QString& field = f["field"].toString();
      const QString& op = f["op"].toString();
      if (field.isEmpty()) throw CallFailure("invalid-argument", "A query field name must not be empty.");
      filters.push_back(filter(field, op, f["value"]));
      // With no orderBy, the first non-equality filter's field orders the query: filters [a == 1,
      // b > 2] order by b.
      if (op != "==" && !orderField) orderField = field;
    }
  }
  // One filter goes in unwrapped, two or more are wrapped in an AND composite, and none leaves
  // "where" out.
  if (filters.size() == 1) structured.insert("where", filters.front());
  if (filters.size() > 1)
    structured.insert("where", ValueMap{{"compositeFilter", ValueMap{{"op", "AND"}, {"filters", filters}}}});

  const Value& startAfter = args.value("startAfter");
  // descending applies only when a field orders the query; a cursor alone orders by name,
  // ascending.
  const bool descending = orderField && args.value("descending").isBool() && args.value("descending").toBool();
  const char* direction = descending ? "DESCENDING" : "ASCENDING";
  // The document's name breaks ties, in the ordering's direction, and places a cursor exactly.
  ValueList orderBy;
  if (orderField)
    orderBy.push_back(ValueMap{{"field", fieldReference(fieldPathSegment(*orderField))}, {"direction", direction}});
  if (orderField || startAfter.isMap())
    orderBy.push_back(ValueMap{{"field", fieldReference("__name__")}, {"direction", direction}});
  if (!orderBy.empty()) structured.insert("orderBy", std::move(orderBy));

  if (startAfter.isMap()) {
    ValueList values;
    if (orderField) {
      // The cursor's values match the orderBy entries one to one: the ordering field's value from
      // the cursor's data, then its document name.
      const Value* value = startAfter["data"].toMap().find(*orderField);
      if (!value)
        throw CallFailure(
            "invalid-argument",
            QStringLiteral("The cursor document has no field \"%1\" to continue after.").arg(*orderField));
      values.push_back(toFirestoreValue(*value));
    }
    values.push_back(ValueMap{{"referenceValue", documentName(collection + u'/' + startAfter["id"].toString())}});
    // With before false, the results start just after the cursor document, so it is not returned
    // again.
    structured.insert("startAt", ValueMap{{"values", std::move(values)}, {"before", false}});
  }
  if (const Value& limit = args.value("limit"); !limit.isNull()) {
    // Zero is accepted; a non-integer or anything above int32's maximum is refused.
    if (!limit.isInt() || limit.toInt() < 0 || limit.toInt() > std::numeric_limits<int32_t>::max())
      throw CallFailure("invalid-argument", "The limit must be a positive integer.");
    structured.insert("limit", limit);
  }

  // The parent document's segments go into the address.
  const QString resource = (cut > 0 ? u'/' + encodedSegments(collection.left(cut)) : QString()) + ":runQuery";
  const Value body = ValueMap{{"structuredQuery", std::move(structured)}};
  const Value answer = co_await post(resource, body);
  ValueList docs;
  // Answer items that carry no document map are skipped.
  for (const Value& item : listOf(answer))
    if (item["document"].isMap()) docs.push_back(snapshot(item["document"]));
  co_return ValueMap{{"docs", std::move(docs)}};
}

// Deletes each named collection directly under the document in pages. It queries at most 500
// names, commits their deletes, and repeats until a query returns none. Only the collections the
// caller names are queried; the document itself is deleted last.
QCoro::Task<> FirestoreClient::deleteWithCollections(QString documentPath, QStringList collections) {
  const DocumentPath path = parseDocumentPath(documentPath);
  const QString resource = u'/' + encodedSegments(path.full()) + ":runQuery";
  const QString commitResource = ":commit";
  for (const QString& collection : collections) {
    // The names only, of one collection directly under the document.
    const Value names =
        ValueMap{{"structuredQuery", ValueMap{{"select", ValueMap{{"fields", ValueList{fieldReference("__name__")}}}},
                                              {"from", ValueList{ValueMap{{"collectionId", collection}}}},
                                              {"limit", kMaxBatchWrites}}}};
    for (;;) {
      const Value answer = co_await post(resource, names);
      ValueList deletes;
      for (const Value& item : listOf(answer))
        if (item["document"].isMap()) deletes.push_back(ValueMap{{"delete", item["document"]["name"]}});
      // An empty page means the collection is empty, so the next one starts.
      if (deletes.empty()) break;
      const Value batch = ValueMap{{"writes", std::move(deletes)}};
      co_await post(commitResource, batch);
    }
  }
  // The document goes only after its named collections are empty.
  const Value last = ValueMap{{"writes", ValueList{ValueMap{{"delete", documentName(path.full())}}}}};
  co_await post(commitResource, last);
}

QCoro::Task<> FirestoreClient::commit(const ValueList& writes) {
  ValueList converted;
  converted.reserve(writes.size());
  // Every write is converted before anything is sent, so one invalid write fails the whole batch
  // with nothing committed.
  for (const Value& w : writes) converted.push_back(write(w));
  const QString resource = ":commit";
  const Value body = ValueMap{{"writes", std::move(converted)}};
  co_await post(resource, body);
}

QCoro::Task<Value> FirestoreClient::post(QString resource, Value body) {
  QPointer<FirestoreClient> self(this);
  const QByteArray bytes = toJson(body);
  // The size is checked before a token is asked for or any request made.
  if (bytes.size() > kMaxCloudRequestBytes)
    throw CallFailure(
        "invalid-argument",
        QStringLiteral("The call takes %1 bytes; one request to the cloud document store takes at most %2.")
            .arg(bytes.size())
            .arg(kMaxCloudRequestBytes));
  const QByteArray verb = "POST";
  QUrl url = _root;
  QString base = url.path(QUrl::FullyEncoded);
  if (!base.endsWith(u'/')) base += u'/';
  // The root's own path is kept, with one '/' added: a root whose path is /p posts to
  // /p/v1/projects/{id}/databases/(default)/documents:commit.
  url.setPath(base + "v1/" + _database + "/documents" + resource, QUrl::TolerantMode);

  JsonReply reply;
  // At most two attempts: the first with the current token, the second only after a 401 and with a
  // refreshed one.
  for (const bool refresh : {false, true}) {
    const IdToken idToken = _idToken;  // the client may go while the token is awaited
    const QString token = co_await idToken(refresh);
    // self becomes null if the client was destroyed during the await; the call then unwinds
    // through ClientGone.
    if (!self) throw ClientGone{};
    QNetworkRequest request(url);
    // An empty token sends no Authorization header.
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    reply = co_await sendJson(_network, request, verb, bytes, _callTimeout);
    if (!self) throw ClientGone{};
    if (reply.status != 401) break;  // UNAUTHENTICATED: the token expired or was revoked
  }
  // A call that got no HTTP answer fails through unavailable before any body is read.
  if (!reply.answered()) throw unavailable(reply);
  Value answer = parsed(reply.raw);
  if (!reply.ok()) throw serviceFailure(reply.status, answer);
  // A streamed answer can carry an error in any element even under a success status; the first one
  // found fails the call.
  if (answer.isList())
    for (const Value& item : answer.toList())
      if (item["error"].isMap()) throw serviceFailure(reply.status, item);
  co_return answer;
}

QString FirestoreClient::documentName(const QString& path) const { return _documentsRoot + path; }

Value FirestoreClient::snapshot(const Value& document) const {
  const Value& name = document["name"];
  // A name outside this database's documents root cannot be turned into a store path.
  if (!name.isString() || !name.toString().startsWith(_documentsRoot)) unreadableAnswer();
  const QString path = name.toString().mid(_documentsRoot.size());
  // Example: a name ending "documents/users/u1/seances/abc" gives path "users/u1/seances/abc" and
  // id "abc".
  return ValueMap{{"id", path.mid(path.lastIndexOf(u'/') + 1)},
                  {"path", path},
                  {"exists", true},
                  {"data", fromFirestoreFields(document["fields"])}};
}

Value FirestoreClient::write(const Value& w) const {
  const DocumentPath path = parseDocumentPath(w["path"].toString());
  const QString& kind = w["kind"].toString();
  // A delete needs only the document's name and takes no data.
  if (kind == "delete") return ValueMap{{"delete", documentName(path.full())}};
  if (kind != "set") throw CallFailure("invalid-argument", QStringLiteral("Unknown write \"%1\".").arg(kind));
  const ValueMap& data = w["data"].toMap();
  checkWritable(path.full(), data);
  ValueMap update{{"update", ValueMap{{"name", documentName(path.full())}, {"fields", toFirestoreFields(data)}}}};
  // With merge, the update mask lists the field paths mergeMask gives for data, so only those
  // fields are written and the rest of the stored document stays. Without merge, the whole
  // document is replaced.
  if (w["merge"].isBool() && w["merge"].toBool()) {
    ValueList paths;
    for (const QString& p : mergeMask(data)) paths.push_back(p);
    update.insert("updateMask", ValueMap{{"fieldPaths", std::move(paths)}});
  }
  return update;
}

}  // namespace corvane::cloud::rest
