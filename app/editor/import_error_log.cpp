/*
 * Folds import errors by kind: kind() finds or appends a kind by name, addLines keeps up to
 * kLinesPerKind lines per kind and counts the rest, append replays another log through addLines,
 * and lines() writes each kind's count after its last kept line.
 */
#include "import_error_log.h"

#include <algorithm>

ImportErrorLog::Kind& ImportErrorLog::kind(const QString& name) {
  const auto found = std::find_if(_kinds.begin(), _kinds.end(), [&](const Kind& k) { return k.name == name; });
  if (found != _kinds.end()) return *found;
  return _kinds.emplace_back(Kind{name});
}

void ImportErrorLog::add(const QString& kindName, const QString& line) { addLines(kindName, line, 0); }

// A null line only adds `more`; a line past the limit counts as one more, so a kind's sixth line
// leaves kept at 5 and more at 1.
void ImportErrorLog::addLines(const QString& kindName, const QString& line, qint64 more) {
  Kind& k = kind(kindName);
  if (!line.isNull() && k.kept < kLinesPerKind) {
    ++k.kept;
    k.lastLine = _lines.size();
    // The kind is stored as an index, since a later emplace_back can move the kinds.
    _lines.push_back({line, size_t(&k - _kinds.data())});
  } else if (!line.isNull()) {
    ++more;
  }
  k.more += more;
}

void ImportErrorLog::append(const ImportErrorLog& other) {
  for (const Line& line : other._lines) addLines(other._kinds[line.kind].name, line.text, 0);
  // The null text adds only the other log's counts of lines it did not keep.
  for (const Kind& k : other._kinds) addLines(k.name, QString(), k.more);
}

qint64 ImportErrorLog::count() const {
  qint64 count = 0;
  for (const Kind& k : _kinds) count += k.kept + k.more;
  return count;
}

QStringList ImportErrorLog::lines() const {
  QStringList lines;
  for (size_t i = 0; i < _lines.size(); ++i) {
    lines << _lines[i].text;
    const Kind& k = _kinds[_lines[i].kind];
    if (k.lastLine == i && k.more > 0) lines << QStringLiteral("… and %1 more like these").arg(k.more);
  }
  return lines;
}
