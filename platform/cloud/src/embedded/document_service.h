// Documents of the embedded backend: get, set (whole or merged), delete, indexed queries and atomic
// batches. Runs on the backend's worker thread; arguments and results are the document channel's values.
#pragma once

#include "database.h"
#include "index_key.h"
#include "store_path.h"

#include <corvane/value.h>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace corvane::cloud {

class DocumentService {
 public:
  // mayAccess answers whether the signed-in user may read or write at a path.
  DocumentService(Database& db, std::function<void(const QString& path)> checkAccess);

  // {"path"} -> {"id", "path", "exists", "data"}
  Value get(const ValueMap& args);
  // {"path", "data", "merge"}. encoding: the checked encoding of a replace's data when the call brought it
  // (data then holds the fields encodedFields gives), stored as it came.
  void set(const ValueMap& args, std::optional<QByteArrayView> encoding = std::nullopt);
  // {"path"}
  void remove(const ValueMap& args);
  // {"path", "filters": [{"field", "op", "value"}], "orderBy", "descending", "limit", "startAfter": {"id",
  // "data"}} -> {"docs": [snapshot]}
  Value query(const ValueMap& args);
  // {"writes": [{"kind": "set" | "delete", "path", "data", "merge"}]}, at most 500, in one transaction.
  // encodings: each write's, by its place, as set takes it.
  void commitBatch(const ValueMap& args, const std::vector<std::optional<QByteArrayView>>& encodings = {});
  // Deletes the document at `documentPath` and everything under it, at any depth, the collections below it
  // included. No access check and no transaction of its own: the caller runs it inside its own.
  void removeTree(const QString& documentPath);
  // One of the calls above by its method's name, with its arguments as the channel brought them (encodeCbor's
  // bytes of the map). A write that replaces a document stores the document's bytes as they came when they
  // are exactly its checked encoding: it is neither decoded whole nor encoded again.
  Value call(const QString& method, QByteArrayView args);

 private:
  // The parsed "path" of the arguments, once the signed-in user may access it.
  DocumentPath accessedPath(const ValueMap& args);
  // Runs a transaction that writes.
  template <typename Body>
  void writing(Body&& body);
  // Collection paths and field names are numbered, so that the rows and index keys carry short numbers.
  struct Numbers {
    const char* select;                         // the number of a name
    const char* insert;                         // a new name
    std::unordered_map<QString, qint64> known;  // emptied when a write rolls back
  };
  // The number of a name; nullopt for one that was never written unless `create`.
  std::optional<qint64> number(Numbers& numbers, const QString& name, bool create);
  void write(const ValueMap& write, std::optional<QByteArrayView> encoding);
  // args: {"data", "merge"}; encoding as set takes it.
  void setDocument(const DocumentPath& path, const ValueMap& args,
                   std::optional<QByteArrayView> encoding = std::nullopt);
  void writeDocument(const DocumentPath& path, const ValueMap& data, bool merge,
                     std::optional<QByteArrayView> encoding = std::nullopt);
  void deleteDocument(const DocumentPath& path);
  std::optional<QByteArray> storedData(qint64 collection, const QString& id);
  std::optional<ValueMap> read(qint64 collection, const QString& id);
  // The fields whose rows the index holds for a stored document, read from its data. A document that
  // cannot be read any more (damaged) gives nothing, and its rows are dropped by a scan of its collection's
  // index: it can still be replaced or deleted.
  std::optional<ValueMap> indexedFields(qint64 collection, const QString& id, const QByteArray& data);
  // Brings the index rows of a document from its stored fields to its written ones (either may be absent).
  void reindex(qint64 collection, const QString& id, const ValueMap* stored, const ValueMap* written);
  // The statement that inserts this many index rows of one document, ready to bind.
  Statement& indexInsert(size_t rows);

  Database& _db;
  std::function<void(const QString&)> _checkAccess;
  Numbers _collections{"SELECT id FROM collections WHERE path = ?", "INSERT INTO collections (path) VALUES (?)", {}};
  Numbers _fields{"SELECT id FROM fields WHERE name = ?", "INSERT INTO fields (name) VALUES (?)", {}};
  std::vector<Statement*> _indexInserts;  // the index rows' insert for 1, 2... fields (the database's)
  struct Row {
    qint64 field;
    IndexKey key;
  };
  std::vector<Row> _rows;  // reused by every document's index rows
};

}  // namespace corvane::cloud
