// What the cloud document store (Cloud Firestore) refuses in a written document, counted as the service
// counts it, so that a writer can tell before anything is sent and keep one refused document from taking
// a whole batch with it.
#pragma once

#include <corvane/value.h>

#include <QString>

#include <vector>

namespace corvane {

inline constexpr qsizetype kMaxCloudDocumentBytes = 1'048'576;  // as cloudDocumentSize counts
inline constexpr qsizetype kMaxCloudRequestBytes = 10'485'760;  // the body of one request
inline constexpr qsizetype kMaxCloudFieldNameBytes = 1'500;     // UTF-8
inline constexpr int kMaxCloudNesting = 20;                     // a top-level map or list field is level 1

// The service's measure of one document, fed by a walk over the document as a map (walkFields, or
// walkCanonicalCbor over its encoding): the one place that says what the service counts and refuses.
// Sizes: each segment of the path, each field name and each text as its UTF-8 bytes plus one; 8 for an
// integer, a double and a timestamp, 1 for a boolean and null; a list or a map the sum of what it holds;
// plus 16 for the name and 32 for the document. Refused: an empty field name, a reserved one (between
// double underscores, as "__id__"), one over 1,500 bytes, a list directly inside a list, nesting deeper
// than 20 levels, a size over 1 MiB.
class CloudDocumentMeter final : public ValueVisitor {
 public:
  explicit CloudDocumentMeter(const QString& path);

  void key(QAnyStringView name) override;
  void text(QAnyStringView text) override;
  void scalar(Value::Type type) override;
  void open(Value::Type type) override;
  void close() override;

  qsizetype size() const { return _size; }
  // Why the service would refuse the document, in a sentence; empty when it takes it.
  QString problem() const;

 private:
  void refuse(QString why);

  qsizetype _size;
  std::vector<bool> _lists;  // the containers open, outermost (the document) first: whether each is a list
  QString _field;            // the top-level field being walked
  QString _problem;          // the first rule broken
};

// The measures of the meter, for the data as the document at `path` ("users/u1/seances/s1").
qsizetype cloudDocumentSize(const QString& path, const ValueMap& data);
QString cloudDocumentProblem(const QString& path, const ValueMap& data);

// At most the bytes that a write of the data to `path` takes in a commit request, in the service's JSON
// form with its project's prefix: what a batch may add up to stay within kMaxCloudRequestBytes.
qsizetype cloudWriteBytesBound(const QString& path, const ValueMap& data);

}  // namespace corvane
