// The check of the whole database file for damage (SQLite's quick_check). Its cost grows with the file
// (0.7 s for 50,000 workouts), so it runs on a thread of its own over a read-only connection of its own:
// the store answers its reads meanwhile, and only a write waits for the verdict.
#pragma once

#include <QString>

#include <condition_variable>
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
  // Waits for the verdict: the damage found, or none when the file is sound, the check was interrupted or
  // never started.
  std::optional<QString> wait();
  // Ends a running check at once (its verdict: none); safe from any thread.
  void interrupt();

 private:
  std::optional<QString> run(const QString& filePath);

  std::mutex mutex_;  // guards the members below
  std::condition_variable ended_;
  bool running_ = false;
  bool interrupted_ = false;
  sqlite3* connection_ = nullptr;
  std::optional<QString> damage_;
  std::thread thread_;
};

}  // namespace corvane::cloud
