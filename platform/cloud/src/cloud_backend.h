// What the cloud plug-ins need from a backend: the document calls, the authentication calls and the
// signed-in user's changes. The embedded backend (SQLite) is one; a backend over a cloud project's REST
// APIs slots in beside it.
#pragma once

#include "call.h"

#include <QObject>

namespace corvane::cloud {

class CloudBackend : public QObject {
  Q_OBJECT

 public:
  // Replies never arrive inside the call. A document call's arguments come as the channel brought them
  // (encodeCbor's bytes of one value), decoded where the backend works on them, and its reply may come on
  // any thread; an authentication call's reply comes on the thread that made the call.
  virtual void callDocuments(const QString& method, QByteArray args, CallReply reply) = 0;
  virtual void callAuth(const QString& method, const Value& args, CallReply reply) = 0;

 signals:
  // The signed-in user (a user map, or null when signed out) after it changed; before the reply of the
  // call that changed it.
  void userChanged(const corvane::Value& user);
  // The service ended the signed-in session (the account was disabled or deleted, or its sign-in revoked):
  // why, before userChanged reports the sign-out.
  void signedOut(const corvane::cloud::CallError& reason);
  // The backend cannot serve any more calls (its store was found damaged); every later call fails with
  // this error.
  void failed(const corvane::cloud::CallError& error);
};

}  // namespace corvane::cloud
