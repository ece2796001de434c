/*
 * Merges a written map into a stored one, checks a document against the service's limits before
 * its encoding is stored, and reads a document's top-level fields straight from its canonical CBOR
 * bytes. This lets the index be updated without decoding nested values.
 */
#include "document_rules.h"

#include "../call.h"

#include <corvane/document_limits.h>

namespace corvane::cloud {

ValueMap mergeDocument(ValueMap stored, const ValueMap& written) {
  for (const auto& [key, value] : written) {
    Value* current = stored.find(key);
    // An empty written map is not merged: it replaces the stored value, so writing {} at a key
    // clears a stored map there. insert overwrites the value of a key already present.
    if (current && current->isMap() && value.isMap() && !value.toMap().empty())
      *current = mergeDocument(current->toMap(), value.toMap());
    else
      stored.insert(key, value);
  }
  return stored;
}

QByteArray checkedEncoding(const QString& path, const ValueMap& document) {
  checkWritable(path, document);
  return encodeCbor(Value(document));
}

void checkEncoded(const QString& path, QByteArrayView encoding) {
  CloudDocumentMeter meter(path);
  if (!walkCanonicalCbor(encoding, meter)) throw CallFailure("invalid-argument", "A document is not a map.");
  if (const QString problem = meter.problem(); !problem.isEmpty()) throw unwritable(path, problem);
}

std::optional<ValueMap> encodedFields(QByteArrayView bytes) {
  std::optional<std::vector<CborEntry>> entries = canonicalCborEntries(bytes);
  if (!entries) return std::nullopt;
  return encodedFields(CborEntry{QString(), bytes, 1, std::move(*entries)});
}

std::optional<ValueMap> encodedFields(const CborEntry& document) {
  const QByteArrayView bytes = document.item;
  // The first byte's top three bits are the CBOR major type: 5 is a map and 4 an array. Bytes that
  // do not start a map give nullopt.
  if (bytes.isEmpty() || uchar(bytes.front()) >> 5 != 5) return std::nullopt;
  ValueMap fields;
  fields.reserve(document.entries.size());
  for (const CborEntry& entry : document.entries) {
    // Depth 0 entries are decoded. Any other entry is kept only as an empty list (major type 4)
    // or, otherwise, an empty map.
    if (entry.depth == 0)
      fields.insert(entry.key, decodeCbor(entry.item));
    else
      fields.insert(entry.key, uchar(entry.item.front()) >> 5 == 4 ? Value(ValueList{}) : Value(ValueMap{}));
  }
  return fields;
}

}  // namespace corvane::cloud
