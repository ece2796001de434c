#include <corvane/file_problem.h>
#include <corvane/owner_only.h>
#include <corvane/preferences.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace corvane {

namespace {

const QString kFileName = QStringLiteral("preferences.json");
const QString kOwnFilesFolder = QStringLiteral("preferences.d");
const QString kOwnFileSuffix = QStringLiteral(".txt");

[[noreturn]] void fail(const QString& message) { throw PreferencesError(message.toStdString()); }

// A write that could not replace the file at path: reported, and thrown naming the file.
[[noreturn]] void failedWrite(const QString& path, const PreferencesError& error) {
  reportFileProblem({FileProblem::Kind::NotWritable, path, QString::fromUtf8(error.what())});
  throw PreferencesError(error.what(), path);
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

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  return bytes;
}

// Replaces the file at `path` atomically: a new file beside it, renamed over it. A synced replace flushes
// the new file to the disk once (fdatasync) before the rename, and reports a failed flush, which
// QSaveFile::commit would ignore after a sync of its own. The new file is removed when anything fails.
void replaceFile(const QString& path, const QByteArray& bytes, Durability durability) {
#ifdef Q_OS_UNIX
  const QString temporary = path + QStringLiteral(".new");
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnlyFile))
    fail(QStringLiteral("cannot write %1: %2").arg(temporary, file.errorString()));
  file.setPermissions(kOwnerOnlyFile);  // a new file left by a crash keeps its mode through open
  bool written = file.write(bytes) == bytes.size() && file.flush();
  QString problem = file.errorString();
  if (written && durability == Durability::Synced && ::fdatasync(file.handle()) != 0) {
    written = false;
    problem = QString::fromLocal8Bit(strerror(errno));
  }
  file.close();
  if (!written) {
    QFile::remove(temporary);
    fail(QStringLiteral("cannot write %1: %2").arg(temporary, problem));
  }
  // QFile::rename refuses to replace an existing file; rename(2) replaces it atomically.
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
    const QString reason = QString::fromLocal8Bit(strerror(errno));
    QFile::remove(temporary);
    fail(QStringLiteral("cannot write %1: %2").arg(path, reason));
  }
#else
  // Windows' MoveFileEx with replacement, which Qt's rename does not offer: QSaveFile, synced either way.
  Q_UNUSED(durability);
  QSaveFile file(path);
  const bool opened = file.open(QIODevice::WriteOnly);
  if (opened) file.setPermissions(kOwnerOnlyFile);
  if (!opened || file.write(bytes) != bytes.size() || !file.commit())
    fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
#endif
}

void removeFile(const QString& path) {
  QFile file(path);
  if (file.exists() && !file.remove()) fail(QStringLiteral("cannot remove %1: %2").arg(path, file.errorString()));
}

}  // namespace

// What the caller of a background write waits on: finished once the last of its files is on the disk (or
// was replaced by a newer synced write), with the first failure among them.
struct Preferences::Completion {
  QPromise<void> promise;
  int left = 0;  // its files not written yet; set before they are handed over, then the writer thread's
  std::exception_ptr failure;

  void fileDone(std::exception_ptr error) {
    if (error && !failure) failure = std::move(error);
    if (--left > 0) return;
    if (failure) promise.setException(failure);
    promise.finish();
  }
};

// The thread that replaces the files for deferred and background writes. Every change of a file, on
// whichever thread, holds `fileLock` and carries the number of the write it comes from, so contents older
// than the file's are never written.
struct Preferences::Writer {
  // A file's bytes, or a text that goes to it as UTF-8, converted by the thread that writes it (a text of
  // its own may be large).
  using Contents = std::variant<QByteArray, QString>;
  struct Job {
    quint64 number = 0;
    QString path;
    std::optional<Contents> contents;  // none: the file is removed
    Durability durability = Durability::Deferred;
    std::vector<std::shared_ptr<Completion>> waiters;  // the background writes it completes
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

  // Hands the newest contents of a file over; an older job for the same file not yet taken gives way to
  // it, passing on its waiters and its sync.
  void post(Job job) {
    {
      std::lock_guard lock(mutex);
      const auto same = std::find_if(pending.begin(), pending.end(), [&](const Job& j) { return j.path == job.path; });
      if (same != pending.end()) {
        if (same->durability == Durability::Synced) job.durability = Durability::Synced;
        job.waiters.insert(job.waiters.begin(), same->waiters.begin(), same->waiters.end());
        *same = std::move(job);
      } else {
        pending.push_back(std::move(job));
      }
    }
    wake.notify_all();
  }

