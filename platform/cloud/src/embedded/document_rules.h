// How documents are written: the merge of a set with merge, and the limits a document must keep.
#pragma once

#include <corvane/value.h>

#include <optional>

namespace corvane::cloud {

// The written keys replace the stored ones, except that a non-empty map merges key by key into a stored
// map (recursively); lists and every other value replace whole; stored keys the data lacks stay, in place.
ValueMap mergeDocument(ValueMap stored, const ValueMap& written);

// Throws CallFailure("invalid-argument") for a document the service would refuse at `path` (measured as it
// measures one: corvane::CloudDocumentMeter, whatever its encoding takes). Gives the encoding.
QByteArray checkedEncoding(const QString& path, const ValueMap& document);
// The same for a document that comes encoded, in the form canonicalCborEntries reads.
void checkEncoded(const QString& path, QByteArrayView encoding);

// The fields of a document from bytes that are exactly its encoding (what encodeCbor gives for the map they
// hold), each list and map left empty: the index keeps only their kind. nullopt for any other
// bytes, which the caller decodes (and checks) instead.
std::optional<ValueMap> encodedFields(QByteArrayView bytes);
// The same from a document's entry that canonicalCborEntries read with its own entries.
std::optional<ValueMap> encodedFields(const CborEntry& document);

}  // namespace corvane::cloud
