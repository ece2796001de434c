/*
 * Serves the embedded store's document calls (get, set, delete, query, commitBatch) over the
 * documents, collections and field_index tables. call reads the CBOR arguments and keeps a
 * replace's data encoded when it is canonical, so those bytes are stored unchanged. set, delete
 * and commitBatch each run in one transaction through writing, which drops the cached collection
 * and field numbers when the transaction fails. writeDocument stores the bytes, and reindex keeps
 * one index row per top-level field in step with them. query filters and orders on a single field
 * through those rows.
 */
#include "document_service.h"

#include "../call.h"
#include "document_rules.h"
#include "index_key.h"

namespace corvane::cloud {

namespace {

const Value& required(const ValueMap& args, const char* key) {
  const Value* value = args.find(QLatin1String(key));
  if (!value) throw CallFailure("invalid-argument", QStringLiteral("The argument \"%1\" is missing.").arg(key));
  return *value;
}

const QString& requiredText(const ValueMap& args, const char* key) {
  const Value& value = required(args, key);
  if (!value.isString())
    throw CallFailure("invalid-argument", QStringLiteral("The argument \"%1\" must be a text.").arg(key));
  return value.toString();
}

const ValueMap& requiredMap(const ValueMap& args, const char* key) {
  const Value& value = required(args, key);
  if (!value.isMap())
    throw CallFailure("invalid-argument", QStringLiteral("The argument \"%1\" must be a map.").arg(key));
  return value.toMap();
}

// A missing document gives exists false and an empty map as its data, not null.
Value snapshot(const DocumentPath& path, const std::optional<ValueMap>& data) {
  return ValueMap{
      {"id", path.id}, {"path", path.full()}, {"exists", data.has_value()}, {"data", data.value_or(ValueMap{})}};
}

ValueMap decodeDocument(const QByteArray& bytes) {
  Value value = decodeCbor(bytes);
  // Reported as data-loss: these bytes came from the store, not from the caller.
  if (!value.isMap()) throw CallFailure("data-loss", "A stored document is not a map.");
  return value.toMap();
}

// A write's arguments read from their entries: all decoded but the data of a replace, which stays as it came
// when encodedFields reads it (args' "data" then holds those fields).
struct EncodedWrite {
  ValueMap args;
  // Set only when the data's own bytes can serve as the stored encoding. It is a view into the
  // caller's argument bytes, so it must be used while those live.
  std::optional<QByteArrayView> encoding;
};

EncodedWrite readWrite(const std::vector<CborEntry>& entries) {
  EncodedWrite w;
  const CborEntry* data = nullptr;
  for (const CborEntry& entry : entries) {
    if (entry.key == QLatin1String("data"))
      data = &entry;
    else
      w.args.insert(entry.key, decodeCbor(entry.item));
  }
  if (!data) return w;
  const Value& merge = w.args.value("merge");
  std::optional<ValueMap> fields;
  // A merge needs nested maps whole, and encodedFields empties them, so the data of a merge is
  // always decoded in full.
  if (!(merge.isBool() && merge.toBool())) fields = encodedFields(*data);
  if (fields) w.encoding = data->item;
  // When encodedFields refuses the bytes, the data is decoded whole and the write has no encoding.
  // It is then checked and encoded again when written.
  w.args.insert("data", fields ? Value(std::move(*fields)) : decodeCbor(data->item));
  return w;
}

// A batch's arguments read from their entries, each write as readWrite reads it.
struct EncodedBatch {
  ValueMap args;
  std::vector<std::optional<QByteArrayView>> encodings;  // by the writes' places
};

EncodedBatch readBatch(const std::vector<CborEntry>& entries) {
  EncodedBatch batch;
  for (const CborEntry& entry : entries) {
    // Only a writes entry holding a CBOR array is read write by write. Any other entry, including
    // a writes that is not a list, is decoded whole and left for commitBatch to refuse.
    if (entry.key != QLatin1String("writes") || uchar(entry.item.front()) >> 5 != 4) {
      batch.args.insert(entry.key, decodeCbor(entry.item));
      continue;
    }
    ValueList writes;
    writes.reserve(entry.entries.size());
    for (const CborEntry& write : entry.entries) {
      // A write that is not a map still gets an empty place in encodings, so encodings stays
      // aligned with writes by index. commitBatch then refuses it.
      if (uchar(write.item.front()) >> 5 != 5) {
        writes.push_back(decodeCbor(write.item));
        batch.encodings.emplace_back();
        continue;
      }
      EncodedWrite w = readWrite(write.entries);
      writes.push_back(std::move(w.args));
      batch.encodings.push_back(w.encoding);
    }
    batch.args.insert(entry.key, std::move(writes));
  }
  return batch;
}

// SQL comparison of each filter operator; the operators come from this table only.
const char* sqlOperator(const QString& op) {
  // Only these fixed texts are spliced into query's SQL; a filter's value is always bound as a
  // parameter.
  static const std::pair<const char*, const char*> table[] = {
      {"==", "="}, {"<", "<"}, {"<=", "<="}, {">", ">"}, {">=", ">="}};
  for (const auto& [name, sql] : table)
    if (op == QLatin1String(name)) return sql;
  throw CallFailure("invalid-argument", QStringLiteral("Unknown filter operator \"%1\".").arg(op));
}

}  // namespace

DocumentService::DocumentService(Database& db, std::function<void(const QString&)> checkAccess)
    : _db(db), _checkAccess(std::move(checkAccess)) {}

Value DocumentService::get(const ValueMap& args) {
  const DocumentPath path = accessedPath(args);
  // create is false, so a read never numbers a new collection. A collection never written reads as
  // a missing document.
  const std::optional<qint64> collection = number(_collections, path.collection, false);
  return snapshot(path, collection ? read(*collection, path.id) : std::nullopt);
}

void DocumentService::set(const ValueMap& args, std::optional<QByteArrayView> encoding) {
  writing([&] { setDocument(accessedPath(args), args, encoding); });
}

Value DocumentService::call(const QString& method, QByteArrayView args) {
  // Read down to the fields of the documents: a set's data, a batch's writes and their data.
  if (method == "set") {
    // Arguments that canonicalCborEntries cannot read fall through to being decoded whole below.
    if (const std::optional<std::vector<CborEntry>> entries = canonicalCborEntries(args, 2)) {
      EncodedWrite w = readWrite(*entries);
      return set(w.args, w.encoding), Value();
    }
  }
  if (method == "commitBatch") {
    if (const std::optional<std::vector<CborEntry>> entries = canonicalCborEntries(args, 4)) {
      EncodedBatch batch = readBatch(*entries);
      return commitBatch(batch.args, batch.encodings), Value();
    }
  }
  const Value decoded = decodeCbor(args);
  // Arguments that are not a map become an empty map, so the method then fails on its first
  // required argument.
  const ValueMap map = decoded.isMap() ? decoded.toMap() : ValueMap{};
  if (method == "get") return get(map);
  if (method == "set") return set(map), Value();
  if (method == "delete") return remove(map), Value();
  if (method == "query") return query(map);
  if (method == "commitBatch") return commitBatch(map), Value();
  throw CallFailure("unimplemented", "The document store has no method \"" + method + "\".");
}

void DocumentService::remove(const ValueMap& args) {
  writing([&] { deleteDocument(accessedPath(args)); });
}

void DocumentService::commitBatch(const ValueMap& args, const std::vector<std::optional<QByteArrayView>>& encodings) {
  const Value& writes = required(args, "writes");
  if (!writes.isList()) throw CallFailure("invalid-argument", "The argument \"writes\" must be a list.");
  if (writes.toList().size() > 500)
    throw CallFailure("invalid-argument",
                      QStringLiteral("A batch holds at most 500 writes, not %1.").arg(writes.toList().size()));
  // All the writes share one transaction: if the third of five writes throws, the first two are
  // rolled back as well.
  writing([&] {
    for (size_t i = 0; i < writes.toList().size(); ++i) {
      const Value& w = writes.toList()[i];
      if (!w.isMap()) throw CallFailure("invalid-argument", "Each write of a batch must be a map.");
      // encodings may be shorter or empty, as for a batch decoded whole. A missing place means the
      // decoded data is encoded and checked instead.
      write(w.toMap(), i < encodings.size() ? encodings[i] : std::nullopt);
    }
  });
}

template <typename Body>
void DocumentService::writing(Body&& body) {
  // A collection or field first numbered inside the failed transaction loses its row on rollback.
  // Clearing both caches makes the next lookup read the tables again instead of reusing that
  // number.
  try {
    _db.transaction(std::forward<Body>(body));
  } catch (...) {
    _collections.known.clear();  // they may hold numbers the rollback took back
    _fields.known.clear();
    throw;
  }
}

std::optional<qint64> DocumentService::number(Numbers& numbers, const QString& name, bool create) {
  // Only numbers that were found or made are cached. A miss is looked up again next time, so a
  // later write can still create it.
  if (const auto known = numbers.known.find(name); known != numbers.known.end()) return known->second;
  Statement& stored = _db.prepared(numbers.select);
  std::optional<qint64> id;
  if (stored.bind(1, name).next()) id = stored.int64(0);
  // Reset so that the read is closed before the insert below, and before the next lookup reuses
  // the statement.
  stored.reset();
  if (!id && create) {
    _db.prepared(numbers.insert).bind(1, name).run();
    id = _db.lastInsertId();
  }
  if (id) numbers.known.emplace(name, *id);
  return id;
}

DocumentPath DocumentService::accessedPath(const ValueMap& args) {
  const QString& text = requiredText(args, "path");
  DocumentPath path = parseDocumentPath(text);
  _checkAccess(text);
  return path;
}

void DocumentService::write(const ValueMap& w, std::optional<QByteArrayView> encoding) {
  const DocumentPath path = accessedPath(w);
  const QString& kind = requiredText(w, "kind");
  if (kind == "set")
    setDocument(path, w, encoding);
  else if (kind == "delete")
    deleteDocument(path);
  else
    throw CallFailure("invalid-argument", QStringLiteral("Unknown write \"%1\".").arg(kind));
}

void DocumentService::setDocument(const DocumentPath& path, const ValueMap& args,
                                  std::optional<QByteArrayView> encoding) {
  const Value& merge = args.value("merge");
  writeDocument(path, requiredMap(args, "data"), merge.isBool() && merge.toBool(), encoding);
}

std::optional<QByteArray> DocumentService::storedData(qint64 collection, const QString& id) {
  Statement& q = _db.prepared("SELECT data FROM documents WHERE collection = ? AND id = ?");
  // On a missing row the statement has already run to its end. After a row is read, it is reset so
  // that the read closes.
  if (!q.bind(1, collection).bind(2, id).next()) return std::nullopt;
  QByteArray data = q.blob(0);
  q.reset();
  return data;
}

std::optional<ValueMap> DocumentService::read(qint64 collection, const QString& id) {
  const std::optional<QByteArray> data = storedData(collection, id);
  if (!data) return std::nullopt;
  return decodeDocument(*data);
}

std::optional<ValueMap> DocumentService::indexedFields(qint64 collection, const QString& id, const QByteArray& data) {
  // A canonical encoding gives the top-level fields without decoding nested lists and maps.
  if (std::optional<ValueMap> fields = encodedFields(data)) return fields;  // the rest left undecoded
  try {
    return decodeDocument(data);
  } catch (const CallFailure&) {
  } catch (const TypeError&) {
  }
  // Bytes that do not decode as a map cannot tell which index rows they made. All of the
  // document's rows are dropped, and the caller reindexes as if nothing were stored.
  _db.prepared("DELETE FROM field_index WHERE collection = ? AND id = ?").bind(1, collection).bind(2, id).run();
  return std::nullopt;
}

void DocumentService::writeDocument(const DocumentPath& path, const ValueMap& data, bool merge,
                                    std::optional<QByteArrayView> encoding) {
  // Created when missing, since the document row needs the collection's number.
  const qint64 collection = *number(_collections, path.collection, true);
  // What the index holds for the document: a merge reads it whole; a replace reads it only when the
  // document exists (a new one, the most common write, costs no read).
  std::optional<ValueMap> indexed = merge ? read(collection, path.id) : std::nullopt;
  // A merge into a missing document stores the written data as it is.
  std::optional<ValueMap> merged;
  if (indexed) merged = mergeDocument(*indexed, data);
  const ValueMap& document = merged ? *merged : data;
  // Only readWrite gives an encoding, and only for a replace. So document is data's top-level
  // fields, and the caller's bytes are stored exactly as sent once they pass the check.
  if (encoding) checkEncoded(path.full(), *encoding);
  const QByteArray bytes = encoding ? encoding->toByteArray() : checkedEncoding(path.full(), document);
  if (!indexed) {
    Statement& insert = _db.prepared(
        "INSERT INTO documents (collection, id, data) VALUES (?, ?, ?) ON CONFLICT (collection, id) DO NOTHING");
    // One changed row means the document is new, so it has no index rows and every field is
    // inserted. Zero means it already exists, and the update below runs instead.
    if (insert.bind(1, collection).bind(2, path.id).bind(3, bytes).run() == 1)
      return reindex(collection, path.id, nullptr, &document);
    // For an existing document, the stored bytes are read only now, to learn which index rows must
    // change.
    indexed = indexedFields(collection, path.id, *storedData(collection, path.id));
  }
  _db.prepared("UPDATE documents SET data = ? WHERE collection = ? AND id = ?")
      .bind(1, bytes)
      .bind(2, collection)
      .bind(3, path.id)
      .run();
  // indexed is null when the stored bytes could not be read. Their index rows were deleted by
  // indexedFields, so every field is inserted afresh.
  reindex(collection, path.id, indexed ? &*indexed : nullptr, &document);
}

void DocumentService::deleteDocument(const DocumentPath& path) {
  const std::optional<qint64> collection = number(_collections, path.collection, false);
  // Deleting a document of a collection never written does nothing and is not an error.
  if (!collection) return;
  const std::optional<QByteArray> data = storedData(*collection, path.id);
  // The same holds for a missing document.
  if (!data) return;
  // Read before the row is deleted, so reindex knows which index rows to remove.
  const std::optional<ValueMap> indexed = indexedFields(*collection, path.id, *data);
  _db.prepared("DELETE FROM documents WHERE collection = ? AND id = ?").bind(1, *collection).bind(2, path.id).run();
  reindex(*collection, path.id, indexed ? &*indexed : nullptr, nullptr);
}

void DocumentService::removeTree(const QString& documentPath) {
  deleteDocument(parseDocumentPath(documentPath));
  // For "users/u1" the prefix is "users/u1/" (9 characters). It matches "users/u1/posts" and
  // "users/u1/posts/p1/comments", but not "users/u10/posts".
  const QString prefix = documentPath + u'/';
  // Compared, not matched with LIKE: an identifier may hold "%" or "_".
  Statement& below = _db.prepared("SELECT id FROM collections WHERE substr(path, 1, ?) = ?");
  below.bind(1, qint64(prefix.size())).bind(2, prefix);
  std::vector<qint64> collections;
  while (below.next()) collections.push_back(below.int64(0));
  below.reset();
  for (const qint64 collection : collections) {
    _db.prepared("DELETE FROM field_index WHERE collection = ?").bind(1, collection).run();
    _db.prepared("DELETE FROM documents WHERE collection = ?").bind(1, collection).run();
    // The collection's path names its parents (a user's uid): it goes too, and is numbered anew if written again.
    _db.prepared("DELETE FROM collections WHERE id = ?").bind(1, collection).run();
  }
  // Otherwise a later write would reuse a deleted number instead of numbering the collection anew.
  if (!collections.empty()) _collections.known.clear();
}

void DocumentService::reindex(qint64 collection, const QString& id, const ValueMap* stored, const ValueMap* written) {
  // Only the fields whose key changed: an index row is a B-tree entry written and synced.
  const auto keyIn = [](const ValueMap* document, const QString& field) -> std::optional<IndexKey> {
    const Value* value = document ? document->find(field) : nullptr;
    if (!value) return std::nullopt;
    return indexKey(*value);
  };
  // Take stored {a: 1, b: "x"} and written {a: 1, c: true}. b's row is deleted here and c's is
  // inserted below, while a's row is left untouched.
  if (stored) {
    for (const auto& [field, value] : *stored) {
      const IndexKey old = indexKey(value);
      if (keyIn(written, field) == old) continue;
      // Every column is matched, so only this field's stale row goes.
      _db.prepared("DELETE FROM field_index WHERE collection = ? AND field = ? AND rank = ? AND key = ? AND id = ?")
          .bind(1, collection)
          .bind(2, *number(_fields, field, true))
          .bind(3, qint64(old.rank))
          .bind(4, old.key)
          .bind(5, id)
          .run();
    }
  }
  // A delete passes no written document, so the removal above is all it needs.
  if (!written) return;
  // _rows is a member reused for each document, so its storage is kept between calls.
  _rows.clear();
  for (const auto& [field, value] : *written) {
    IndexKey key = indexKey(value);
    if (keyIn(stored, field) == key) continue;
    _rows.push_back({*number(_fields, field, true), std::move(key)});
  }
  if (_rows.empty()) return;
  // Row r takes parameters 3+3r to 5+3r: row 0 binds ?3 to ?5 and row 1 binds ?6 to ?8. Parameters
  // ?1 and ?2 are shared by every row.
  Statement& insert = indexInsert(_rows.size());
  insert.bind(1, collection).bind(2, id);
  for (size_t r = 0; r < _rows.size(); ++r) {
    const int first = int(3 + 3 * r);
    insert.bind(first, _rows[r].field).bind(first + 1, qint64(_rows[r].key.rank)).bind(first + 2, _rows[r].key.key);
  }
  insert.run();
}

Statement& DocumentService::indexInsert(size_t rows) {
  // One statement for all the rows of a document, the collection (?1) and id (?2) bound once: its text
  // depends only on the number of rows, so each is made and prepared once, and kept at hand (its text is
  // too long to look up for every document).
  // OR FAIL: a statement that may abort halfway keeps a journal of its own to undo its earlier rows, and
  // that journal costs more than the rows; a failure here rolls the whole transaction back anyway.
  while (_indexInserts.size() < rows) {
    std::string sql = "INSERT OR FAIL INTO field_index (collection, field, rank, key, id) VALUES";
    for (size_t r = 0; r <= _indexInserts.size(); ++r) {
      const size_t first = 3 + 3 * r;
      sql += (r == 0 ? " (?1, ?" : ", (?1, ?") + std::to_string(first) + ", ?" + std::to_string(first + 1) + ", ?" +
             std::to_string(first + 2) + ", ?2)";
    }
    // The Statement is owned by the Database's prepared map, which keeps it for the connection, so
    // this pointer stays valid.
    _indexInserts.push_back(&_db.prepared(sql));
  }
  Statement& insert = *_indexInserts[rows - 1];
  // reindex binds every parameter of the chosen statement again, so no value from the previous
  // document reaches the new rows.
  insert.reset();
  return insert;
}

Value DocumentService::query(const ValueMap& args) {
  const QString collection = parseCollectionPath(requiredText(args, "path"));
  // Access is checked on the parsed collection path, not on the argument's text.
  _checkAccess(collection);
  // A collection or field never written has no number, and no rows match -1.
  const qint64 collectionNumber = number(_collections, collection, false).value_or(-1);

  // The one field that filters and ordering concern: its index answers the query.
  std::optional<QString> field;
  auto concern = [&](const QString& name) {
    if (name.isEmpty()) throw CallFailure("invalid-argument", "A query field name must not be empty.");
    // orderBy and every filter must name the same field: ordering on "a" with a filter on "b"
    // fails, while a filter on "a" with orderBy "a" passes.
    if (field && *field != name)
      throw CallFailure("failed-precondition",
                        QStringLiteral("The query filters or orders on both \"%1\" and \"%2\"; the store keeps an "
                                       "index per field and serves queries on one field only.")
                            .arg(*field, name));
    field = name;
  };
  const Value& order = args.value("orderBy");
  if (order.isString()) concern(order.toString());
  const Value& filters = args.value("filters");
  // An absent filters is allowed; any other value that is not a list is refused.
  if (!filters.isNull() && !filters.isList()) throw CallFailure("invalid-argument", "\"filters\" must be a list.");
  if (filters.isList())
    for (const Value& f : filters.toList()) concern(requiredText(f.toMap(), "field"));
  const bool descending = args.value("descending").isBool() && args.value("descending").toBool();
  const char* direction = descending ? "DESC" : "ASC";
  // Rows after the cursor are the greater ones when ascending and the lesser ones when descending.
  const char* after = descending ? "<" : ">";

  qint64 limit = -1;  // SQLite: no limit
  if (const Value& l = args.value("limit"); !l.isNull()) {
    // Zero passes and gives no rows.
    if (!l.isInt() || l.toInt() < 0) throw CallFailure("invalid-argument", "The limit must be a positive integer.");
    limit = l.toInt();
  }
  std::optional<ValueMap> cursor;
  // A startAfter that is not a map is ignored, and the query starts from its first row.
  if (const Value& c = args.value("startAfter"); c.isMap()) cursor = c.toMap();

  QString sql;
  std::vector<SqlValue> params;
  if (!field) {
    // With no field, documents come in id order, and the cursor needs only its id.
    sql = "SELECT id, data FROM documents WHERE collection = ?";
    params.emplace_back(collectionNumber);
    if (cursor) {
      sql += " AND id > ?";
      params.emplace_back(requiredText(*cursor, "id"));
    }
    sql += " ORDER BY id LIMIT ?";
  } else {
    // A document without the field has no index row for it, so a query on a field never returns
    // it.
    sql =
        "SELECT i.id, d.data FROM field_index i JOIN documents d ON d.collection = i.collection AND d.id = i.id "
        "WHERE i.collection = ? AND i.field = ?";
    params.insert(params.end(), {collectionNumber, number(_fields, *field, false).value_or(-1)});
    if (filters.isList()) {
      for (const Value& f : filters.toList()) {
        const Value& value = f.toMap().value("value");
        if (!isFilterable(value))
          throw CallFailure("invalid-argument", "Filters compare texts, numbers, booleans, timestamps or null.");
        const IndexKey key = indexKey(value);
        // Each filter also fixes the rank: it matches only index keys of the same rank as its own
        // value.
        sql += QStringLiteral(" AND i.rank = ? AND i.key %1 ?")
                   .arg(QLatin1String(sqlOperator(requiredText(f.toMap(), "op"))));
        params.insert(params.end(), {qint64(key.rank), key.key});
      }
    }
    if (cursor) {
      const Value* value = requiredMap(*cursor, "data").find(*field);
      if (!value)
        throw CallFailure("invalid-argument",
                          QStringLiteral("The cursor document has no field \"%1\" to continue after.").arg(*field));
      const IndexKey key = indexKey(*value);
      // SQLite compares the row values column by column. When ascending, a row with the cursor's
      // key but a greater id comes next, followed by rows with greater keys.
      sql += QStringLiteral(" AND (i.rank, i.key, i.id) %1 (?, ?, ?)").arg(QLatin1String(after));
      params.insert(params.end(), {qint64(key.rank), key.key, requiredText(*cursor, "id")});
    }
    // Ordering on id last makes the order total, which the cursor comparison above relies on.
    sql += QStringLiteral(" ORDER BY i.rank %1, i.key %1, i.id %1 LIMIT ?").arg(QLatin1String(direction));
  }
  params.emplace_back(limit);

  ValueList docs;
  // Each distinct text is its own statement, prepared once and kept. The text differs with the
  // number of filters and with whether there is a cursor.
  Statement& rows = _db.prepared(sql.toStdString());
  for (size_t i = 0; i < params.size(); ++i) rows.bind(int(i + 1), params[i]);
  while (rows.next()) docs.push_back(snapshot({collection, rows.text(0)}, decodeDocument(rows.blob(1))));
  return ValueMap{{"docs", std::move(docs)}};
}

}  // namespace corvane::cloud
