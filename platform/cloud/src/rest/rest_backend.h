// The backend of a configured cloud project, over its REST services: accounts through Identity Toolkit
// and the secure token service (IdentityClient), the session kept across restarts in the secret service
// (SessionStore); documents through Cloud Firestore (FirestoreClient). It answers the channels' calls with
// the embedded backend's values and codes. The account is checked (its token refreshed) at each start and
// after every document call the service refuses, so that a disabled or deleted account signs out then,
// with signedOut saying why, rather than at the token's expiry.
#pragma once

#include "../cloud_backend.h"
#include "firestore_client.h"
#include "identity_client.h"
#include "session_store.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <qcorotask.h>

#include <functional>
#include <optional>

namespace corvane::cloud::rest {

class RestBackend : public CloudBackend {
  Q_OBJECT

 public:
  struct Settings {
    QString projectId;
    QString apiKey;
    QUrl identityToolkitRoot;  // each ending in "/"
    QUrl secureTokenRoot;
    QUrl firestoreRoot;
  };

  // An ID token this close to its expiry is refreshed before it is used.
  static constexpr int64_t kExpiryMarginMicros = 300'000'000;

  explicit RestBackend(Settings settings, QObject* parent = nullptr);

  void callDocuments(const QString& method, QByteArray args, CallReply reply) override;
  void callAuth(const QString& method, const Value& args, CallReply reply) override;

  // The signed-in user's ID token for the cloud project's services, refreshed first when it is near its
  // expiry or forceRefresh is set (as after a service refused it). Empty when signed out, and when no
  // fresh token can be had: then no answer came from the token service (the caller's own request fails
  // alike), or the session was revoked and the user is signed out.
  QCoro::Task<QString> idToken(bool forceRefresh);

  const Settings& settings() const { return _settings; }
  // Whether a refresh of the ID token (the account's check among them) waits for the token service.
  bool refreshing() const { return _refreshing; }

 signals:
  void sessionLoaded();
  void refreshFinished();

 private:
  struct Session {
    StoredSession stored;
    IdTokens tokens;  // empty until the first refresh after a restart
  };

  QCoro::Task<> load();
  QCoro::Task<> answer(QString method, Value args, CallReply reply);
  QCoro::Task<Value> authCall(const QString& method, const ValueMap& args);
  QCoro::Task<Value> startSession(Account account);
  QCoro::Task<> endSession();
  QCoro::Task<Value> linkWithCredential(Value credential);
  // Runs a call that needs the ID token; a token refused as stale is refreshed once and the call retried.
  QCoro::Task<Value> withIdToken(std::function<QCoro::Task<Value>(QString)> call);
  // The ID token for a call of this backend's own; throws CallFailure when there is none.
  QCoro::Task<QString> requireIdToken(bool forceRefresh);
  // The token a document call carries: empty when signed out (the service then answers as it does to
  // anyone); a failed refresh or a revoked session fails the call with its reason.
  QCoro::Task<QString> documentsIdToken(bool forceRefresh);
  QCoro::Task<> refresh();
  // A refresh of the signed-in user's token, which ends a session the service has revoked.
  QCoro::Task<> checkAccount();
  Value currentUser() const;
  // userChanged when the user differs from the one last announced.
  void announce();

  Settings _settings;
  QNetworkAccessManager _network;
  IdentityClient _identity;
  FirestoreClient _documents;
  SessionStore _store;
  std::optional<Session> _session;
  QString _announcedUid;
  bool _loaded = false;
  bool _checkedAtStart = false;
  bool _refreshing = false;
  std::optional<CallFailure> _lastRefreshFailure;
  // Why the service ended the last session, told to the calls that follow until the next sign-in or out.
  std::optional<CallFailure> _signedOutBy;
  uint64_t _generation = 0;  // counts sign-ins and sign-outs, so a late refresh never revives an old session
};

}  // namespace corvane::cloud::rest
