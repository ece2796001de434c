// The key under which a field's value is kept in the field index: a rank for the kind of value (nulls,
// then booleans, numbers, timestamps, texts, lists, maps) and a value SQLite orders within the rank
// (integers and doubles compare as numbers, texts by their UTF-8 bytes).
#pragma once

#include "database.h"

#include <corvane/value.h>

namespace corvane::cloud {

struct IndexKey {
  int rank = 0;
  SqlValue key;  // an integer, a real or a text, never null: SQL comparisons with NULL match nothing

  // The same rank and the same value of the same type: the same row in the index.
  friend bool operator==(const IndexKey& a, const IndexKey& b) = default;
};

IndexKey indexKey(const Value& value);
// Whether values of this kind can be compared in a filter (lists and maps cannot).
bool isFilterable(const Value& value);

}  // namespace corvane::cloud
