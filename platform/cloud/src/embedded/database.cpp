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
    : filePath_(filePath), connectionName_("corvane-cloud-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  db_ = QSqlDatabase::addDatabase("QSQLITE", connectionName_);
  db_.setDatabaseName(filePath_);
  try {
    updateLayout(open());
  } catch (const CallFailure& failure) {
    failure_ = QStringLiteral("The database %1 cannot be used and was left as it is: %2")
                   .arg(filePath_, failure.error().message);
    failureDetails_ = failure.error().details;
    qCCritical(lcCloudDb).noquote() << failure_;
  }
}

Database::~Database() {
  prepared_.clear();  // a connection closes only once its statements are finalized
  statements_.clear();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

// The file and its journals hold password hashes and every workout: readable by their owner only. SQLite
// gives the journals the mode of the database file, so a new file is created owner-only before SQLite
// opens it, and an existing one (of an older version, or copied in) is tightened.
void Database::restrictToOwner() const {
  if (!QFileInfo::exists(filePath_)) {
    QFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
      throw CallFailure("unavailable", QStringLiteral("%1 cannot be created: %2").arg(filePath_, file.errorString()));
    return;
  }
  for (const QString& path : {filePath_, filePath_ + "-wal", filePath_ + "-shm"}) {
    if (QFileInfo::exists(path) && !QFile::setPermissions(path, kOwnerOnlyFile))
      qCWarning(lcCloudDb).noquote() << "Cannot make" << path << "readable by its owner only";
  }
}

qint64 Database::open() {
  restrictToOwner();
  if (!db_.open()) throw CallFailure("unavailable", db_.lastError().text());
  const QVariant handle = db_.driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !(handle_ = *static_cast<sqlite3* const*>(handle.constData())))
    throw CallFailure("unavailable", "The SQLite driver gives no connection handle.");
  // Reading the schema is the first access to the file: a damaged or foreign file fails here, before
  // anything is written to it.
  {
    QSqlQuery& check = exec("PRAGMA quick_check");
    if (check.next() && check.value(0).toString() != "ok")
      throw CallFailure("unavailable", check.value(0).toString(), damagedDetails());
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
  if (!db_.isOpen() || !handle_ || !failure_.isEmpty())
    throw CallFailure("unavailable", failure_.isEmpty() ? QStringLiteral("The database is not open.") : failure_,
                      failureDetails_);
}

QSqlQuery& Database::exec(const QString& sql, const std::vector<QVariant>& params) {
  checkUsable();
  auto [it, added] = statements_.try_emplace(sql, db_);
  QSqlQuery& query = it->second;
  if (added && !query.prepare(withNamedPlaceholders(sql))) {
    const QSqlQuery failed = std::move(query);
    statements_.erase(it);
    fail(failed, sql);
  }
  query.finish();
  while (placeholders_.size() < params.size()) placeholders_.push_back(placeholderName(placeholders_.size()));
  for (size_t i = 0; i < params.size(); ++i) query.bindValue(placeholders_[i], params[i]);
  if (!query.exec()) fail(query, sql);
  return query;
}

Statement& Database::prepared(std::string_view sql) {
  if (const auto known = prepared_.find(sql); known != prepared_.end()) {
    known->second->reset();  // values bind only to a statement that is not running
    return *known->second;
  }
  checkUsable();
  auto statement = std::make_unique<Statement>(*this, sql);
  return *prepared_.emplace(std::string(sql), std::move(statement)).first->second;
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(handle_); }

void Database::finishStatements() {
  for (auto& [sql, query] : statements_) query.finish();
  for (auto& [sql, statement] : prepared_) statement->reset();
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

Value Database::damagedDetails() const { return ValueMap{{"damagedFile", filePath_}}; }

void Database::begin() { prepared("BEGIN IMMEDIATE").run(); }
void Database::commit() { prepared("COMMIT").run(); }
void Database::rollback() {
  finishStatements();
  if (handle_) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Statement::Statement(Database& db, std::string_view sql) : db_(db), sql_(sql) {
  const int code =
      sqlite3_prepare_v3(db_.handle_, sql_.data(), int(sql_.size()), SQLITE_PREPARE_PERSISTENT, &handle_, nullptr);
  if (code != SQLITE_OK) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_.handle_));
    sqlite3_finalize(handle_);
    db_.fail(sqlite3_extended_errcode(db_.handle_), message, QString::fromStdString(sql_));
  }
  kept_.resize(sqlite3_bind_parameter_count(handle_));
}

Statement::~Statement() { sqlite3_finalize(handle_); }

QByteArray& Statement::kept(int index) { return kept_.at(index - 1); }

Statement& Statement::bound(int code) {
  if (code != SQLITE_OK) db_.fail(code, QString::fromUtf8(sqlite3_errstr(code)), QString::fromStdString(sql_));
  return *this;
}

Statement& Statement::bind(int index, qint64 value) { return bound(sqlite3_bind_int64(handle_, index, value)); }

Statement& Statement::bind(int index, double value) { return bound(sqlite3_bind_double(handle_, index, value)); }

Statement& Statement::bind(int index, QStringView text) {
  QByteArray& bytes = kept(index);
  if (!bytes.isDetached()) bytes = QByteArray();  // it held a caller's blob
  // Encoded into the buffer this parameter keeps: no allocation once it is large enough.
  bytes.resize(utf8_.requiredSpace(text.size()));
  bytes.truncate(utf8_.appendToBuffer(bytes.data(), text) - bytes.data());
  // A text, even an empty one, is never bound as NULL.
  return bound(sqlite3_bind_text(handle_, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC));
}

Statement& Statement::bind(int index, const QString& text) { return bind(index, QStringView(text)); }

Statement& Statement::bind(int index, const QByteArray& blob) {
  QByteArray& bytes = kept(index);
  bytes = blob;
  return bound(sqlite3_bind_blob(handle_, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC));
}

Statement& Statement::bind(int index, const SqlValue& value) {
  return std::visit([&](const auto& v) -> Statement& { return bind(index, v); }, value);
}

bool Statement::next() {
  const int code = sqlite3_step(handle_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  const QString message = QString::fromUtf8(sqlite3_errmsg(db_.handle_));
  sqlite3_reset(handle_);
  db_.fail(code, message, QString::fromStdString(sql_));
}

int Statement::run() {
  while (next()) {
  }
  return sqlite3_changes(db_.handle_);
}

qint64 Statement::int64(int column) const { return sqlite3_column_int64(handle_, column); }

QString Statement::text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle_, column));
  return QString::fromUtf8(text, sqlite3_column_bytes(handle_, column));
}

QByteArray Statement::blob(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle_, column));
  return QByteArray(bytes, sqlite3_column_bytes(handle_, column));
}

void Statement::reset() { sqlite3_reset(handle_); }

}  // namespace corvane::cloud
