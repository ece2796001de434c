// The error lines of an import, folded: of the lines of one kind (a kind is the fixed part of a line with the
// file it names, "Skipping invalid seance in a.json"), the first few are kept and the rest only counted, so
// that a file of a hundred thousand bad elements gives a short report and holds no more memory.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ImportErrorLog {
 public:
  static constexpr int kLinesPerKind = 5;

  void add(const QString& kind, const QString& line);
  // Another log's lines after this one's, folded with them.
  void append(const ImportErrorLog& other);
  bool isEmpty() const { return _lines.empty(); }
  qint64 count() const;  // the lines added, kept or not

  // The kept lines in the order they came, each kind's followed after its last kept line by
  // "… and N more like these" when more came.
  QStringList lines() const;

 private:
  struct Kind {
    QString name;
    int kept = 0;
    qint64 more = 0;
    size_t lastLine = 0;  // of _lines
  };
  struct Line {
    QString text;
    size_t kind = 0;  // of _kinds
  };
  Kind& kind(const QString& name);
  void addLines(const QString& kind, const QString& line, qint64 more);

  std::vector<Kind> _kinds;
  std::vector<Line> _lines;
};
