// The embedded backend's SQLite database: one file holding documents, the field index and accounts.
// Used only on the backend's worker thread.
#pragma once

#include "../call.h"

#include <corvane/value.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace corvane::cloud {

class Database;

// A value as SQLite stores it: an integer, a real, a text or a blob.
using SqlValue = std::variant<qint64, double, QString, QByteArray>;

// A statement prepared once on the connection and run again with new values, bound as SQLite's own types
// (texts as UTF-8) without Qt SQL's conversions: the store's writes and lookups run through these.
class Statement {
 public:
  Statement(Database& db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1. The statement keeps what it needs of each value until it is bound again.
  Statement& bind(int index, qint64 value);
  Statement& bind(int index, double value);
  Statement& bind(int index, QStringView text);
  Statement& bind(int index, const QString& text);
  Statement& bind(int index, const QByteArray& blob);
  Statement& bind(int index, const SqlValue& value);
  // Steps once: true when a row is ready to be read. Throws as Database::exec does.
  bool next();
  // Runs it to its end and gives the number of rows it changed.
  int run();
  qint64 int64(int column) const;
  QString text(int column) const;
  QByteArray blob(int column) const;
  // Ends the run, so that no read stays open; the values stay bound.
  void reset();

 private:
  QByteArray& kept(int index);
  Statement& bound(int code);

  Database& _db;
  std::string _sql;
  sqlite3_stmt* _handle = nullptr;
  std::vector<QByteArray> _kept;  // per parameter: its text's UTF-8, or a blob's bytes
  QStringEncoder _utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};

class Database {
 public:
  // Opens (creating when missing) the file, moving one of an older layout to the current one. A file that
  // is not a database, or is of a newer layout, is left untouched and every later exec() throws
  // CallFailure("unavailable") naming it; a damaged file (one SQLite cannot read, now or later) is also
  // named in the error's details as "damagedFile". Damage beyond the file's header and schema is found by
  // DamageCheck, which runs beside the store, and reported with markDamaged.
  explicit Database(const QString& filePath);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const QString& filePath() const { return _filePath; }
  // Empty when the database is usable, otherwise why it is not, with the error's details ("damagedFile":
  // the file's path when it is damaged).
  const QString& failure() const { return _failure; }
  const Value& failureDetails() const { return _failureDetails; }
  // Makes every later call fail with `error` (the first one given is kept), as a file that cannot be opened
  // does.
  void markUnusable(const CallError& error);
  // The same for a damaged file; `damage` says what is damaged.
  void markDamaged(const QString& damage);

  // Runs one parameterised statement (positional "?" parameters), prepared once and kept for the next
  // run of the same text: read its rows before running it again. Throws CallFailure("internal") when it
  // fails, or "unavailable" when the database could not be opened.
  QSqlQuery& exec(const QString& sql, const std::vector<QVariant>& params = {});
  // The statement of this text, prepared on its first use and kept for the connection, ready to bind and run.
  // Throws as exec does.
  Statement& prepared(std::string_view sql);
  // The row id of the last row inserted.
  qint64 lastInsertId() const;
  // Ends every statement's pending rows, so that no read stays open between calls.
  void finishStatements();
  // Writes a copy of the database, as this connection sees it, to a new file at `path` (SQLite's VACUUM
  // INTO, which reads through the connection: it copies a file that was unlinked while open). Throws
  // CallFailure when the copy cannot be made; a file already at `path` is never replaced.
  void copyTo(const QString& path);
  // Rebuilds the file without its free pages and gives them back to the file system. Outside a transaction;
  // a failure (VACUUM needs room for a copy) is logged and leaves the file as it was.
  void vacuum();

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
  void checkUsable() const;
  [[noreturn]] void fail(const QSqlQuery& query, const QString& sql) const;
  // SQLite's result code: damaged when SQLITE_CORRUPT or SQLITE_NOTADB.
  [[noreturn]] void fail(int code, const QString& message, QStringView sql) const;
  Value damagedDetails() const;
  friend class Statement;

  QString _filePath;
  QString _connectionName;
  QString _failure;
  Value _failureDetails;
  QSqlDatabase _db;
  std::unordered_map<QString, QSqlQuery> _statements;
  std::vector<QString> _placeholders;  // ":1", ":2"..., the names the statements' "?" are bound by
  sqlite3* _handle = nullptr;          // Qt SQL's connection
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> _prepared;
};

}  // namespace corvane::cloud
