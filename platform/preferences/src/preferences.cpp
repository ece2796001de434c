#include <corvane/preferences.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace corvane {

namespace {

const QString kFileName = QStringLiteral("preferences.json");

[[noreturn]] void fail(const QString& message) { throw PreferencesError(message.toStdString()); }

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

}  // namespace

Preferences& Preferences::instance() {
  static Preferences preferences;
  return preferences;
}

void Preferences::setDirectory(const QString& directory) {
  Preferences& preferences = instance();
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

void Preferences::setString(const QString& key, const QString& value) { set(key, value); }

void Preferences::setStringList(const QString& key, const QStringList& value) {
  set(key, ValueList(value.begin(), value.end()));
}

void Preferences::setInt(const QString& key, qint64 value) { set(key, value); }

void Preferences::setDouble(const QString& key, double value) { set(key, value); }

void Preferences::setBool(const QString& key, bool value) { set(key, value); }

void Preferences::remove(const QString& key) {
  ValueMap next = entries();
  if (next.remove(key)) write(std::move(next));
}

void Preferences::setValues(std::initializer_list<std::pair<QString, Value>> values) {
  ValueMap next = entries();
  for (const auto& [key, value] : values) next.insert(key, value);
  write(std::move(next));
}

void Preferences::set(const QString& key, Value value) {
  ValueMap next = entries();
  next.insert(key, std::move(value));
  write(std::move(next));
}

// Replaces the file, then the cache: when anything fails, both keep the old values. The folder is not
// synced after the rename: a crash, a kill or a power loss still leaves the old file or the new one whole;
// only a power loss within moments of the write may bring back the old one.
void Preferences::write(ValueMap next) {
  const QString path = filePath();
  QByteArray json;
  try {
    json = toJson(next, true);
  } catch (const TypeError& e) {
    fail(QStringLiteral("cannot store the preferences: %1").arg(e.message()));
  }

  const QString directory = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(directory)) fail(QStringLiteral("cannot create the folder %1").arg(directory));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  if (file.write(json) != json.size()) fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  syncToDisk(file);
  if (!file.commit()) fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
  cache_ = std::move(next);
}

}  // namespace corvane
