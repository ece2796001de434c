// The document store client of the default cloud application: documents and collections by path,
// queries served from an index, write batches.
//
//   auto seances = DocumentStore::instance().collection("users").doc(uid).collection("seances");
//   QuerySnapshot newest = co_await seances.orderBy("date", true).limit(3).get();
//   co_await seances.doc(id).set(data, SetOptions::merge());
//
// A path alternates collection and document identifiers: "users/{uid}/seances/{id}". Identifiers are
// non-empty, contain no "/" and are neither "." nor "..". Failures arrive as FirestoreException.
#pragma once

#include <corvane/platform_exception.h>
#include <corvane/value.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include <qcorotask.h>

namespace corvane {

// Codes: "invalid-argument" (a malformed path, a document over 1 MiB or nested deeper than 20 levels,
// a batch over 500 writes), "permission-denied", "failed-precondition" (a query the index cannot serve),
// "not-found", "no-app", "unavailable" (the database cannot be opened, or the cloud project does not answer),
// "internal".
class FirestoreException : public PlatformException {
 public:
  using PlatformException::PlatformException;
};

class CollectionReference;
struct DocumentSnapshot;

struct SetOptions {
  bool merge = false;
  static SetOptions merged() { return {true}; }
};

class DocumentReference {
 public:
  DocumentReference() = default;
  const QString& path() const { return _path; }
  QString id() const;
  CollectionReference parent() const;
  CollectionReference collection(const QString& collectionPath) const;

  QCoro::Task<DocumentSnapshot> get() const;
  // Without merge the data replaces the document whole. With merge the written top-level keys replace
  // their stored values, except that a map merges key by key into a stored map (recursively); lists
  // replace whole; stored keys the data lacks stay.
  QCoro::Task<> set(const ValueMap& data, SetOptions options = {}) const;
  QCoro::Task<> remove() const;  // deleting a missing document is no error

  friend bool operator==(const DocumentReference&, const DocumentReference&) = default;

 private:
  friend class CollectionReference;
  friend class DocumentStore;
  explicit DocumentReference(QString path) : _path(std::move(path)) {}
  QString _path;
};

struct DocumentSnapshot {
  QString id;
  QString path;
  bool exists = false;
  ValueMap data;  // empty when the document does not exist

  DocumentReference reference() const;
  const Value& operator[](const QString& key) const { return data.value(key); }
};

struct QuerySnapshot {
  std::vector<DocumentSnapshot> docs;
  bool empty() const { return docs.empty(); }
  size_t size() const { return docs.size(); }
};

// A query on one collection. Filters and the ordering concern one top-level field, whose index serves
// the query; without any, documents come in identifier order. Documents that lack the field are left
// out, as are those whose value there is of another kind than a filter's (a timestamp filter matches
// timestamps only; integers and doubles are both numbers).
class Query {
 public:
  enum class Op { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };

  Query where(const QString& field, Op op, Value value) const;
  Query orderBy(const QString& field, bool descending = false) const;
  Query limit(int count) const;
  // Continues after the given document of an earlier result of the same query.
  Query startAfterDocument(const DocumentSnapshot& snapshot) const;

  QCoro::Task<QuerySnapshot> get() const;

  const QString& path() const { return _path; }

 protected:
  explicit Query(QString collectionPath) : _path(std::move(collectionPath)) {}
  Value toValue() const;

 private:
  struct Filter {
    QString field;
    Op op;
    Value value;
  };
  QString _path;
  std::vector<Filter> _filters;
  std::optional<QString> _orderField;
  bool _descending = false;
  std::optional<int> _limit;
  std::optional<DocumentSnapshot> _startAfter;
};

class CollectionReference : public Query {
 public:
  CollectionReference() : Query(QString()) {}
  QString id() const;
  DocumentReference doc(const QString& documentPath) const;
  // A new document with a generated 20-character identifier (letters and digits).
  DocumentReference doc() const;

 private:
  friend class DocumentReference;
  friend class DocumentStore;
  explicit CollectionReference(QString path) : Query(std::move(path)) {}
};

// Up to 500 writes applied together: all of them or, when one fails, none.
class WriteBatch {
 public:
  static constexpr int kMaxWrites = 500;

  void set(const DocumentReference& document, const ValueMap& data, SetOptions options = {});
  void remove(const DocumentReference& document);
  int size() const { return static_cast<int>(_writes.size()); }
  // Fails with "invalid-argument" for more than 500 writes. A batch is committed once.
  QCoro::Task<> commit();

 private:
  ValueList _writes;
  bool _committed = false;
};

class DocumentStore {
 public:
  static DocumentStore& instance();
  CollectionReference collection(const QString& collectionPath) const;
  DocumentReference doc(const QString& documentPath) const;
  WriteBatch batch() const { return {}; }
  // After the data folder was removed or replaced while the program runs: the store on this computer writes
  // the database it still has open back into the folder. True when it was written, false when nothing needed
  // writing (the file in place is the open one, or the documents live in a cloud project).
  QCoro::Task<bool> writeBack() const;
};

}  // namespace corvane
