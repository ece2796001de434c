// The embedded backend's SQLite database: one file holding documents, the field index and accounts.
// Used only on the backend's worker thread.
#pragma once

#include <corvane/value.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <unordered_map>
#include <vector>

namespace corvane::cloud {

class Database {
 public:
  // Opens (creating when missing) the file, moving one of an older layout to the current one. A file that
  // is not a sound database, or is of a newer layout, is left untouched and every later exec() throws
  // CallFailure("unavailable") naming it; a damaged file (one SQLite cannot read, now or later) is also
  // named in the error's details as "damagedFile".
  explicit Database(const QString& filePath);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const QString& filePath() const { return filePath_; }
  // Empty when the database is usable, otherwise why it is not, with the error's details ("damagedFile":
  // the file's path when it is damaged).
  const QString& failure() const { return failure_; }
  const Value& failureDetails() const { return failureDetails_; }

  // Runs one parameterised statement (positional "?" parameters), prepared once and kept for the next
  // run of the same text: read its rows before running it again. Throws CallFailure("internal") when it
  // fails, or "unavailable" when the database could not be opened.
  QSqlQuery& exec(const QString& sql, const std::vector<QVariant>& params = {});
  // Ends every statement's pending rows, so that no read stays open between calls.
  void finishStatements();

  // Runs body inside one transaction: committed when it returns, rolled back when it throws.
  template <typename Body>
  auto transaction(Body&& body) {
    begin();
    try {
      if constexpr (std::is_void_v<decltype(body())>) {
        body();
        commit();
      } else {
        auto result = body();
        commit();
        return result;
      }
    } catch (...) {
      rollback();
      throw;
    }
  }

 private:
  // Gives the layout the file holds (its user_version).
  qint64 open();
  void restrictToOwner() const;
  // Creates the tables of a new file, or moves those of an older layout to the current one.
  void updateLayout(qint64 layout);
  void begin();
  void commit();
  void rollback();
  [[noreturn]] void fail(const QSqlQuery& query, const QString& sql) const;
  Value damagedDetails() const;

  QString filePath_;
  QString connectionName_;
  QString failure_;
  Value failureDetails_;
  QSqlDatabase db_;
  std::unordered_map<QString, QSqlQuery> statements_;
  std::vector<QString> placeholders_;  // ":1", ":2"..., the names the statements' "?" are bound by
};

}  // namespace corvane::cloud
