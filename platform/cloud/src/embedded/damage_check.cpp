#include "damage_check.h"

#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcDamageCheck, "corvane.cloud.database.check")

namespace corvane::cloud {

DamageCheck::~DamageCheck() {
  interrupt();
  if (thread_.joinable()) thread_.join();
}

void DamageCheck::start(const QString& filePath, std::function<void(const QString& damage)> onDamaged) {
  {
    std::lock_guard lock(mutex_);
    if (running_ || thread_.joinable() || interrupted_) return;
    running_ = true;
  }
  thread_ = std::thread([this, filePath, onDamaged = std::move(onDamaged)] {
    std::optional<QString> damage = run(filePath);
    {
      std::lock_guard lock(mutex_);
      running_ = false;
      damage_ = damage;
    }
    ended_.notify_all();
    if (damage) onDamaged(*damage);
  });
}

std::optional<QString> DamageCheck::wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return !running_; });
  return damage_;
}

void DamageCheck::interrupt() {
  std::lock_guard lock(mutex_);
  interrupted_ = true;
  if (connection_) sqlite3_interrupt(connection_);
}

std::optional<QString> DamageCheck::run(const QString& filePath) {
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
