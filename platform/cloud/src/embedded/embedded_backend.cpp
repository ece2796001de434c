#include "embedded_backend.h"

#include "account_service.h"
#include "damage_check.h"
#include "database.h"
#include "document_service.h"
#include "store_path.h"

#include <corvane/file_identity.h>
#include <corvane/owner_only.h>

#include <QDir>
#include <QLoggingCategory>

#include <memory>

namespace corvane::cloud {

Q_LOGGING_CATEGORY(lcEmbedded, "corvane.cloud.embedded")

// Lives on the backend's thread and owns everything that touches the database.
class EmbeddedBackend::Worker : public QObject {
 public:
  Worker(EmbeddedBackend& backend, DamageCheck& check) : _backend(backend), _check(check) {}

  void open(const QString& dataDir, const QString& googleClientId) {
    _dataDir = dataDir;
    _googleClientId = googleClientId;
    // The folder holds every account and workout: its owner's only, whoever created it first.
    makeOwnerOnlyFolder(dataDir);
    _db = std::make_unique<Database>(QDir(dataDir).filePath(kDatabaseFile));
    _opened = fileIdentity(_db->filePath());
    _accounts =
        std::make_unique<AccountService>(*_db, AccountSettings{QDir(dataDir).filePath(kOutboxFolder), googleClientId});
    _documents = std::make_unique<DocumentService>(*_db, [this](const QString& path) {
      // As a cloud project's security rules would have it: each user owns users/{uid} and below.
      if (!isOwnedBy(path, _accounts->currentUid()))
        throw CallFailure("permission-denied", "Missing or insufficient permissions.");
    });
    if (_db->failure().isEmpty()) {
      _check.start(_db->filePath(), [this](const QString& damage) {
        QMetaObject::invokeMethod(this, [this, damage] { markDamaged(damage); });
      });
    }
  }

  void close() {
    _documents.reset();
    _accounts.reset();
    _db.reset();
  }

  struct Result {
    CallOutcome outcome;
    std::optional<Value> userChanged;  // set when the call signed a user in or out
  };

  Result runAuth(const QString& method, const Value& args) {
    const QString uidBefore = _accounts->currentUid();
    Result result{call([&] { return authCall(method, args.isMap() ? args.toMap() : ValueMap{}); }), std::nullopt};
    if (_accounts->currentUid() != uidBefore) result.userChanged = _accounts->currentUser();
    finishReads();
    return result;
  }

  CallOutcome runDocuments(const QString& method, const QByteArray& args) {
    CallOutcome outcome = call([&] { return method == "writeBack" ? writeBack() : _documents->call(method, args); });
    finishReads();
    return outcome;
  }

 private:
  // No read stays open between calls: an open read would pin an old snapshot of the file.
  void finishReads() { _db->finishStatements(); }

  // The database file removed or replaced under the open connection (its folder gone, say): a copy of what
  // the connection holds is written where the file was, and the store goes on with that file. True when it
  // was written, false when the file in place is still the open one.
  Value writeBack() {
    if (fileIdentity(_db->filePath()) == _opened) return false;
    if (!makeOwnerOnlyFolder(_dataDir))
      throw CallFailure("unavailable", QStringLiteral("The folder %1 cannot be made again.").arg(_dataDir));
    _db->copyTo(_db->filePath());
    qCWarning(lcEmbedded).noquote() << "The database was written back to" << _db->filePath();
    close();
    open(_dataDir, _googleClientId);
    return true;
  }

  // Every later call fails, naming the file; the sign-in state's listeners are told.
  void markDamaged(const QString& damage) {
    if (!_db || !_db->failure().isEmpty()) return;
    _db->markDamaged(damage);
    QMetaObject::invokeMethod(
        &_backend, [backend = &_backend, error = CallError{"unavailable", _db->failure(), _db->failureDetails()}] {
          emit backend->failed(error);
        });
  }

  template <typename Body>
  CallOutcome call(Body&& body) {
    try {
      if (!_db->failure().isEmpty()) throw CallFailure("unavailable", _db->failure(), _db->failureDetails());
      return body();
    } catch (const CallFailure& failure) {
      return failure.error();
    } catch (const TypeError& e) {
      return CallError{"invalid-argument", e.message(), {}};
    } catch (const std::exception& e) {
      return CallError{"internal", QString::fromUtf8(e.what()), {}};
    }
  }

  Value authCall(const QString& method, const ValueMap& args) {
    AccountService& a = *_accounts;
    if (method == "currentUser") return a.currentUser();
    if (method == "signInWithEmailAndPassword") return a.signInWithEmailAndPassword(args);
    if (method == "createUserWithEmailAndPassword") return a.createUserWithEmailAndPassword(args);
    if (method == "sendPasswordResetEmail") return a.sendPasswordResetEmail(args), Value();
    if (method == "signInWithCredential") return a.signInWithCredential(args);
    if (method == "linkWithCredential") return a.linkWithCredential(args);
    if (method == "signOut") return a.signOut(), Value();
    if (method == "deleteUser") {
      // The account's documents go with it: nothing of the user stays behind.
      a.deleteUser([this](const QString& uid) { _documents->removeTree("users/" + uid); });
      // Nor in the file's free pages, which go back to the file system once the caller has its answer.
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (_db) _db->vacuum();
          },
          Qt::QueuedConnection);
      return Value();
    }
    throw CallFailure("unimplemented", "The authentication service has no method \"" + method + "\".");
  }

  EmbeddedBackend& _backend;
  DamageCheck& _check;
  QString _dataDir;
  QString _googleClientId;
  FileIdentity _opened;  // of the database file when it was opened
  std::unique_ptr<Database> _db;
  std::unique_ptr<AccountService> _accounts;
  std::unique_ptr<DocumentService> _documents;
};

EmbeddedBackend::EmbeddedBackend(const QString& dataDir, const QString& googleClientId)
    : _worker(new Worker(*this, _check)) {
  _thread.setObjectName("corvane-cloud");
  _worker->moveToThread(&_thread);
  _thread.start();
  // Queued first, so it runs before any call.
  QMetaObject::invokeMethod(_worker, [w = _worker, dataDir, googleClientId] { w->open(dataDir, googleClientId); });
}

EmbeddedBackend::~EmbeddedBackend() {
  _check.interrupt();  // a closing program does not wait for it
  QMetaObject::invokeMethod(
      _worker, [w = _worker] { w->close(); }, Qt::BlockingQueuedConnection);
  _thread.quit();
  _thread.wait();
  delete _worker;
}

void EmbeddedBackend::callDocuments(const QString& method, QByteArray args, CallReply reply) {
  // Answered from the backend's thread: a document call changes no user, and the reply needs nothing of
  // the event loop.
  QMetaObject::invokeMethod(_worker, [w = _worker, method, args = std::move(args), reply = std::move(reply)] {
    reply(w->runDocuments(method, args));
  });
}

void EmbeddedBackend::callAuth(const QString& method, const Value& args, CallReply reply) {
  QMetaObject::invokeMethod(_worker, [this, w = _worker, method, args, reply = std::move(reply)] {
    auto result = std::make_shared<Worker::Result>(w->runAuth(method, args));
    // Back on the event loop; dropped when the backend is gone by then.
    QMetaObject::invokeMethod(this, [this, result, reply] {
      if (result->userChanged) emit userChanged(*result->userChanged);
      reply(std::move(result->outcome));
    });
  });
}

}  // namespace corvane::cloud