  void flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return pending.empty() && !busy; });
  }

  // Changes the file as write `job.number` asks, unless a newer write already changed it.
  void apply(const Job& job, Durability durability) {
    std::lock_guard lock(fileLock);
    quint64& last = written[job.path];
    if (job.number <= last) return;
    if (!job.contents)
      removeFile(job.path);
    else if (const QString* text = std::get_if<QString>(&*job.contents))
      replaceFile(job.path, text->toUtf8(), durability);
    else
      replaceFile(job.path, std::get<QByteArray>(*job.contents), durability);
    last = job.number;
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !pending.empty(); });
      if (pending.empty()) return;  // stopping, nothing left
      std::vector<Job> jobs = std::move(pending);
      pending.clear();
      busy = true;
      lock.unlock();
      for (const Job& job : jobs) {
        std::exception_ptr failure;
        try {
          apply(job, job.durability);
        } catch (const PreferencesError& error) {
          qWarning("preferences: a %s write failed: %s", job.waiters.empty() ? "deferred" : "background", error.what());
          reportFileProblem({FileProblem::Kind::NotWritable, job.path, QString::fromUtf8(error.what())});
          failure = std::make_exception_ptr(PreferencesError(error.what(), job.path));
        }
        for (const std::shared_ptr<Completion>& waiter : job.waiters) waiter->fileDone(failure);
      }
      lock.lock();
      busy = false;
      idle.notify_all();
    }
  }

  std::mutex mutex;  // guards pending, busy, stopping
  std::condition_variable wake, idle;
  std::vector<Job> pending;  // in the order they were handed over, one a file
  bool busy = false;
  bool stopping = false;
  std::mutex fileLock;  // guards written and the files
  std::unordered_map<QString, quint64> written;
  quint64 next = 0;  // the number of the last write handed out (the caller's thread only)
  std::thread thread;
};

Preferences::Preferences() : _writer(std::make_unique<Writer>()) {}

Preferences::~Preferences() = default;  // the writer finishes its pending writes first

void Preferences::flush() { _writer->flush(); }

void Preferences::writeBack() {
  if (!_cache) return;
  flush();
  QStringList keys;
  for (const auto& [key, value] : *_cache) keys << key;
  write(*_cache, keys, Durability::Synced, Placement::Shared);
}

Preferences& Preferences::instance() {
  static Preferences preferences;
  return preferences;
}

void Preferences::setDirectory(const QString& directory) {
  Preferences& preferences = instance();
  preferences.flush();
  preferences._directory = directory;
  preferences._cache.reset();
  preferences._ownFiles.clear();
}

QString Preferences::filePath() const {
  QString directory = _directory;
  if (directory.isEmpty()) directory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (directory.isEmpty()) fail(QStringLiteral("no data folder for the preferences"));
  return QDir(directory).filePath(kFileName);
}

// preferences.d/<key, percent-encoded>.txt beside the shared file.
QString Preferences::ownFilePath(const QString& key) const {
  return QFileInfo(filePath())
      .dir()
      .filePath(kOwnFilesFolder + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(key)) + kOwnFileSuffix);
}

const ValueMap& Preferences::entries() const {
  if (!_cache) load();
  return *_cache;
}

