// The check of the whole database file for damage (SQLite's quick_check). Its cost grows with the file
// (0.7 s for 50,000 workouts), so it runs on a thread of its own, at the lowest priority, over a read-only
// connection of its own, and nothing waits for it: the store answers reads and writes meanwhile, and the
// damage it finds is reported when it is found.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

struct sqlite3;

namespace corvane::cloud {

class DamageCheck {
 public:
  DamageCheck() = default;
  ~DamageCheck();  // interrupts a check still running
  DamageCheck(const DamageCheck&) = delete;
  DamageCheck& operator=(const DamageCheck&) = delete;

  // Checks the file at `filePath`, which a connection of the store has open. `onDamaged` is called on the
  // check's thread with SQLite's first complaint when the file is damaged.
  void start(const QString& filePath, std::function<void(const QString& damage)> onDamaged);
  // Ends a running check at once; safe from any thread.
  void interrupt();

  // While one lives, checks in this process wait before they read the file (a test's way of holding the
  // check at its start).
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

 private:
  std::optional<QString> run();
  // False when interrupted while held.
  bool waitWhileHeld();

  QString _filePath;
  std::mutex _mutex;  // guards the members below
  bool _started = false;
  std::atomic<bool> _interrupted = false;
  sqlite3* _connection = nullptr;
  std::thread _thread;
};

}  // namespace corvane::cloud
