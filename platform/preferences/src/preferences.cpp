#include <corvane/file_problem.h>
#include <corvane/preferences.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace corvane {

namespace {

const QString kFileName = QStringLiteral("preferences.json");

[[noreturn]] void fail(const QString& message) { throw PreferencesError(message.toStdString()); }

// A write that could not replace the file at path: reported, and thrown naming the file.
[[noreturn]] void failedWrite(const QString& path, const PreferencesError& error) {
  reportFileProblem({FileProblem::Kind::NotWritable, path, QString::fromUtf8(error.what())});
  throw PreferencesError(error.what(), path);
}

// QSaveFile::commit syncs the new file before renaming it but ignores a failed sync; this reports it.
void syncToDisk(QSaveFile& file) {
  if (!file.flush()) fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
#ifdef Q_OS_UNIX
  if (::fsync(file.handle()) != 0)
    fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), QString::fromLocal8Bit(strerror(errno))));
#endif
}

// The free name beside `path` that keeps a corrupt file: preferences.json.corrupt-<time>[-n].
QString asideName(const QString& path) {
  const QString base =
      path + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString name = base;
  for (int n = 1; QFile::exists(name); ++n) name = base + QStringLiteral("-%1").arg(n);
  return name;
}

// The value stored under `key` when it has the given type, otherwise null.
const Value* stored(const ValueMap& entries, const QString& key, Value::Type type) {
  const Value* value = entries.find(key);
  return value && value->type() == type ? value : nullptr;
}

// A new file beside `path`, renamed over it: the same atomic replace as QSaveFile without its flush to the
// disk (QSaveFile always syncs). The temporary file is removed when anything fails.
void replaceUnsynced(const QString& path, const QByteArray& json) {
  const QString temporary = path + QStringLiteral(".deferred");
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    fail(QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()));
  const bool written = file.write(json) == json.size() && file.flush();
  const QString problem = file.errorString();
  file.close();
  if (!written) {
    QFile::remove(temporary);
    fail(QStringLiteral("cannot write %1: %2").arg(temporary, problem));
  }
#ifdef Q_OS_UNIX
  // QFile::rename refuses to replace an existing file; rename(2) replaces it atomically.
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
    const QString reason = QString::fromLocal8Bit(strerror(errno));
    QFile::remove(temporary);
    fail(QStringLiteral("cannot write %1: %2").arg(path, reason));
  }
#else
  // Windows' MoveFileEx with replacement, which Qt's rename does not offer: keep the synced path there.
  QSaveFile synced(path);
  if (!synced.open(QIODevice::WriteOnly) || synced.write(json) != json.size() || !synced.commit())
    fail(QStringLiteral("cannot write %1: %2").arg(path, synced.errorString()));
  QFile::remove(temporary);
#endif
}

void replaceSynced(const QString& path, const QByteArray& json) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  if (file.write(json) != json.size()) fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  syncToDisk(file);
  if (!file.commit()) fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace

// The thread that replaces the file for deferred writes. Every replace of the file, synced or deferred,
// holds `fileLock` and carries the number of the write it comes from, so contents older than the file's
// are never written.
struct Preferences::Writer {
  struct Job {
    quint64 number = 0;
    QString path;
    QByteArray json;
  };

  Writer() : thread([this] { run(); }) {}
  ~Writer() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    thread.join();
  }

  // Hands the newest contents over; an older job not yet taken is dropped.
  void post(Job job) {
    {
      std::lock_guard lock(mutex);
      pending = std::move(job);
    }
    wake.notify_all();
  }

  void flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return !pending && !busy; });
  }

  // Replaces the file with the contents of write `number`, unless newer ones are already there.
  void replace(quint64 number, const QString& path, const QByteArray& json, Durability durability) {
    std::lock_guard lock(fileLock);
    if (number <= written) return;
    if (durability == Durability::Synced)
      replaceSynced(path, json);
    else
      replaceUnsynced(path, json);
    written = number;
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || pending; });
      if (!pending) return;  // stopping, nothing left
      Job job = std::move(*pending);
      pending.reset();
      busy = true;
      lock.unlock();
      try {
        replace(job.number, job.path, job.json, Durability::Deferred);
      } catch (const PreferencesError& error) {
        qWarning("preferences: a deferred write failed: %s", error.what());
        reportFileProblem({FileProblem::Kind::NotWritable, job.path, QString::fromUtf8(error.what())});
      }
      lock.lock();
      busy = false;
      idle.notify_all();
    }
  }

  std::mutex mutex;  // guards pending, busy, stopping
  std::condition_variable wake, idle;
  std::optional<Job> pending;
  bool busy = false;
  bool stopping = false;
  std::mutex fileLock;  // guards written and the file
  quint64 written = 0;
  quint64 next = 0;  // the number of the last write handed out (the caller's thread only)
  std::thread thread;
};

