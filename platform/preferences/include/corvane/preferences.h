// The key-value preferences store: typed values in one JSON file, replaced atomically on every write.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace corvane {

// A failed read or write of the preferences file. Reaches the caller.
class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Preferences {
 public:
  // The process-wide store, in <data folder>/preferences.json (QStandardPaths::AppDataLocation unless
  // setDirectory was called first).
  static Preferences& instance();
  // Points the store at another folder (tests); reloads from there.
  static void setDirectory(const QString& directory);

  std::optional<QString> getString(const QString& key) const;
  std::optional<QStringList> getStringList(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  bool containsKey(const QString& key) const;

  // Each write replaces the whole file atomically before it returns; throws PreferencesError.
  void setString(const QString& key, const QString& value);
  void setStringList(const QString& key, const QStringList& value);
  void setInt(const QString& key, qint64 value);
  void setDouble(const QString& key, double value);
  void setBool(const QString& key, bool value);
  void remove(const QString& key);

  QString filePath() const;
};

}  // namespace corvane
