// The check of the whole database file for damage (SQLite's quick_check). Its cost grows with the file
// (0.7 s for 50,000 workouts), so it runs on a thread of its own, at the lowest priority, over a read-only
// connection of its own: the store answers its reads meanwhile and the start-up keeps the processor. A write
// takes the verdict: when the check has not ended by then, it runs at once on the writer's thread.
#pragma once

#include <QString>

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
  // The verdict: the damage found, or none when the file is sound, the check was interrupted or never
  // started. A check still running in the background is taken over and finished on the calling thread.
  std::optional<QString> verdict();
  // Ends a running check at once (its verdict: none); safe from any thread.
  void interrupt();

 private:
  std::optional<QString> run();

  QString _filePath;
  std::mutex _mutex;  // guards the members below
  bool _started = false;
  bool _ended = false;      // _damage is the verdict
  bool _takenOver = false;  // the background check gives way to verdict()
  bool _interrupted = false;
  sqlite3* _connection = nullptr;
  std::optional<QString> _damage;
  std::thread _thread;
};

}  // namespace corvane::cloud