Preferences::Preferences() : writer_(std::make_unique<Writer>()) {}

Preferences::~Preferences() = default;  // the writer finishes its pending write first

void Preferences::flush() { writer_->flush(); }

Preferences& Preferences::instance() {
  static Preferences preferences;
  return preferences;
}

void Preferences::setDirectory(const QString& directory) {
  Preferences& preferences = instance();
  preferences.flush();
  preferences.directory_ = directory;
  preferences.cache_.reset();
}

QString Preferences::filePath() const {
  QString directory = directory_;
  if (directory.isEmpty()) directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (directory.isEmpty()) fail(QStringLiteral("no data folder for the preferences"));
  return QDir(directory).filePath(kFileName);
}

const ValueMap& Preferences::entries() const {
  if (!cache_) cache_ = load();
  return *cache_;
}

ValueMap Preferences::load() const {
  const QString path = filePath();
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  file.close();

  QString problem;
  try {
    Value stored = fromJson(bytes);
    if (stored.isMap()) return stored.toMap();
    problem = QStringLiteral("not a JSON object");
  } catch (const JsonError& e) {
    problem = e.message();
  }
  const QString aside = asideName(path);
  qWarning("preferences: %s is corrupt (%s); moving it to %s and starting empty", qPrintable(path), qPrintable(problem),
           qPrintable(aside));
  if (!QFile::rename(path, aside)) fail(QStringLiteral("cannot move the corrupt %1 aside to %2").arg(path, aside));
  return {};
}

std::optional<QString> Preferences::getString(const QString& key) const {
  if (const Value* value = stored(entries(), key, Value::Type::String)) return value->toString();
  return std::nullopt;
}

std::optional<QStringList> Preferences::getStringList(const QString& key) const {
  const Value* value = stored(entries(), key, Value::Type::List);
  if (!value) return std::nullopt;
  QStringList texts;
  for (const Value& element : value->toList()) {
    if (!element.isString()) return std::nullopt;
    texts << element.toString();
  }
  return texts;
}

std::optional<qint64> Preferences::getInt(const QString& key) const {
  if (const Value* value = stored(entries(), key, Value::Type::Int)) return value->toInt();
  return std::nullopt;
}

std::optional<double> Preferences::getDouble(const QString& key) const {
  if (const Value* value = stored(entries(), key, Value::Type::Double)) return value->toDouble();
  return std::nullopt;
}

std::optional<bool> Preferences::getBool(const QString& key) const {
  if (const Value* value = stored(entries(), key, Value::Type::Bool)) return value->toBool();
  return std::nullopt;
}

bool Preferences::containsKey(const QString& key) const { return entries().contains(key); }

void Preferences::setString(const QString& key, const QString& value, Durability durability) {
  set(key, value, durability);
}

void Preferences::setStringList(const QString& key, const QStringList& value, Durability durability) {
  set(key, ValueList(value.begin(), value.end()), durability);
}

void Preferences::setInt(const QString& key, qint64 value, Durability durability) { set(key, value, durability); }

void Preferences::setDouble(const QString& key, double value, Durability durability) { set(key, value, durability); }

void Preferences::setBool(const QString& key, bool value, Durability durability) { set(key, value, durability); }

void Preferences::remove(const QString& key, Durability durability) {
  ValueMap next = entries();
  if (next.remove(key)) write(std::move(next), durability);
}

void Preferences::setValues(std::initializer_list<std::pair<QString, Value>> values, Durability durability) {
  ValueMap next = entries();
  for (const auto& [key, value] : values) next.insert(key, value);
  write(std::move(next), durability);
}

void Preferences::set(const QString& key, Value value, Durability durability) {
  ValueMap next = entries();
  next.insert(key, std::move(value));
  write(std::move(next), durability);
}

// Replaces the file, then the cache: when anything fails, both keep the old values. The folder is not
// synced after the rename: a crash, a kill or a power loss still leaves the old file or the new one whole;
// only a power loss within moments of the write may bring back the old one. A deferred write changes the
// cache at once and leaves the file to the writer thread.
void Preferences::write(ValueMap next, Durability durability) {
  const QString path = filePath();
  QByteArray json;
  try {
    json = toJson(next, true);
  } catch (const TypeError& e) {
    fail(QStringLiteral("cannot store the preferences: %1").arg(e.message()));
  }

  const quint64 number = ++writer_->next;
  try {
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory)) fail(QStringLiteral("cannot create the folder %1").arg(directory));
    if (durability == Durability::Synced) writer_->replace(number, path, json, Durability::Synced);
  } catch (const PreferencesError& error) {
    failedWrite(path, error);
  }
  if (durability == Durability::Deferred) writer_->post({number, path, std::move(json)});
  cache_ = std::move(next);
}

}  // namespace corvane
