// Cloud Firestore's JSON forms (REST v1) of document values, timestamps and field paths. The JSON side is
// a Value tree that corvane::toJson writes and corvane::fromJson reads: only texts, integers, finite
// doubles, booleans, null, lists and maps.
#pragma once

#include <corvane/value.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::cloud::rest {

// {"nullValue": null}, {"booleanValue": true}, {"integerValue": "12"} (a text: JSON numbers lose 64-bit
// integers), {"doubleValue": 1.5} ("NaN", "Infinity", "-Infinity" for the others), {"stringValue": ""},
// {"timestampValue": "2024-03-05T18:04:09.012345Z"}, {"arrayValue": {"values": [...]}},
// {"mapValue": {"fields": {...}}}.
Value toFirestoreValue(const Value& value);
// The reverse. The kinds this store has no value for read as the nearest one: bytes as their base64 text,
// a reference as the document's full name, a geographic point as a map of its "latitude" and "longitude"
// (an absent one, as the service leaves out zeros, 0). Unknown kinds and malformed forms throw
// CallFailure("internal").
Value fromFirestoreValue(const Value& json);

// A document's "fields": each key to its Firestore value, in the map's order.
Value toFirestoreFields(const ValueMap& map);
ValueMap fromFirestoreFields(const Value& fields);  // absent fields (null) give an empty map

// RFC 3339 in UTC with six fraction digits: "1969-12-31T23:59:59.999999Z".
QString toRfc3339(Timestamp t);
// Accepts 0 to 9 fraction digits (kept to the microsecond) and "Z" or an offset "+hh:mm".
std::optional<Timestamp> parseRfc3339(const QString& text);

// One field name as a segment of a field path: as it is when it is a simple name ([A-Za-z_][A-Za-z_0-9]*),
// otherwise between backticks with "`" and "\" escaped by "\".
QString fieldPathSegment(const QString& name);
// The update mask of a write with merge: the path of every leaf of the data, a non-empty map counting as
// its keys (recursively) and every other value, an empty map included, as a leaf.
QStringList mergeMask(const ValueMap& data);

}  // namespace corvane::cloud::rest
