// Reading an import file: one JSON array whose object elements are workouts. The reader walks the text
// without recursion, so no nesting depth can exhaust the stack, and decides per element what the store
// could not take (a duplicate key, nesting deeper than the store allows, an empty field name), so that one
// hostile element costs only itself.
#pragma once

#include <corvane/value.h>

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

// A file that cannot be taken at all: unreadable, not UTF-8, not JSON, not an array.
class ImportFileError : public std::runtime_error {
 public:
  explicit ImportFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// One element of the array that is a JSON object: its keys and values in the file's order, or, when the
// store could not hold it, why (error not empty; object then empty). Elements that are not objects are
// left out.
struct ImportElement {
  corvane::ValueMap object;
  QString error;
};

// The deepest nesting of maps and lists inside an element that the store accepts (a map or list value of
// a top-level key is level 1).
inline constexpr int kMaxImportNesting = 20;

// Throws ImportFileError. A UTF-8 byte-order mark at the start is allowed.
std::vector<ImportElement> readImportElements(const QByteArray& text);
// Reads the file first; a file that cannot be opened or read throws ImportFileError too.
std::vector<ImportElement> readImportFile(const QString& path);
