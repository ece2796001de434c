// The document calls of a cloud project, over Cloud Firestore's REST API (v1): the same methods, arguments
// and answers as the embedded backend's documents ("get", "set", "delete", "query", "commitBatch").
//   get           documents:batchGet, which tells a missing document apart from a missing database
//   set, delete   documents:commit with one write (a merge sends the data's leaf paths as its update mask)
//   commitBatch   documents:commit with all the writes, applied atomically
//   query         {parent}:runQuery with a structured query
// A write the service would refuse (corvane/document_limits.h) and a request over its 10 MiB fail with
// "invalid-argument" before anything is sent. Every request carries "Authorization: Bearer <ID token>" while a user is
// signed in; an UNAUTHENTICATED answer gets one fresh token and one retry. The service's errors arrive as their status
// in the client's codes ("PERMISSION_DENIED" -> "permission-denied"); no answer within the call's time gives
// "unavailable".
#pragma once

#include "call.h"
#include "json_call.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace corvane::cloud::rest {

class FirestoreClient : public QObject {
  Q_OBJECT

 public:
  // The signed-in user's ID token, a fresh one when forceRefresh is set; an empty text while nobody is
  // signed in (the request then goes without credentials). A CallFailure it throws ends the call with it.
  using IdToken = std::function<QCoro::Task<QString>(bool forceRefresh)>;

  // root: the service's address ("https://firestore.googleapis.com"); the database is the project's
  // "(default)" one.
  FirestoreClient(QUrl root, QString projectId, QNetworkAccessManager& network, IdToken idToken,
                  QObject* parent = nullptr);

  // How long one request may take, its answer included (kCallTimeout unless set).
  void setCallTimeout(std::chrono::milliseconds timeout) { _callTimeout = timeout; }

  // Replies arrive on the caller's thread, never inside the call; none once the client is destroyed.
  void call(const QString& method, const Value& args, CallReply reply);

  // Deletes every document of the named collections under `documentPath`, a batch of names at a time, and
  // then the document itself. Each collection is read by a query of its own, the shape the per-user security
  // rules let a user run. Throws CallFailure when the service refuses or does not answer: what was deleted by
  // then stays deleted.
  QCoro::Task<> deleteWithCollections(QString documentPath, QStringList collections);

 private:
  QCoro::Task<> run(QString method, Value args, CallReply reply);
  QCoro::Task<Value> dispatch(const QString& method, const ValueMap& args);
  QCoro::Task<Value> get(const ValueMap& args);
  QCoro::Task<Value> query(const ValueMap& args);
  QCoro::Task<> commit(const ValueList& writes);
  // POSTs the body to the database's documents resource followed by `resource` (":commit",
  // "/users/u1:runQuery") and gives the parsed answer; throws CallFailure for every failure.
  QCoro::Task<Value> post(QString resource, Value body);

  QString documentName(const QString& path) const;
  Value snapshot(const Value& document) const;
  Value write(const Value& write) const;

  QUrl _root;
  QString _database;       // "projects/{id}/databases/(default)"
  QString _documentsRoot;  // _database + "/documents/"
  QNetworkAccessManager& _network;
  IdToken _idToken;
  std::chrono::milliseconds _callTimeout = kCallTimeout;
};

}  // namespace corvane::cloud::rest
