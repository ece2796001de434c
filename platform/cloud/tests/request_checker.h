// The Firestore stand-in's reader of requests: one long-lived process (firestore_checker.py) that reads
// each body into the service's own request message with protobuf's strict proto3-JSON parser and applies
// the service's limits on documents. Found through VORBEL_FIRESTORE_CHECKER (the script) and
// VORBEL_FIRESTORE_PROTOS (the folder of Firestore's .proto files), which the tests' CMake sets.
#pragma once

#include <corvane/value.h>

#include <QByteArray>
#include <QString>

namespace cloud_test {

struct CheckedRequest {
  corvane::Value message;  // the request in proto3 JSON's canonical form; null when refused
  QString refusal;         // why the service refuses it; empty when it takes it
};

// `message` is the request's full name, "google.firestore.v1.CommitRequest". Starts the process on the
// first call; it lives as long as the application.
CheckedRequest checkRequest(const QString& message, const QByteArray& body);

}  // namespace cloud_test
