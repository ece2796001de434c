#include "rest_backend.h"

#include <corvane/date_time.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

#include <qcorosignal.h>

#include <utility>

Q_LOGGING_CATEGORY(lcRest, "corvane.cloud.rest")

namespace corvane::cloud::rest {

namespace {

QString text(const ValueMap& args, const char* key) {
  const Value& value = args.value(QLatin1String(key));
  if (!value.isString())
    throw CallFailure("invalid-argument", QStringLiteral("The argument \"%1\" must be a text.").arg(key));
  return value.toString();
}

Value orNull(const QString& s) { return s.isEmpty() ? Value() : Value(s); }

Value userValue(const StoredSession& s) {
  return ValueMap{{"uid", s.uid}, {"email", orNull(s.email)}, {"displayName", orNull(s.displayName)}};
}

// The service refused an ID token that had not expired by our clock: a fresh one may pass.
bool isStaleToken(const CallFailure& f) {
  return f.error().code == QLatin1String("user-token-expired") || f.error().code == QLatin1String("invalid-user-token");
}

// What the token service answers for a session that has ended on its side; nothing but signing in again
// brings it back.
std::optional<QString> revokedBecause(const CallFailure& f) {
  const QString& code = f.error().code;
  if (code == QLatin1String("user-disabled")) return QStringLiteral("the account has been disabled.");
  if (code == QLatin1String("user-not-found")) return QStringLiteral("the account no longer exists.");
  if (isStaleToken(f)) return QStringLiteral("the sign-in has expired or was revoked.");
  return std::nullopt;
}

CallFailure notSignedIn() { return CallFailure("no-current-user", "No user is signed in."); }

// The collections the app keeps under users/{uid}: a user's own token may query each of them, not every
// collection below the document at once.
const QStringList kUserCollections{QStringLiteral("seances"), QStringLiteral("drafts")};

// The service deletes an account only within five minutes of its sign-in (the ID token's "auth_time").
constexpr int64_t kRecentSignInSeconds = 300;

// A token that names its sign-in time and is older than that; a token that names none is left to the service.
bool isTooOldForDeletion(const QString& idToken) {
  const QStringList parts = idToken.split(u'.');
  if (parts.size() != 3) return false;
  const QByteArray payload = QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding);
  const QJsonValue authTime = QJsonDocument::fromJson(payload).object().value(QLatin1String("auth_time"));
  if (!authTime.isDouble()) return false;
  const int64_t nowSeconds = Clock::now().microsSinceEpoch() / 1'000'000;
  return nowSeconds - static_cast<int64_t>(authTime.toDouble()) > kRecentSignInSeconds;
}

CallFailure tooOldForDeletion() {
  return CallFailure("requires-recent-login",
                     "This operation is sensitive and requires recent authentication. Log in again before retrying.");
}

}  // namespace

RestBackend::RestBackend(Settings settings, QObject* parent)
    : _settings(std::move(settings)),
      _identity(_settings.identityToolkitRoot, _settings.secureTokenRoot, _settings.apiKey, _network),
      _documents(_settings.firestoreRoot, _settings.projectId, _network,
                 [this](bool forceRefresh) { return documentsIdToken(forceRefresh); }),
      _store(_settings.projectId) {
  setParent(parent);
  load();
}

QCoro::Task<> RestBackend::load() {
  QPointer<RestBackend> self(this);
  const std::optional<StoredSession> stored = co_await _store.read();
  if (!self) co_return;
  if (stored) _session = Session{*stored, {}};
  _announcedUid = stored ? stored->uid : QString();
  _loaded = true;
  emit sessionLoaded();
}

QCoro::Task<> RestBackend::checkAccount() {
  if (!_session || _refreshing) co_return;
  try {
    co_await refresh();
  } catch (const CallFailure&) {
    // A revoked session is ended by refresh, which says why; without an answer the session stays.
  }
}

Value RestBackend::currentUser() const { return _session ? userValue(_session->stored) : Value(); }

void RestBackend::announce() {
  const QString uid = _session ? _session->stored.uid : QString();
  if (uid == _announcedUid) return;
  _announcedUid = uid;
  emit userChanged(currentUser());
}

