#include "document_rules.h"

#include "../call.h"

#include <algorithm>

namespace corvane::cloud {

ValueMap mergeDocument(ValueMap stored, const ValueMap& written) {
  for (const auto& [key, value] : written) {
    Value* current = stored.find(key);
    if (current && current->isMap() && value.isMap() && !value.toMap().empty())
      *current = mergeDocument(current->toMap(), value.toMap());
    else
      stored.insert(key, value);
  }
  return stored;
}

namespace {

int depth(const Value& value) {
  int deepest = 0;
  if (value.isList())
    for (const Value& item : value.toList()) deepest = std::max(deepest, depth(item));
  else if (value.isMap())
    for (const auto& entry : value.toMap()) deepest = std::max(deepest, depth(entry.second));
  else
    return 0;
  return deepest + 1;
}

}  // namespace

QByteArray checkedEncoding(const ValueMap& document) {
  for (const auto& entry : document) {
    if (entry.first.isEmpty()) throw CallFailure("invalid-argument", "A field name must not be empty.");
    if (depth(entry.second) > kMaxNestingDepth)
      throw CallFailure("invalid-argument",
                        QStringLiteral("The field \"%1\" nests maps and lists deeper than %2 levels.")
                            .arg(entry.first)
                            .arg(kMaxNestingDepth));
  }
  QByteArray bytes = encodeCbor(Value(document));
  if (bytes.size() > kMaxDocumentBytes)
    throw CallFailure("invalid-argument", QStringLiteral("The document takes %1 bytes; at most %2 are allowed.")
                                              .arg(bytes.size())
                                              .arg(kMaxDocumentBytes));
  return bytes;
}

std::optional<ValueMap> encodedFields(QByteArrayView bytes) {
  std::optional<std::vector<CborEntry>> entries = canonicalCborEntries(bytes);
  if (!entries) return std::nullopt;
  return encodedFields(CborEntry{QString(), bytes, 1, std::move(*entries)});
}

std::optional<ValueMap> encodedFields(const CborEntry& document) {
  const QByteArrayView bytes = document.item;
  if (bytes.isEmpty() || uchar(bytes.front()) >> 5 != 5 || bytes.size() > kMaxDocumentBytes) return std::nullopt;
  ValueMap fields;
  fields.reserve(document.entries.size());
  for (const CborEntry& entry : document.entries) {
    if (entry.key.isEmpty() || entry.depth > kMaxNestingDepth) return std::nullopt;
    if (entry.depth == 0)
      fields.insert(entry.key, decodeCbor(entry.item));
    else
      fields.insert(entry.key, uchar(entry.item.front()) >> 5 == 4 ? Value(ValueList{}) : Value(ValueMap{}));
  }
  return fields;
}

}  // namespace corvane::cloud