// The shared file, then the files of their own: a key in both (a crash while it moved to its own file)
// takes its own file's text, which is the newer.
void Preferences::load() const {
  const QString path = filePath();
  ValueMap entries;
  if (QFile::exists(path)) {
    const QByteArray bytes = readFile(path);
    QString problem;
    try {
      Value stored = fromJson(bytes);
      if (stored.isMap())
        entries = std::move(stored.toMap());
      else
        problem = QStringLiteral("not a JSON object");
    } catch (const JsonError& e) {
      problem = e.message();
    }
    if (!problem.isNull()) {
      const QString aside = asideName(path);
      qWarning("preferences: %s is corrupt (%s); moving it to %s and starting empty", qPrintable(path),
               qPrintable(problem), qPrintable(aside));
      if (!QFile::rename(path, aside)) fail(QStringLiteral("cannot move the corrupt %1 aside to %2").arg(path, aside));
      restrictToOwner(aside);
    }
  }

  QSet<QString> ownFiles;
  const QDir folder(QFileInfo(path).dir().filePath(kOwnFilesFolder));
  for (const QString& name : folder.entryList({u'*' + kOwnFileSuffix}, QDir::Files | QDir::Hidden)) {
    const QString key = QUrl::fromPercentEncoding(name.chopped(kOwnFileSuffix.size()).toLatin1());
    entries.insert(key, QString::fromUtf8(readFile(folder.filePath(name))));
    ownFiles.insert(key);
  }
  _cache = std::move(entries);
  _ownFiles = std::move(ownFiles);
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

void Preferences::setString(const QString& key, const QString& value, Durability durability, Placement placement) {
  set(key, value, durability, placement);
}

QFuture<void> Preferences::setStringInBackground(const QString& key, const QString& value, Placement placement) {
  auto completion = std::make_shared<Completion>();
  QFuture<void> done = completion->promise.future();
  completion->promise.start();
  try {
    set(key, value, Durability::Synced, placement, completion);
  } catch (const PreferencesError&) {  // before anything was handed over
    completion->promise.setException(std::current_exception());
    completion->promise.finish();
  }
  return done;
}

void Preferences::setStringList(const QString& key, const QStringList& value, Durability durability) {
  set(key, ValueList(value.begin(), value.end()), durability);
}

void Preferences::setInt(const QString& key, qint64 value, Durability durability) { set(key, value, durability); }

void Preferences::setDouble(const QString& key, double value, Durability durability) { set(key, value, durability); }

void Preferences::setBool(const QString& key, bool value, Durability durability) { set(key, value, durability); }

void Preferences::remove(const QString& key, Durability durability) {
  ValueMap next = entries();
  if (next.remove(key)) write(std::move(next), {key}, durability, Placement::Shared);
}

void Preferences::setValues(std::initializer_list<std::pair<QString, Value>> values, Durability durability) {
  ValueMap next = entries();
  QStringList keys;
  for (const auto& [key, value] : values) {
    next.insert(key, value);
    keys << key;
  }
  write(std::move(next), keys, durability, Placement::Shared);
}

void Preferences::set(const QString& key, Value value, Durability durability, Placement placement,
                      const std::shared_ptr<Completion>& completion) {
  ValueMap next = entries();
  next.insert(key, std::move(value));
  write(std::move(next), {key}, durability, placement, completion);
}

// Changes the files for the `keys` that `next` changed: the files of their own first, then the shared
// file when a key in it changed or left it. Everything is encoded before the first file changes, and each
// file that changed is taken into the cache at once, so that the cache holds what the files hold when a
// later one fails. The folder is not synced after a rename: a crash, a kill or a power loss still leaves
// the old file or the new one whole; only a power loss within moments of the write may bring back the old
// one. A deferred or background write changes the cache at once and leaves the files to the writer thread.
void Preferences::write(ValueMap next, const QStringList& keys, Durability durability, Placement placement,
                        const std::shared_ptr<Completion>& completion) {
  if (keys.isEmpty()) return;
  struct Change {
    QString key;  // empty for the shared file
    Writer::Job job;
  };
  std::vector<Change> changes;
  const ValueMap& current = entries();
  QSet<QString> ownFiles = _ownFiles;
  bool sharedChanged = false;
  for (const QString& key : keys) {
    const Value* value = next.find(key);
    const bool ownFile = ownFiles.contains(key);
    if (!ownFile && !(value && value->isString() && placement == Placement::OwnFile)) {
      sharedChanged = true;
      continue;
    }
    if (value && !value->isString())
      fail(QStringLiteral("cannot store %1: it is kept in a file of its own, which holds a text only").arg(key));
    if (!ownFile && current.contains(key)) sharedChanged = true;  // it leaves the shared file
    changes.push_back({key,
                       {0,
                        ownFilePath(key),
                        value ? std::optional<Writer::Contents>(value->toString()) : std::nullopt,
                        durability,
                        {}}});
    if (value)
      ownFiles.insert(key);
    else
      ownFiles.remove(key);
  }

  const QString path = filePath();
  if (sharedChanged) {
    ValueMap shared;
    for (const auto& [key, value] : next)
      if (!ownFiles.contains(key)) shared.insert(key, value);
    try {
      changes.push_back({QString(), {0, path, Writer::Contents(toJson(shared, true)), durability, {}}});
    } catch (const TypeError& e) {
      fail(QStringLiteral("cannot store the preferences: %1").arg(e.message()));
    }
  }
  size_t done = 0;
  try {
    const QString folder = QFileInfo(changes.front().job.path).absolutePath();
    if (!makeOwnerOnlyFolder(folder)) fail(QStringLiteral("cannot create the folder %1").arg(folder));
    if (completion) completion->left = static_cast<int>(changes.size());
    for (Change& change : changes) {
      change.job.number = ++_writer->next;
      if (completion) change.job.waiters.push_back(completion);
      if (completion || durability == Durability::Deferred)
        _writer->post(std::move(change.job));
      else
        _writer->apply(change.job, Durability::Synced);
      ++done;
    }
  } catch (const PreferencesError& error) {
    // The shared file did not change; the files of their own that did are taken into the cache.
    for (size_t i = 0; i < done; ++i) {
      const QString& key = changes[i].key;
      if (const Value* value = next.find(key)) {
        _cache->insert(key, *value);
        _ownFiles.insert(key);
      } else {
        _cache->remove(key);
        _ownFiles.remove(key);
      }
    }
    failedWrite(changes[done].job.path, error);
  }
  _cache = std::move(next);
  _ownFiles = std::move(ownFiles);
}

}  // namespace corvane
