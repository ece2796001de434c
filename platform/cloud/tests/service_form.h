// The Firestore stand-in's own reading and writing of document values, apart from the client's code: it
// reads values in the canonical form that the request checker gives back, and writes them as the service
// does, so that the client meets the forms it must read, not those it writes.
#pragma once

#include <corvane/value.h>

#include <QString>

namespace cloud_test {

// A canonical {"integerValue": "5"}, {"timestampValue": "…Z"}, … as a stored value. A reference reads as
// its name and bytes as their base64 text; a geographic point as a map of its latitude and longitude.
corvane::Value storedValue(const corvane::Value& canonical);
corvane::ValueMap storedFields(const corvane::Value& canonical);  // a document's "fields" (null: none)

// As the service writes them: integers as texts, a whole double without a point ({"doubleValue": 1}),
// timestamps with nine fraction digits, empty arrays and maps without their member, and the fields of a
// map in the reverse of their stored order.
corvane::Value serviceValue(const corvane::Value& value);
corvane::Value serviceFields(const corvane::ValueMap& fields);

// "2024-03-05T18:04:09.012345000Z"
QString serviceTimestamp(corvane::Timestamp t);

// Equal values, NaN equal to itself and the keys of a map in any order: what a client can expect of the
// values it reads back (the service keeps no order of a map's keys).
bool sameValue(const corvane::Value& a, const corvane::Value& b);

}  // namespace cloud_test
