#include "database.h"

#include "../call.h"

#include <corvane/owner_only.h>

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcCloudDb, "corvane.cloud.database")

namespace corvane::cloud {

namespace {

// The layout of the file, kept in its user_version: 0 for a new file or one whose rows name their
// collection and fields in full, 1 since collections and field names are numbered (the rows and index keys
// carry short numbers).
constexpr int kLayout = 1;

const char* const kAccountTables[] = {
    "CREATE TABLE IF NOT EXISTS accounts ("
    " uid TEXT PRIMARY KEY, email TEXT UNIQUE, password_hash TEXT, google_id TEXT UNIQUE, display_name TEXT,"
    " disabled INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL)",
    // The signed-in user, kept across restarts.
    "CREATE TABLE IF NOT EXISTS session ("
    " slot INTEGER PRIMARY KEY CHECK (slot = 1), uid TEXT NOT NULL, signed_in_at INTEGER NOT NULL)",
};

const char* const kDocumentTables[] = {
    "CREATE TABLE collections (id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE)",
    "CREATE TABLE fields (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
    "CREATE TABLE documents ("
    " collection INTEGER NOT NULL, id TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY (collection, id))",
    // One row per top-level field of every document, in the order queries filter and read it. Only key
    // columns: SQLite 3.40's quick_check misreads a WITHOUT ROWID table whose key columns are declared
    // after others, and would refuse every file that holds a document.
    "CREATE TABLE field_index ("
    " collection INTEGER NOT NULL, field INTEGER NOT NULL, rank INTEGER NOT NULL, key NOT NULL, id TEXT NOT NULL,"
    " PRIMARY KEY (collection, field, rank, key, id)) WITHOUT ROWID",
};

// Layout 0 to 1, after the new tables are made beside the renamed old ones.
const char* const kOldTablesRenamed[] = {
    "ALTER TABLE documents RENAME TO documents_0",
    "ALTER TABLE field_index RENAME TO field_index_0",
};
const char* const kRowsMovedFromLayout0[] = {
    "INSERT INTO collections (path) SELECT DISTINCT collection FROM documents_0 ORDER BY collection",
    "INSERT INTO fields (name) SELECT DISTINCT field FROM field_index_0 ORDER BY field",
    "INSERT INTO documents (collection, id, data)"
    " SELECT c.id, d.id, d.data FROM documents_0 d JOIN collections c ON c.path = d.collection",
    "INSERT INTO field_index (collection, field, rank, key, id)"
    " SELECT c.id, n.id, f.rank, f.key, f.id FROM field_index_0 f"
    " JOIN collections c ON c.path = f.collection JOIN fields n ON n.name = f.field",
    "DROP TABLE field_index_0",
    "DROP TABLE documents_0",
};

// Qt's positional bindValue formats a placeholder name on every call, which costs more than running a
// small statement; so each "?" is given a name, ":1", ":2"..., and values are bound by those names.
QString placeholderName(size_t index) { return u':' + QString::number(index + 1); }

QString withNamedPlaceholders(const QString& sql) {
  QString named;
  size_t count = 0;
  for (const QChar c : sql) {
    if (c == u'?')
      named += placeholderName(count++);
    else
      named += c;
  }
  return named;
}

}  // namespace

Database::Database(const QString& filePath)
    : _filePath(filePath), _connectionName("corvane-cloud-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  _db = QSqlDatabase::addDatabase("QSQLITE", _connectionName);
  _db.setDatabaseName(_filePath);
  try {
    updateLayout(open());
  } catch (const CallFailure& failure) {
    markUnusable(failure.error());
  }
}

void Database::markUnusable(const CallError& error) {
  if (!_failure.isEmpty()) return;
  _failure = QStringLiteral("The database %1 cannot be used and was left as it is: %2").arg(_filePath, error.message);
  _failureDetails = error.details;
  qCCritical(lcCloudDb).noquote() << _failure;
}

void Database::markDamaged(const QString& damage) { markUnusable({"unavailable", damage, damagedDetails()}); }

Database::~Database() {
  _prepared.clear();  // a connection closes only once its statements are finalized
  _statements.clear();
  _db.close();
  _db = QSqlDatabase();
  QSqlDatabase::removeDatabase(_connectionName);
}

// The file and its journals hold password hashes and every workout: readable by their owner only. SQLite
// gives the journals the mode of the database file, so a new file is created owner-only before SQLite
// opens it, and an existing one (of an older version, or copied in) is tightened.
void Database::restrictToOwner() const {
  const QFileInfo info(_filePath);
  // A folder, a pipe or a device in the file's place is left alone (its mode included): SQLite would fail on
  // it, or wait on a pipe for ever.
  if (info.exists() && !info.isFile())
    throw CallFailure("unavailable", QStringLiteral("%1 is not a file.").arg(_filePath), damagedDetails());
  if (!info.exists()) {
    QFile file(_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
      throw CallFailure("unavailable", QStringLiteral("%1 cannot be created: %2").arg(_filePath, file.errorString()));
    return;
  }
  for (const QString& path : {_filePath, _filePath + "-wal", _filePath + "-shm"}) {
    if (QFileInfo::exists(path) && !QFile::setPermissions(path, kOwnerOnlyFile))
      qCWarning(lcCloudDb).noquote() << "Cannot make" << path << "readable by its owner only";
  }
}

qint64 Database::open() {
  restrictToOwner();
  // A file SQLite cannot open or read is told as a damaged one: the user meets the same dialog and texts.
  if (!_db.open()) throw CallFailure("unavailable", _db.lastError().text(), damagedDetails());
  const QVariant handle = _db.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !(_handle = *static_cast<sqlite3* const*>(handle.constData())))
    throw CallFailure("unavailable", "The SQLite driver gives no connection handle.");
  // Reading the schema is the first access to the file: a foreign file, or one with a damaged header or
  // schema, fails here, before anything is written to it. The rest of the file is checked by DamageCheck,
  // whose cost grows with the file.
  try {
    exec("SELECT count(*) FROM sqlite_schema");
  } catch (const CallFailure& failure) {
    throw CallFailure("unavailable", failure.error().message, damagedDetails());
  }
  const qint64 layout = [&] {
    QSqlQuery& q = exec("PRAGMA user_version");
    return q.next() ? q.value(0).toLongLong() : 0;
  }();
  if (layout > kLayout || layout < 0)
    throw CallFailure("unavailable",
                      QStringLiteral("The file has the layout %1, which only a newer version knows.").arg(layout));
  finishStatements();  // the journal mode cannot change while a read is open
  {
    QSqlQuery& mode = exec("PRAGMA journal_mode=WAL");
    if (!mode.next() || mode.value(0).toString().compare("wal", Qt::CaseInsensitive) != 0)
      throw CallFailure("unavailable", "The write-ahead log cannot be enabled.");
  }
  exec("PRAGMA synchronous=FULL");
  exec("PRAGMA foreign_keys=ON");
  finishStatements();  // no read may stay open across a commit
  return layout;
}

void Database::updateLayout(qint64 layout) {
  if (layout == kLayout) return;
  const auto run = [&](const auto& statements) {
    for (const char* statement : statements) exec(QString::fromLatin1(statement));
  };
  // One transaction: a file is moved whole to the new layout, or left as it was.
  transaction([&] {
    QSqlQuery& old = exec("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'documents'");
    const bool hasOldLayout = old.next();
    old.finish();  // a table cannot be dropped while a read of the schema is open
    run(kAccountTables);
    if (hasOldLayout) run(kOldTablesRenamed);
    run(kDocumentTables);
    if (hasOldLayout) run(kRowsMovedFromLayout0);
    exec(QStringLiteral("PRAGMA user_version = %1").arg(kLayout));
  });
}

void Database::checkUsable() const {
  if (!_db.isOpen() || !_handle || !_failure.isEmpty())
    throw CallFailure("unavailable", _failure.isEmpty() ? QStringLiteral("The database is not open.") : _failure,
                      _failureDetails);
}

QSqlQuery& Database::exec(const QString& sql, const std::vector<QVariant>& params) {
  checkUsable();
  auto [it, added] = _statements.try_emplace(sql, _db);
  QSqlQuery& query = it->second;
  if (added && !query.prepare(withNamedPlaceholders(sql))) {
    const QSqlQuery failed = std::move(query);
    _statements.erase(it);
    fail(failed, sql);
  }
  query.finish();
  while (_placeholders.size() < params.size()) _placeholders.push_back(placeholderName(_placeholders.size()));
  for (size_t i = 0; i < params.size(); ++i) query.bindValue(_placeholders[i], params[i]);
  if (!query.exec()) fail(query, sql);
  return query;
}

Statement& Database::prepared(std::string_view sql) {
  if (const auto known = _prepared.find(sql); known != _prepared.end()) {
    known->second->reset();  // values bind only to a statement that is not running
    return *known->second;
  }
  checkUsable();
  auto statement = std::make_unique<Statement>(*this, sql);
  return *_prepared.emplace(std::string(sql), std::move(statement)).first->second;
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(_handle); }

void Database::finishStatements() {
  for (auto& [sql, query] : _statements) query.finish();
  for (auto& [sql, statement] : _prepared) statement->reset();
}

void Database::copyTo(const QString& path) {
  checkUsable();
  finishStatements();
  if (QFileInfo::exists(path))
    throw CallFailure("already-exists", QStringLiteral("%1 is there already and was kept as it is.").arg(path));
  prepared("VACUUM INTO ?").bind(1, path).run();
  if (!QFile::setPermissions(path, kOwnerOnlyFile))
    qCWarning(lcCloudDb).noquote() << "Cannot make" << path << "readable by its owner only";
}

void Database::vacuum() {
  if (!_handle || !_failure.isEmpty()) return;
  finishStatements();
  // The checkpoint moves the rebuilt pages from the log into the file, which then ends where they end.
  for (const char* step : {"VACUUM", "PRAGMA wal_checkpoint(TRUNCATE)"}) {
    if (sqlite3_exec(_handle, step, nullptr, nullptr, nullptr) != SQLITE_OK) {
      qCWarning(lcCloudDb).noquote() << step << "failed on" << _filePath << ":" << sqlite3_errmsg(_handle);
      return;
    }
  }
}

void Database::fail(const QSqlQuery& query, const QString& sql) const {
  const QSqlError error = query.lastError();
  fail(error.nativeErrorCode().toInt(), error.text(), sql);
}

void Database::fail(int code, const QString& message, QStringView sql) const {
  const int primary = code & 0xff;
  qCWarning(lcCloudDb).noquote() << "SQL failed:" << message << "in" << sql.left(80);
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
    throw CallFailure("unavailable", message, damagedDetails());
  throw CallFailure("internal", message);
}

Value Database::damagedDetails() const { return ValueMap{{"damagedFile", _filePath}}; }

void Database::begin() { prepared("BEGIN IMMEDIATE").run(); }
void Database::commit() { prepared("COMMIT").run(); }
void Database::rollback() {
  finishStatements();
  if (_handle) sqlite3_exec(_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

Statement::Statement(Database& db, std::string_view sql) : _db(db), _sql(sql) {
  const int code =
      sqlite3_prepare_v3(_db._handle, _sql.data(), int(_sql.size()), SQLITE_PREPARE_PERSISTENT, &_handle, nullptr);
  if (code != SQLITE_OK) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(_db._handle));
    sqlite3_finalize(_handle);
    _db.fail(sqlite3_extended_errcode(_db._handle), message, QString::fromStdString(_sql));
  }
  _kept.resize(sqlite3_bind_parameter_count(_handle));
}

Statement::~Statement() { sqlite3_finalize(_handle); }

QByteArray& Statement::kept(int index) { return _kept.at(index - 1); }

Statement& Statement::bound(int code) {
  if (code != SQLITE_OK) _db.fail(code, QString::fromUtf8(sqlite3_errstr(code)), QString::fromStdString(_sql));
  return *this;
}

Statement& Statement::bind(int index, qint64 value) { return bound(sqlite3_bind_int64(_handle, index, value)); }

Statement& Statement::bind(int index, double value) { return bound(sqlite3_bind_double(_handle, index, value)); }

Statement& Statement::bind(int index, QStringView text) {
  QByteArray& bytes = kept(index);
  if (!bytes.isDetached()) bytes = QByteArray();  // it held a caller's blob
  // Encoded into the buffer this parameter keeps: no allocation once it is large enough.
  bytes.resize(_utf8.requiredSpace(text.size()));
  bytes.truncate(_utf8.appendToBuffer(bytes.data(), text) - bytes.data());
  // A text, even an empty one, is never bound as NULL.
  return bound(sqlite3_bind_text(_handle, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC));
}

Statement& Statement::bind(int index, const QString& text) { return bind(index, QStringView(text)); }

Statement& Statement::bind(int index, const QByteArray& blob) {
  QByteArray& bytes = kept(index);
  bytes = blob;
  return bound(sqlite3_bind_blob(_handle, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC));
}

Statement& Statement::bind(int index, const SqlValue& value) {
  return std::visit([&](const auto& v) -> Statement& { return bind(index, v); }, value);
}

bool Statement::next() {
  const int code = sqlite3_step(_handle);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  const QString message = QString::fromUtf8(sqlite3_errmsg(_db._handle));
  sqlite3_reset(_handle);
  _db.fail(code, message, QString::fromStdString(_sql));
}

int Statement::run() {
  while (next()) {
  }
  return sqlite3_changes(_db._handle);
}

qint64 Statement::int64(int column) const { return sqlite3_column_int64(_handle, column); }

QString Statement::text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_handle, column));
  return QString::fromUtf8(text, sqlite3_column_bytes(_handle, column));
}

QByteArray Statement::blob(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_handle, column));
  return QByteArray(bytes, sqlite3_column_bytes(_handle, column));
}

void Statement::reset() { sqlite3_reset(_handle); }

}  // namespace corvane::cloud
