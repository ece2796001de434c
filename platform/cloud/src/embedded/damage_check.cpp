#include "damage_check.h"

#include <QLoggingCategory>

#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

Q_LOGGING_CATEGORY(lcDamageCheck, "corvane.cloud.database.check")

namespace corvane::cloud {

DamageCheck::~DamageCheck() {
  interrupt();
  if (_thread.joinable()) _thread.join();
}

void DamageCheck::start(const QString& filePath, std::function<void(const QString& damage)> onDamaged) {
  {
    std::lock_guard lock(_mutex);
    if (_started || _interrupted) return;
    _started = true;
    _filePath = filePath;
  }
  _thread = std::thread([this, onDamaged = std::move(onDamaged)] {
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, 0, 19);  // this thread only, on Linux
#endif
    const std::optional<QString> damage = run();
    {
      std::lock_guard lock(_mutex);
      if (_takenOver) return;
      _ended = true;
      _damage = damage;
    }
    if (damage) onDamaged(*damage);
  });
}

std::optional<QString> DamageCheck::verdict() {
  {
    std::lock_guard lock(_mutex);
    if (_ended || !_started) return _damage;
    _takenOver = true;
    if (_connection) sqlite3_interrupt(_connection);
  }
  if (_thread.joinable()) _thread.join();
  const std::optional<QString> damage = run();
  std::lock_guard lock(_mutex);
  _ended = !_interrupted;
  _damage = damage;
  return damage;
}

void DamageCheck::interrupt() {
  std::lock_guard lock(_mutex);
  _interrupted = true;
  if (_connection) sqlite3_interrupt(_connection);
}

std::optional<QString> DamageCheck::run() {
  const QString& filePath = _filePath;
  sqlite3* connection = nullptr;
  const int opened = sqlite3_open_v2(filePath.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
  bool checking = false;
  {
    std::lock_guard lock(_mutex);
    checking = opened == SQLITE_OK && !_interrupted;
    if (checking) _connection = connection;  // from now on interrupt() reaches it
  }
  std::optional<QString> damage;
  sqlite3_stmt* check = nullptr;
  if (checking) {
    int code = sqlite3_prepare_v2(connection, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check);
    if (code == SQLITE_ROW) {
      const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (qstrcmp(verdict, "ok") != 0) damage = QString::fromUtf8(verdict);
    } else if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) {
      damage = QString::fromUtf8(sqlite3_errmsg(connection));
    } else if (code != SQLITE_INTERRUPT) {
      qCWarning(lcDamageCheck).noquote() << "Cannot check" << filePath << "for damage:" << sqlite3_errmsg(connection);
    }
  } else if (opened != SQLITE_OK) {
    qCWarning(lcDamageCheck).noquote() << "Cannot check" << filePath << "for damage:" << sqlite3_errstr(opened);
  }
  sqlite3_finalize(check);
  {
    std::lock_guard lock(_mutex);
    _connection = nullptr;
  }
  sqlite3_close(connection);
  return damage;
}

}  // namespace corvane::cloud
