/*
 * Client side of the document-store plug-in. References, queries and batches are plain values
 * built locally from paths, filters and pending writes. Only document get, set and remove,
 * Query::get, WriteBatch::commit and writeBack send anything, each as one call through callStore,
 * and error replies become FirestoreException.
 */
#include <corvane/document_store.h>
#include <corvane/plugin_channels.h>
#include <corvane/random_id.h>

#include "plugin_call.h"

namespace corvane {

namespace {

// Generated document ids take this many characters from randomAlphanumeric's 62-character
// alphabet.
constexpr int kGeneratedIdLength = 20;

QCoro::Task<Value> callStore(const char* method, Value args) {
  return callPlugin(channel_names::kDocumentStore, method, std::move(args),
                    [](const ChannelError& e) { return FirestoreException(e.code(), e.message()); });
}

// With no '/', lastIndexOf gives -1 and the whole path is the segment; "users/u1" gives "u1".
QString lastSegment(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

// An empty parent gives the child alone, with no leading '/'.
QString join(const QString& parent, const QString& child) { return parent.isEmpty() ? child : parent + '/' + child; }

DocumentSnapshot snapshotFrom(const Value& v) {
  return {v["id"].toString(), v["path"].toString(), v["exists"].toBool(), v["data"].toMap()};
}

// The operator text sent to the plug-in. The return after the switch is reached only for a value
// outside the listed operators.
const char* opName(Query::Op op) {
  switch (op) {
    case Query::Op::Equal:
      return "==";
    case Query::Op::Less:
      return "<";
    case Query::Op::LessOrEqual:
      return "<=";
    case Query::Op::Greater:
      return ">";
    case Query::Op::GreaterOrEqual:
      return ">=";
  }
  return "==";
}

// The keys and kinds are literals: a batch writes them 500 times, and a text made from a C string each time
// would cost an allocation.
Value writeValue(const QString& kind, const DocumentReference& document, const ValueMap* data, SetOptions options) {
  ValueMap w{{QStringLiteral("kind"), kind}, {QStringLiteral("path"), document.path()}};
  // Delete writes carry no data and no merge flag.
  if (data) {
    w.insert(QStringLiteral("data"), *data);
    w.insert(QStringLiteral("merge"), options.merge);
  }
  return w;
}

}  // namespace

// ---- references ----

QString DocumentReference::id() const { return lastSegment(_path); }

CollectionReference DocumentReference::parent() const {
  // The text before the last '/': "users/u1" belongs to the collection "users".
  return CollectionReference(_path.left(_path.lastIndexOf('/')));
}

CollectionReference DocumentReference::collection(const QString& collectionPath) const {
  // "users/u1" with "posts" gives the collection "users/u1/posts".
  return CollectionReference(join(_path, collectionPath));
}

QCoro::Task<DocumentSnapshot> DocumentReference::get() const {
  Value args = ValueMap{{"path", _path}};
  // The reply becomes a snapshot even for an absent document, in which case exists is false.
  co_return snapshotFrom(co_await callStore("get", std::move(args)));
}

QCoro::Task<> DocumentReference::set(const ValueMap& data, SetOptions options) const {
  Value args = ValueMap{
      {QStringLiteral("path"), _path}, {QStringLiteral("data"), data}, {QStringLiteral("merge"), options.merge}};
  co_await callStore("set", std::move(args));
}

QCoro::Task<> DocumentReference::remove() const {
  Value args = ValueMap{{"path", _path}};
  // The plug-in's method for this is named "delete".
  co_await callStore("delete", std::move(args));
}

// Rebuilds a reference from the snapshot's path through the shared store.
DocumentReference DocumentSnapshot::reference() const { return DocumentStore::instance().doc(path); }

QString CollectionReference::id() const { return lastSegment(path()); }

DocumentReference CollectionReference::doc(const QString& documentPath) const {
  return DocumentReference(join(path(), documentPath));
}

// Makes a new random id on each call; it is not checked against existing documents.
DocumentReference CollectionReference::doc() const { return doc(randomAlphanumeric(kGeneratedIdLength)); }

// ---- queries ----

Query Query::where(const QString& field, Op op, Value value) const {
  // Each builder works on a copy, so a base query can be reused for several narrower ones.
  Query q = *this;
  q._filters.push_back({field, op, std::move(value)});
  return q;
}

Query Query::orderBy(const QString& field, bool descending) const {
  Query q = *this;
  // Only one order field is kept, so a later orderBy replaces an earlier one.
  q._orderField = field;
  q._descending = descending;
  return q;
}

Query Query::limit(int count) const {
  Query q = *this;
  q._limit = count;
  return q;
}

Query Query::startAfterDocument(const DocumentSnapshot& snapshot) const {
  Query q = *this;
  q._startAfter = snapshot;
  return q;
}

Value Query::toValue() const {
  ValueList filters;
  for (const Filter& f : _filters)
    filters.push_back(ValueMap{{"field", f.field}, {"op", opName(f.op)}, {"value", f.value}});
  ValueMap q{{"path", _path}, {"filters", std::move(filters)}};
  q.insert("orderBy", _orderField ? Value(*_orderField) : Value());
  q.insert("descending", _descending);
  q.insert("limit", _limit ? Value(*_limit) : Value());
  // Unset options are sent as null, so the plug-in always receives every key. Only the cursor
  // snapshot's id and data are sent, not its path.
  q.insert("startAfter", _startAfter ? Value(ValueMap{{"id", _startAfter->id}, {"data", _startAfter->data}}) : Value());
  return q;
}

QCoro::Task<QuerySnapshot> Query::get() const {
  const Value result = co_await callStore("query", toValue());
  QuerySnapshot snapshot;
  // Snapshots keep the order of the reply's "docs" list.
  for (const Value& doc : result["docs"].toList()) snapshot.docs.push_back(snapshotFrom(doc));
  co_return snapshot;
}

// ---- batches ----

void WriteBatch::set(const DocumentReference& document, const ValueMap& data, SetOptions options) {
  _writes.push_back(writeValue(QStringLiteral("set"), document, &data, options));
}

void WriteBatch::remove(const DocumentReference& document) {
  _writes.push_back(writeValue(QStringLiteral("delete"), document, nullptr, {}));
}

QCoro::Task<> WriteBatch::commit() {
  if (_committed) throw FirestoreException("failed-precondition", "This batch has already been committed.");
  // The flag is set before the call, so a second commit throws even when the first failed or is
  // still running.
  _committed = true;
  Value args = ValueMap{{"writes", _writes}};
  co_await callStore("commitBatch", std::move(args));
}

// ---- the store ----

DocumentStore& DocumentStore::instance() {
  static DocumentStore store;
  return store;
}

CollectionReference DocumentStore::collection(const QString& collectionPath) const {
  return CollectionReference(collectionPath);
}

DocumentReference DocumentStore::doc(const QString& documentPath) const { return DocumentReference(documentPath); }

// Passes on the plug-in's boolean reply.
QCoro::Task<bool> DocumentStore::writeBack() const { co_return (co_await callStore("writeBack", Value())).toBool(); }

}  // namespace corvane
