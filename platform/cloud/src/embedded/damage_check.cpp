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
  if (thread_.joinable()) thread_.join();
}

void DamageCheck::start(const QString& filePath, std::function<void(const QString& damage)> onDamaged) {
  {
    std::lock_guard lock(mutex_);
    if (started_ || interrupted_) return;
    started_ = true;
    filePath_ = filePath;
  }
  thread_ = std::thread([this, onDamaged = std::move(onDamaged)] {
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, 0, 19);  // this thread only, on Linux
#endif
    const std::optional<QString> damage = run();
    {
      std::lock_guard lock(mutex_);
      if (takenOver_) return;
      ended_ = true;
      damage_ = damage;
    }
    if (damage) onDamaged(*damage);
  });
}

std::optional<QString> DamageCheck::verdict() {
  {
    std::lock_guard lock(mutex_);
    if (ended_ || !started_) return damage_;
    takenOver_ = true;
    if (connection_) sqlite3_interrupt(connection_);
  }
  if (thread_.joinable()) thread_.join();
  const std::optional<QString> damage = run();
  std::lock_guard lock(mutex_);
  ended_ = !interrupted_;
  damage_ = damage;
  return damage;
}

void DamageCheck::interrupt() {
  std::lock_guard lock(mutex_);
  interrupted_ = true;
  if (connection_) sqlite3_interrupt(connection_);
}

std::optional<QString> DamageCheck::run() {
  const QString& filePath = filePath_;
  sqlite3* connection = nullptr;
  const int opened = sqlite3_open_v2(filePath.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
  bool checking = false;
  {
    std::lock_guard lock(mutex_);
    checking = opened == SQLITE_OK && !interrupted_;
    if (checking) connection_ = connection;  // from now on interrupt() reaches it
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
    std::lock_guard lock(mutex_);
    connection_ = nullptr;
  }
  sqlite3_close(connection);
  return damage;
}

}  // namespace corvane::cloud
