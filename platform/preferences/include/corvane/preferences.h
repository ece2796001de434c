// The key-value preferences store: typed values in one JSON file, replaced atomically on every write.
// The file is one JSON object in insertion order; each value's JSON kind is its type (80 an integer, 80.0
// a double, "80" a text, true, ["a", "b"]), so values read back with the type they were written with.
// A large text rewritten often (a document kept as JSON text) may live in a file of its own instead, in the
// folder preferences.d beside the file, holding the text's bytes as they are: writing it then writes only
// those bytes, and writing another key does not encode it again. Readers see it as any other key.
#pragma once

#include <corvane/value.h>

#include <QFuture>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace corvane {

// A failed read or write of the preferences file. Reaches the caller. A failed write is also reported as a
// file problem (corvane/file_problem.h): the file it could not replace is kept as it was.
class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  PreferencesError(const std::string& message, QString unwritableFile)
      : std::runtime_error(message), _unwritableFile(std::move(unwritableFile)) {}
  // The file a write could not replace; empty when the failure is not a write's.
  const QString& unwritableFile() const { return _unwritableFile; }

 private:
  QString _unwritableFile;
};

// How far a write goes before it returns. Both replace the file atomically, so a killed process leaves an
// old file or the new one whole, and both change what the getters give at once.
//  - Synced: the new file is written, flushed to the disk and in place when the call returns; a failure
//    throws. Costs the caller milliseconds.
//  - Deferred: for values rewritten many times a second. The call only hands the new contents to the
//    store's writer thread, which replaces the file with the newest contents it has been given (older ones
//    that it has not reached yet are skipped) and does not flush them to the disk. A failure is logged;
//    the values stay in memory and go to the file with the next write. A later synced write waits for a
//    deferred one in progress, and the file never goes back to older contents.
enum class Durability { Synced, Deferred };

// Where a text goes: with the other values, or (OwnFile) in a file of its own. A key kept in a file of
// its own stays there until it is removed, whatever later writes ask, and holds texts only. A text that
// was with the others moves to its own file on its first OwnFile write.
enum class Placement { Shared, OwnFile };

class Preferences {
 public:
  // The process-wide store, in <data folder>/preferences.json (QStandardPaths::AppDataLocation unless
  // setDirectory was called first).
  static Preferences& instance();
  // Points the store at another folder (tests); reloads from there. An empty text means the data folder.
  static void setDirectory(const QString& directory);

  // The file is read on first use; a file that cannot be read throws PreferencesError. A corrupt file is
  // logged, moved aside to preferences.json.corrupt-<time> and the store starts empty. A value stored with
  // another type than the getter's gives none.
  std::optional<QString> getString(const QString& key) const;
  std::optional<QStringList> getStringList(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  bool containsKey(const QString& key) const;

  // Each write replaces the whole file atomically before it returns; throws PreferencesError. A write that
  // touches keys kept in files of their own replaces those files first, each atomically, then the shared
  // file; a failure stops it there and what was already replaced stays.
  void setString(const QString& key, const QString& value, Durability durability = Durability::Synced,
                 Placement placement = Placement::Shared);
  // A synced write of a text that does not wait for the disk, for a caller with other work to do meanwhile:
  // the getters give the new text at once, and the writer thread replaces the files and flushes them. The
  // future finishes once they are on the disk, or carries the PreferencesError of a failure, which is also
  // reported as a file problem; the text then stays in memory, as a failed deferred write's does, and goes
  // to the files with the next write that changes them.
  QFuture<void> setStringInBackground(const QString& key, const QString& value,
                                      Placement placement = Placement::Shared);
  void setStringList(const QString& key, const QStringList& value, Durability durability = Durability::Synced);
  void setInt(const QString& key, qint64 value, Durability durability = Durability::Synced);
  void setDouble(const QString& key, double value, Durability durability = Durability::Synced);
  void setBool(const QString& key, bool value, Durability durability = Durability::Synced);
  void remove(const QString& key, Durability durability = Durability::Synced);
  // Several keys in one write of the file (a setting made of several keys costs one write, not one a key).
  void setValues(std::initializer_list<std::pair<QString, Value>> values, Durability durability = Durability::Synced);

  QString filePath() const;  // the shared file
  // Waits until the writer thread has written every deferred write handed to it.
  void flush();
  // Writes every value the store holds to its files again, synced, making their folders anew: for a data
  // folder removed or replaced while the program runs. Nothing when the files were never read. Throws
  // PreferencesError as a synced write does.
  void writeBack();

 private:
  Preferences();
  ~Preferences();
  struct Writer;
  const ValueMap& entries() const;
  void load() const;
  QString ownFilePath(const QString& key) const;
  struct Completion;
  // `completion`, when given, makes the write a background one (synced, on the writer thread).
  void set(const QString& key, Value value, Durability durability, Placement placement = Placement::Shared,
           const std::shared_ptr<Completion>& completion = nullptr);
  void write(ValueMap next, const QStringList& keys, Durability durability, Placement placement,
             const std::shared_ptr<Completion>& completion = nullptr);

  QString _directory;                      // empty: the data folder
  mutable std::optional<ValueMap> _cache;  // every key, those in files of their own included
  mutable QSet<QString> _ownFiles;         // the keys kept in files of their own
  std::unique_ptr<Writer> _writer;
};

}  // namespace corvane
