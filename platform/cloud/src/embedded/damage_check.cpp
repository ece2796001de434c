/*
 * Runs SQLite's quick_check over a read-only connection on one background thread per DamageCheck,
 * and calls back only when the file is damaged. start launches the thread once. interrupt may come
 * from any thread: it sets _interrupted, stops the statement through the published _connection and
 * wakes a thread held by a Hold. Holds are counted process-wide under gHoldMutex, and a check
 * waits until that count is zero before opening the file. The destructor interrupts and joins, so
 * the thread never outlives its object.
 */
#include "damage_check.h"

#include <QLoggingCategory>

#include <condition_variable>

#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

Q_LOGGING_CATEGORY(lcDamageCheck, "corvane.cloud.database.check")

namespace corvane::cloud {

namespace {

std::mutex gHoldMutex;
std::condition_variable gHoldReleased;
int gHolds = 0;

}  // namespace

DamageCheck::~DamageCheck() {
  interrupt();
  if (_thread.joinable()) _thread.join();
}

DamageCheck::Hold::Hold() {
  std::lock_guard lock(gHoldMutex);
  ++gHolds;
}

DamageCheck::Hold::~Hold() {
  {
    std::lock_guard lock(gHoldMutex);
    --gHolds;
  }
  gHoldReleased.notify_all();
}

void DamageCheck::start(const QString& filePath, std::function<void(const QString& damage)> onDamaged) {
  {
    std::lock_guard lock(_mutex);
    // A second start, or a start after interrupt, does nothing.
    if (_started || _interrupted) return;
    _started = true;
    _filePath = filePath;
  }
  _thread = std::thread([this, onDamaged = std::move(onDamaged)] {
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, 0, 19);  // this thread only, on Linux
#endif
    if (!waitWhileHeld()) return;
    if (const std::optional<QString> damage = run()) onDamaged(*damage);
  });
}

bool DamageCheck::waitWhileHeld() {
  std::unique_lock lock(gHoldMutex);
  gHoldReleased.wait(lock, [this] { return gHolds == 0 || _interrupted; });
  return !_interrupted;
}

void DamageCheck::interrupt() {
  {
    std::lock_guard lock(_mutex);
    _interrupted = true;
    if (_connection) sqlite3_interrupt(_connection);
  }
  {
    // Taking gHoldMutex between setting the flag and notifying means a waiter either sees the flag
    // on its next test or is already waiting when notified, so the wake-up cannot be lost.
    std::lock_guard lock(gHoldMutex);  // a held check sees the flag once woken
  }
  gHoldReleased.notify_all();
}

std::optional<QString> DamageCheck::run() {
  const QString& filePath = _filePath;
  sqlite3* connection = nullptr;
  const int opened = sqlite3_open_v2(filePath.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
  bool checking = false;
  {
    std::lock_guard lock(_mutex);
    // interrupt sets the flag under the same mutex, so either it reaches the published connection
    // or run sees the flag and never starts.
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
      // quick_check returns the single row "ok" for a sound file; otherwise the first row is its
      // first complaint.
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
    // Unpublished before closing, so interrupt never calls sqlite3_interrupt on a closed handle.
    _connection = nullptr;
  }
  sqlite3_close(connection);
  return damage;
}

}  // namespace corvane::cloud
