// Paths of the document store: segments separated by "/", alternating collection and document
// identifiers. A collection path has an odd number of segments, a document path an even one.
#pragma once

#include <QString>
#include <QStringList>

namespace corvane::cloud {

struct DocumentPath {
  QString collection;  // "users/u1/seances"
  QString id;          // "abc"
  QString full() const { return collection + '/' + id; }
};

// Throw CallFailure("invalid-argument") for empty segments, "." or "..", or the wrong kind of path.
DocumentPath parseDocumentPath(const QString& path);
QString parseCollectionPath(const QString& path);

// Whether a signed-in user may read and write there: only at or below users/{uid}.
bool isOwnedBy(const QString& path, const QString& uid);

}  // namespace corvane::cloud
