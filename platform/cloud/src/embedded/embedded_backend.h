// The backend that needs no cloud project: documents and accounts in one SQLite database in a folder of
// the user's, worked on by its own thread so that a slow disk never stalls the event loop.
#pragma once

#include "../cloud_backend.h"
#include "damage_check.h"

#include <QThread>

namespace corvane::cloud {

class EmbeddedBackend : public CloudBackend {
  Q_OBJECT

 public:
  static constexpr const char* kDatabaseFile = "cloud.sqlite";
  static constexpr const char* kOutboxFolder = "outbox";

  // The database is dataDir/cloud.sqlite and the password-reset mails go to dataDir/outbox. Google
  // credentials must be issued for googleClientId (none configured: they are refused).
  EmbeddedBackend(const QString& dataDir, const QString& googleClientId);
  ~EmbeddedBackend() override;

  // Document calls are read and answered on the backend's thread.
  void callDocuments(const QString& method, QByteArray args, CallReply reply) override;
  void callAuth(const QString& method, const Value& args, CallReply reply) override;

 private:
  class Worker;

  DamageCheck _check;  // of the database, beside the worker
  QThread _thread;
  Worker* _worker;
};

}  // namespace corvane::cloud
