#include "embedded_backend.h"

#include "account_service.h"
#include "damage_check.h"
#include "database.h"
#include "document_service.h"
#include "store_path.h"

#include <corvane/owner_only.h>

#include <QDir>
#include <QLoggingCategory>

#include <memory>

namespace corvane::cloud {

// Lives on the backend's thread and owns everything that touches the database.
class EmbeddedBackend::Worker : public QObject {
 public:
  Worker(EmbeddedBackend& backend, DamageCheck& check) : backend_(backend), check_(check) {}

  void open(const QString& dataDir, const QString& googleClientId) {
    // The folder holds every account and workout: its owner's only, whoever created it first.
    makeOwnerOnlyFolder(dataDir);
    db_ = std::make_unique<Database>(QDir(dataDir).filePath(kDatabaseFile));
    accounts_ =
        std::make_unique<AccountService>(*db_, AccountSettings{QDir(dataDir).filePath(kOutboxFolder), googleClientId});
    documents_ = std::make_unique<DocumentService>(*db_, [this](const QString& path) {
      // As a cloud project's security rules would have it: each user owns users/{uid} and below.
      if (!isOwnedBy(path, accounts_->currentUid()))
        throw CallFailure("permission-denied", "Missing or insufficient permissions.");
    });
    if (db_->failure().isEmpty()) {
      check_.start(db_->filePath(), [this](const QString& damage) {
        QMetaObject::invokeMethod(this, [this, damage] { markDamaged(damage); });
      });
    }
  }

  void close() {
    documents_.reset();
    accounts_.reset();
    db_.reset();
  }

  struct Result {
    CallOutcome outcome;
    std::optional<Value> userChanged;  // set when the call signed a user in or out
  };

  Result runAuth(const QString& method, const Value& args) {
    if (method != "currentUser") awaitCheck();
    const QString uidBefore = accounts_->currentUid();
    Result result{call([&] { return authCall(method, args.isMap() ? args.toMap() : ValueMap{}); }), std::nullopt};
    if (accounts_->currentUid() != uidBefore) result.userChanged = accounts_->currentUser();
    finishReads();
    return result;
  }

  CallOutcome runDocuments(const QString& method, const QByteArray& args) {
    if (method != "get" && method != "query") awaitCheck();
    CallOutcome outcome = call([&] { return documents_->call(method, args); });
    finishReads();
    return outcome;
  }

 private:
  // No read stays open between calls: an open read would pin an old snapshot of the file.
  void finishReads() { db_->finishStatements(); }

  // Nothing is written to a file before it is known not to be damaged.
  void awaitCheck() {
    if (const std::optional<QString> damage = check_.verdict()) markDamaged(*damage);
  }

  // Every later call fails, naming the file; the sign-in state's listeners are told.
  void markDamaged(const QString& damage) {
    if (!db_ || !db_->failure().isEmpty()) return;
    db_->markDamaged(damage);
    QMetaObject::invokeMethod(
        &backend_, [backend = &backend_, error = CallError{"unavailable", db_->failure(), db_->failureDetails()}] {
          emit backend->failed(error);
        });
  }

  template <typename Body>
  CallOutcome call(Body&& body) {
    try {
      if (!db_->failure().isEmpty()) throw CallFailure("unavailable", db_->failure(), db_->failureDetails());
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
    AccountService& a = *accounts_;
    if (method == "currentUser") return a.currentUser();
    if (method == "signInWithEmailAndPassword") return a.signInWithEmailAndPassword(args);
    if (method == "createUserWithEmailAndPassword") return a.createUserWithEmailAndPassword(args);
    if (method == "sendPasswordResetEmail") return a.sendPasswordResetEmail(args), Value();
    if (method == "signInWithCredential") return a.signInWithCredential(args);
    if (method == "linkWithCredential") return a.linkWithCredential(args);
    if (method == "signOut") return a.signOut(), Value();
    // The account's documents go with it: nothing of the user stays behind.
    if (method == "deleteUser")
      return a.deleteUser([this](const QString& uid) { documents_->removeTree("users/" + uid); }), Value();
    throw CallFailure("unimplemented", "The authentication service has no method \"" + method + "\".");
  }

  EmbeddedBackend& backend_;
  DamageCheck& check_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<DocumentService> documents_;
};

EmbeddedBackend::EmbeddedBackend(const QString& dataDir, const QString& googleClientId)
    : worker_(new Worker(*this, check_)) {
  thread_.setObjectName("corvane-cloud");
  worker_->moveToThread(&thread_);
  thread_.start();
  // Queued first, so it runs before any call.
  QMetaObject::invokeMethod(worker_, [w = worker_, dataDir, googleClientId] { w->open(dataDir, googleClientId); });
}

EmbeddedBackend::~EmbeddedBackend() {
  check_.interrupt();  // a closing program does not wait for it; a write waiting on it goes ahead
  QMetaObject::invokeMethod(
      worker_, [w = worker_] { w->close(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  thread_.wait();
  delete worker_;
}

void EmbeddedBackend::callDocuments(const QString& method, QByteArray args, CallReply reply) {
  // Answered from the backend's thread: a document call changes no user, and the reply needs nothing of
  // the event loop.
  QMetaObject::invokeMethod(worker_, [w = worker_, method, args = std::move(args), reply = std::move(reply)] {
    reply(w->runDocuments(method, args));
  });
}

void EmbeddedBackend::callAuth(const QString& method, const Value& args, CallReply reply) {
  QMetaObject::invokeMethod(worker_, [this, w = worker_, method, args, reply = std::move(reply)] {
    auto result = std::make_shared<Worker::Result>(w->runAuth(method, args));
    // Back on the event loop; dropped when the backend is gone by then.
    QMetaObject::invokeMethod(this, [this, result, reply] {
      if (result->userChanged) emit userChanged(*result->userChanged);
      reply(std::move(result->outcome));
    });
  });
}

}  // namespace corvane::cloud
