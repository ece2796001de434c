#include "import_file_reader.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_set>

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;

namespace {

using Json = nlohmann::json;

// Builds the elements while the parser walks the text. Depth 1 is the file's array, depth 2 an element.
class ElementReader : public nlohmann::json_sax<Json> {
 public:
  std::vector<ImportElement> elements;
  QString failure;  // set when the file as a whole is refused

  bool null() override { return scalar(Value()); }
  bool boolean(bool b) override { return scalar(b); }
  bool number_integer(number_integer_t i) override { return scalar(static_cast<long long>(i)); }
  bool number_unsigned(number_unsigned_t u) override {
    if (u <= static_cast<number_unsigned_t>(std::numeric_limits<int64_t>::max()))
      return scalar(static_cast<long long>(u));
    return scalar(static_cast<double>(u));
  }
  bool number_float(number_float_t d, const string_t&) override { return scalar(d); }
  bool string(string_t& s) override { return scalar(QString::fromStdString(s)); }
  bool binary(binary_t&) override { return scalar(Value()); }  // JSON text has no binary values

  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    if (!building()) return true;
    Frame& frame = frames_.back();
    if (!frame.keys.insert(k).second) return refuseElement(QStringLiteral("duplicate key \"%1\"").arg(text(k)));
    if (depth_ == 2 && k.empty()) return refuseElement(QStringLiteral("empty key"));
    frame.key = text(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's messages start with their own tag, "[json.exception.parse_error.101] ".
    QString message = QString::fromUtf8(e.what());
    const qsizetype tagEnd = message.indexOf(QLatin1String("] "));
    if (message.startsWith('[') && tagEnd > 0) message = message.mid(tagEnd + 2);
    failure = message;
    return false;
  }

 private:
  struct Frame {
    bool isMap = true;
    ValueMap map;
    ValueList list;
    QString key;
    std::unordered_set<std::string> keys;
  };

  static QString text(const std::string& s) { return QString::fromStdString(s); }

  // Inside an object element that is still being kept.
  bool building() const { return !frames_.empty(); }

  bool notAnArray() {
    failure = QStringLiteral("the file holds no JSON array");
    return false;
  }

  bool scalar(Value value) {
    if (depth_ == 0) return notAnArray();
    if (building()) add(std::move(value));
    return true;  // a scalar element, or a part of an element already refused or not an object
  }

  bool open(bool isMap) {
    if (depth_ == 0 && isMap) return notAnArray();
    ++depth_;
    if (depth_ == 2) {
      if (isMap) {
        error_.clear();
        frames_.push_back(Frame{});
      }
    } else if (building()) {
      if (depth_ - 2 > kMaxImportNesting)
        return refuseElement(QStringLiteral("nested deeper than %1 levels").arg(kMaxImportNesting));
      Frame frame;
      frame.isMap = isMap;
      frames_.push_back(std::move(frame));
    }
    return true;
  }

  bool close() {
    if (depth_ == 2 && (building() || !error_.isEmpty())) {
      // The end of an object element, kept whole or refused.
      ImportElement element;
      if (building()) element.object = std::move(frames_.back().map);
      element.error = error_;
      elements.push_back(std::move(element));
      frames_.clear();
      error_.clear();
    } else if (building() && depth_ > 2) {
      Frame frame = std::move(frames_.back());
      frames_.pop_back();
      add(frame.isMap ? Value(std::move(frame.map)) : Value(std::move(frame.list)));
    }
    --depth_;
    return true;
  }

  void add(Value value) {
    Frame& frame = frames_.back();
    if (frame.isMap)
      frame.map.insert(frame.key, std::move(value));
    else
      frame.list.push_back(std::move(value));
  }

  // Drops what was built of the element; the parser goes on to its end, keeping nothing.
  bool refuseElement(const QString& why) {
    if (error_.isEmpty()) error_ = why;
    frames_.clear();
    return true;
  }

  int depth_ = 0;
  std::vector<Frame> frames_;
  QString error_;
};

}  // namespace

std::vector<ImportElement> readImportElements(const QByteArray& text) {
  ElementReader reader;
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& e) {
    throw ImportFileError(QString::fromUtf8(e.what()));
  }
  if (!parsed) throw ImportFileError(reader.failure.isEmpty() ? QStringLiteral("malformed JSON") : reader.failure);
  return std::move(reader.elements);
}

std::vector<ImportElement> readImportFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw ImportFileError(file.errorString());
  const QByteArray text = file.readAll();
  if (file.error() != QFileDevice::NoError) throw ImportFileError(file.errorString());
  return readImportElements(text);
}
