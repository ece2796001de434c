/*
 * Reads, replaces and removes the one secret-service entry that holds a project's session, under
 * the service kService and the project's key. Each operation creates a QtKeychain job, runs it
 * through run, awaits its end, and then turns the job's error into its result. The session is
 * stored as compact JSON of its four fields. It is restored only when both uid and refreshToken
 * are non-empty. Failures are logged and reported as none or false, never thrown.
 */
#include "session_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTimer>

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcSession, "corvane.cloud.session")

namespace corvane::cloud::rest {

namespace {

// Runs a job to its end. It starts on the next turn of the event loop, once its end is awaited.
QCoro::Task<> run(QKeychain::Job* job) {
  job->setInsecureFallback(false);
  QTimer::singleShot(0, job, &QKeychain::Job::start);
  co_await qCoro(job, &QKeychain::Job::finished);
}

QByteArray toJson(const StoredSession& s) {
  return QJsonDocument(
             QJsonObject{
                 {"uid", s.uid}, {"email", s.email}, {"displayName", s.displayName}, {"refreshToken", s.refreshToken}})
      .toJson(QJsonDocument::Compact);
}

std::optional<StoredSession> fromJson(const QByteArray& json) {
  const QJsonObject o = QJsonDocument::fromJson(json).object();
  StoredSession s{o.value("uid").toString(), o.value("email").toString(), o.value("displayName").toString(),
                  o.value("refreshToken").toString()};
  // An entry without a uid or refresh token cannot restore a session, so it counts as unreadable.
  // Bytes that are not a JSON object parse to an empty object and end here too.
  if (s.uid.isEmpty() || s.refreshToken.isEmpty()) return std::nullopt;
  return s;
}

}  // namespace

QCoro::Task<std::optional<StoredSession>> SessionStore::read() {
  auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
  job->setKey(_key);
  co_await run(job);
  // Nothing stored is the ordinary signed-out start, so it returns none without a warning.
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) {
    qCWarning(lcSession).noquote() << "The saved sign-in cannot be read from the secret service:" << job->errorString();
    co_return std::nullopt;
  }
  const std::optional<StoredSession> session = fromJson(job->binaryData());
  if (!session) qCWarning(lcSession) << "The saved sign-in in the secret service is unreadable; signed out.";
  co_return session;
}

QCoro::Task<bool> SessionStore::write(StoredSession session) {
  auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
  job->setKey(_key);
  job->setBinaryData(toJson(session));
  co_await run(job);
  if (job->error() == QKeychain::NoError) co_return true;
  qCWarning(lcSession).noquote() << "The sign-in cannot be saved in the secret service (" << job->errorString()
                                 << "): it ends with this run of the program.";
  co_return false;
}

QCoro::Task<bool> SessionStore::clear() {
  auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kService));
  job->setKey(_key);
  co_await run(job);
  // Removing an entry that was never there leaves the same state as removing one, so EntryNotFound
  // counts as done.
  if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) co_return true;
  qCWarning(lcSession).noquote() << "The saved sign-in cannot be removed from the secret service:"
                                 << job->errorString();
  co_return false;
}

}  // namespace corvane::cloud::rest
