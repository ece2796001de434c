/*
 * Validates store paths by counting their '/'-separated segments. A document path needs an even
 * count and is split at its last '/' into collection and id. A collection path needs an odd count
 * and is returned unchanged. isOwnedBy grants access only when the first segment is users and the
 * second equals a non-empty uid.
 */
#include "store_path.h"

#include "../call.h"

#include <QStringTokenizer>

namespace corvane::cloud {

namespace {

// The number of segments; throws for an empty one, "." or "..".
qsizetype segments(const QString& path, const char* kind) {
  qsizetype count = 0;
  // Empty parts are kept, so a leading, trailing or doubled '/' yields an empty segment and is
  // refused: "users//u1" and "/users" both throw.
  for (const QStringView part : QStringView(path).tokenize(u'/')) {
    if (part.isEmpty() || part == u"." || part == u"..")
      throw CallFailure("invalid-argument", QStringLiteral("Invalid %1 path \"%2\": segments must be non-empty "
                                                           "and neither \".\" nor \"..\".")
                                                .arg(QLatin1String(kind), path));
    ++count;
  }
  return count;
}

}  // namespace

DocumentPath parseDocumentPath(const QString& path) {
  if (segments(path, "document") % 2 != 0)
    throw CallFailure("invalid-argument",
                      QStringLiteral("\"%1\" is a collection path; a document path is needed.").arg(path));
  // Example: "users/u1/seances/abc" has four segments, and the cut gives collection
  // "users/u1/seances" and id "abc".
  const qsizetype cut = path.lastIndexOf('/');
  return {path.left(cut), path.mid(cut + 1)};
}

QString parseCollectionPath(const QString& path) {
  if (segments(path, "collection") % 2 == 0)
    throw CallFailure("invalid-argument",
                      QStringLiteral("\"%1\" is a document path; a collection path is needed.").arg(path));
  return path;
}

bool isOwnedBy(const QString& path, const QString& uid) {
  if (uid.isEmpty()) return false;
  const auto parts = QStringView(path).tokenize(u'/');
  auto part = parts.begin();
  if (part == parts.end() || *part != u"users") return false;
  // Only the first two segments are compared. "users/u1" and everything below it belong to u1,
  // while "users" alone or "users/u2/x" do not.
  ++part;
  return part != parts.end() && *part == uid;
}

}  // namespace corvane::cloud