void RestBackend::callDocuments(const QString& method, QByteArray args, CallReply reply) {
  if (method == "writeBack") {
    // The documents live in the project, not in the data folder: nothing to write back.
    QMetaObject::invokeMethod(
        this, [reply = std::move(reply)] { reply(Value(false)); }, Qt::QueuedConnection);
    return;
  }
  Value decoded;
  try {
    decoded = decodeCbor(args);
  } catch (const TypeError& e) {
    QMetaObject::invokeMethod(
        this, [reply = std::move(reply), error = CallError{"invalid-argument", e.message(), {}}] { reply(error); },
        Qt::QueuedConnection);
    return;
  }
  _documents.call(method, decoded, [this, reply = std::move(reply)](CallOutcome outcome) {
    // A refusal may mean that the account was disabled or deleted meanwhile: the token service tells.
    const auto* error = std::get_if<CallError>(&outcome);
    if (error && (error->code == QLatin1String("permission-denied") || error->code == QLatin1String("unauthenticated")))
      checkAccount();
    reply(std::move(outcome));
  });
}

void RestBackend::callAuth(const QString& method, const Value& args, CallReply reply) {
  answer(method, args, std::move(reply));
}

QCoro::Task<> RestBackend::answer(QString method, Value args, CallReply reply) {
  QPointer<RestBackend> self(this);
  if (!_loaded) co_await qCoro(this, &RestBackend::sessionLoaded);
  // The restored session is checked once the app first asks: it listens to the sign-in state by then, so
  // an ended session reaches it with its reason.
  if (!std::exchange(_checkedAtStart, true)) checkAccount();
  const ValueMap map = args.isMap() ? args.toMap() : ValueMap{};
  CallOutcome outcome;
  try {
    outcome = co_await authCall(method, map);
  } catch (const CallFailure& failure) {
    outcome = failure.error();
  } catch (const TypeError& e) {
    outcome = CallError{"invalid-argument", e.message(), {}};
  }
  if (!self) co_return;
  // Never inside the call; a change of user before the reply.
  QMetaObject::invokeMethod(
      this,
      [this, reply = std::move(reply), outcome = std::move(outcome)] {
        announce();
        reply(outcome);
      },
      Qt::QueuedConnection);
}

QCoro::Task<Value> RestBackend::authCall(const QString& method, const ValueMap& args) {
  if (method == "currentUser") co_return currentUser();
  if (method == "signInWithEmailAndPassword")
    co_return co_await startSession(co_await _identity.signInWithPassword(text(args, "email"), text(args, "password")));
  if (method == "createUserWithEmailAndPassword")
    co_return co_await startSession(co_await _identity.signUp(text(args, "email"), text(args, "password")));
  if (method == "sendPasswordResetEmail") {
    co_await _identity.sendPasswordResetEmail(text(args, "email"));
    co_return Value();
  }
  if (method == "signInWithCredential")
    co_return co_await startSession(co_await _identity.signInWithIdp(args.value("credential")));
  if (method == "linkWithCredential") co_return co_await linkWithCredential(args.value("credential"));
  if (method == "signOut") {
    co_await endSession();
    co_return Value();
  }
  if (method == "deleteUser") {
    // The user's documents first, while the store still takes the user's token; a refusal of them keeps
    // the account. A sign-in the service would find too old is refused before anything is deleted.
    const QString current = co_await requireIdToken(false);
    if (isTooOldForDeletion(current)) throw tooOldForDeletion();
    const QString userDocument = "users/" + _session->stored.uid;
    co_await _documents.deleteWithCollections(userDocument, kUserCollections);
    co_await withIdToken([this](QString token) -> QCoro::Task<Value> {
      co_await _identity.deleteAccount(token);
      co_return Value();
    });
    co_await endSession();
    co_return Value();
  }
  throw CallFailure("unimplemented", "The authentication service has no method \"" + method + "\".");
}

QCoro::Task<Value> RestBackend::startSession(Account account) {
  ++_generation;
  _signedOutBy.reset();
  _session = Session{{account.uid, account.email, account.displayName, account.tokens.refreshToken}, account.tokens};
  const StoredSession stored = _session->stored;
  co_await _store.write(stored);
  co_return userValue(stored);
}

QCoro::Task<> RestBackend::endSession() {
  ++_generation;
  _signedOutBy.reset();
  _session.reset();
  co_await _store.clear();
}

