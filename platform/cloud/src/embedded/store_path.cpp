#include "store_path.h"

#include "../call.h"

namespace corvane::cloud {

namespace {

QStringList segments(const QString& path, const char* kind) {
  const QStringList parts = path.split('/');
  for (const QString& part : parts) {
    if (part.isEmpty() || part == "." || part == "..")
      throw CallFailure("invalid-argument", QStringLiteral("Invalid %1 path \"%2\": segments must be non-empty "
                                                           "and neither \".\" nor \"..\".")
                                                .arg(QLatin1String(kind), path));
  }
  return parts;
}

}  // namespace

DocumentPath parseDocumentPath(const QString& path) {
  const QStringList parts = segments(path, "document");
  if (parts.size() % 2 != 0)
    throw CallFailure("invalid-argument",
                      QStringLiteral("\"%1\" is a collection path; a document path is needed.").arg(path));
  const qsizetype cut = path.lastIndexOf('/');
  return {path.left(cut), path.mid(cut + 1)};
}

QString parseCollectionPath(const QString& path) {
  const QStringList parts = segments(path, "collection");
  if (parts.size() % 2 == 0)
    throw CallFailure("invalid-argument",
                      QStringLiteral("\"%1\" is a document path; a collection path is needed.").arg(path));
  return path;
}

bool isOwnedBy(const QString& path, const QString& uid) {
  const QStringList parts = path.split('/');
  return !uid.isEmpty() && parts.size() >= 2 && parts[0] == "users" && parts[1] == uid;
}

}  // namespace corvane::cloud
