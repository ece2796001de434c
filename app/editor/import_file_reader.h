// Reading an import file: one JSON array whose object elements are workouts, read element by element so
// that memory holds what one batch needs, never the whole file. Each element is parsed without recursion,
// so no nesting depth can exhaust the stack, and the reader decides per element what a document cannot
// hold (a duplicate key, nesting deeper than the store allows), so that one hostile element costs only
// itself.
#pragma once

#include <corvane/value.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QIODevice;

// A file that cannot be taken, or taken further: unreadable, not UTF-8, not JSON, not an array.
class ImportFileError : public std::runtime_error {
 public:
  explicit ImportFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// One element of the array that is a JSON object: its keys and values in the file's order, or, when a
// document could not hold it, why (error not empty; object then empty). Elements that are not objects are
// left out.
struct ImportElement {
  corvane::ValueMap object;
  QString error;
};

class ImportFileReader {
 public:
  // Throws ImportFileError when the file cannot be opened or is not a regular file (a pipe, a device, a
  // folder, also behind a link): those are refused without waiting on them.
  explicit ImportFileReader(const QString& path);
  explicit ImportFileReader(const QByteArray& text);
  explicit ImportFileReader(std::unique_ptr<QIODevice> device);  // open for reading
  ~ImportFileReader();
  ImportFileReader(ImportFileReader&&) noexcept;
  ImportFileReader& operator=(ImportFileReader&&) noexcept;

  // The next object elements, at most `count`, read from where the last call ended; fewer only at the end
  // of the array, none after it. Throws ImportFileError at the first place where the file stops being a
  // UTF-8 JSON array (a UTF-8 byte-order mark at the start is allowed), naming the element and the byte;
  // the elements given before stand. A file whose first byte does not open an array is refused at once,
  // and an element of more than 8 MiB of text too: what is held is one chunk of the file and one element.
  std::vector<ImportElement> next(size_t count);
  bool atEnd() const;
  // Back to the start of the file, for a second reading of it; throws ImportFileError when the file
  // changed since the first.
  void rewind();

 private:
  struct State;
  std::unique_ptr<State> _d;
};

// The object elements of a whole text; throws ImportFileError as next does, giving none.
std::vector<ImportElement> readImportElements(const QByteArray& text);