QCoro::Task<Value> RestBackend::linkWithCredential(Value credential) {
  return withIdToken([this, credential](QString token) -> QCoro::Task<Value> {
    const uint64_t generation = _generation;
    const Account linked = co_await _identity.signInWithIdp(credential, token);
    if (generation != _generation || !_session) throw notSignedIn();
    // The link answers with the provider's view of the user; the account's own comes from a look-up.
    const IdTokens tokens = linked.tokens.idToken.isEmpty() ? _session->tokens : linked.tokens;
    const Account account = co_await _identity.lookup(tokens.idToken);
    if (generation != _generation || !_session) throw notSignedIn();
    _session->tokens = tokens;
    _session->stored = {account.uid, account.email, account.displayName,
                        tokens.refreshToken.isEmpty() ? _session->stored.refreshToken : tokens.refreshToken};
    const StoredSession stored = _session->stored;
    co_await _store.write(stored);
    co_return userValue(stored);
  });
}

QCoro::Task<Value> RestBackend::withIdToken(std::function<QCoro::Task<Value>(QString)> call) {
  const QString token = co_await requireIdToken(false);
  try {
    co_return co_await call(token);
  } catch (const CallFailure& failure) {
    if (!isStaleToken(failure)) throw;
  }
  // Refused before its expiry by our clock (revoked, or the clocks disagree): once more with a fresh one.
  const QString fresh = co_await requireIdToken(true);
  co_return co_await call(fresh);
}

QCoro::Task<QString> RestBackend::idToken(bool forceRefresh) {
  try {
    co_return co_await documentsIdToken(forceRefresh);
  } catch (const CallFailure&) {
  }
  co_return QString();
}

QCoro::Task<QString> RestBackend::documentsIdToken(bool forceRefresh) {
  QPointer<RestBackend> self(this);
  if (!_loaded) co_await qCoro(this, &RestBackend::sessionLoaded);
  if (self && !_session && _signedOutBy) throw *_signedOutBy;
  if (!self || !_session) co_return QString();
  co_return co_await requireIdToken(forceRefresh);
}

QCoro::Task<QString> RestBackend::requireIdToken(bool forceRefresh) {
  if (!_session) throw _signedOutBy.value_or(notSignedIn());
  const bool nearExpiry = Clock::now().microsSinceEpoch() >= _session->tokens.expiresAtMicros - kExpiryMarginMicros;
  if (forceRefresh || _session->tokens.idToken.isEmpty() || nearExpiry) co_await refresh();
  if (!_session) throw _signedOutBy.value_or(notSignedIn());
  // A copy: QCoro moves from an lvalue that is co_returned.
  co_return QString(_session->tokens.idToken);
}

QCoro::Task<> RestBackend::refresh() {
  if (_refreshing) {
    // One refresh at a time; the others wait for its outcome.
    co_await qCoro(this, &RestBackend::refreshFinished);
    if (_lastRefreshFailure) throw *_lastRefreshFailure;
    co_return;
  }
  _refreshing = true;
  _lastRefreshFailure.reset();
  const uint64_t generation = _generation;
  std::optional<IdTokens> tokens;
  try {
    tokens = co_await _identity.refresh(_session->stored.refreshToken);
  } catch (const CallFailure& failure) {
    _lastRefreshFailure = failure;
  }
  std::optional<StoredSession> toStore;
  bool revoked = false;
  if (generation != _generation || !_session) {
    _lastRefreshFailure = notSignedIn();
  } else if (tokens) {
    _session->tokens = *tokens;
    if (tokens->refreshToken != _session->stored.refreshToken) {
      _session->stored.refreshToken = tokens->refreshToken;
      toStore = _session->stored;
    }
  } else if (const auto reason = revokedBecause(*_lastRefreshFailure)) {
    const QString message = "You have been signed out: " + *reason + " Please sign in again.";
    qCWarning(lcRest).noquote() << message;
    _lastRefreshFailure = CallFailure(_lastRefreshFailure->error().code, message);
    _signedOutBy = _lastRefreshFailure;
    ++_generation;
    _session.reset();
    revoked = true;
    QMetaObject::invokeMethod(
        this,
        [this, reason = _signedOutBy->error()] {
          emit signedOut(reason);
          announce();
        },
        Qt::QueuedConnection);
  }
  _refreshing = false;
  const std::optional<CallFailure> failure = _lastRefreshFailure;
  emit refreshFinished();
  if (toStore) co_await _store.write(*toStore);
  if (revoked) co_await _store.clear();
  if (failure) throw *failure;
}

}  // namespace corvane::cloud::rest
