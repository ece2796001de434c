// How documents are written: the merge of a set with merge, and the limits a document must keep.
#pragma once

#include <corvane/value.h>

#include <optional>

namespace corvane::cloud {

inline constexpr qsizetype kMaxDocumentBytes = 1024 * 1024;
inline constexpr int kMaxNestingDepth = 20;

// The written keys replace the stored ones, except that a non-empty map merges key by key into a stored
// map (recursively); lists and every other value replace whole; stored keys the data lacks stay, in place.
ValueMap mergeDocument(ValueMap stored, const ValueMap& written);

// Throws CallFailure("invalid-argument") for a document with an empty field name, whose encoding exceeds
// 1 MiB or that nests maps and lists deeper than 20 levels (a top-level map or list field is level 1). Gives the
// encoding.
QByteArray checkedEncoding(const ValueMap& document);

// The fields of a document from bytes that are exactly its checked encoding (what checkedEncoding gives for
// the map they hold), each list and map left empty: the index keeps only their kind. nullopt for any other
// bytes, which the caller decodes (and checks) instead.
std::optional<ValueMap> encodedFields(QByteArrayView bytes);
// The same from a document's entry that canonicalCborEntries read with its own entries.
std::optional<ValueMap> encodedFields(const CborEntry& document);

}  // namespace corvane::cloud
