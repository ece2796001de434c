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
    : settings_(std::move(settings)),
      identity_(settings_.identityToolkitRoot, settings_.secureTokenRoot, settings_.apiKey, network_),
      documents_(settings_.firestoreRoot, settings_.projectId, network_,
                 [this](bool forceRefresh) { return documentsIdToken(forceRefresh); }),
      store_(settings_.projectId) {
  setParent(parent);
  load();
}

QCoro::Task<> RestBackend::load() {
  QPointer<RestBackend> self(this);
  const std::optional<StoredSession> stored = co_await store_.read();
  if (!self) co_return;
  if (stored) session_ = Session{*stored, {}};
  announcedUid_ = stored ? stored->uid : QString();
  loaded_ = true;
  emit sessionLoaded();
}

QCoro::Task<> RestBackend::checkAccount() {
  if (!session_ || refreshing_) co_return;
  try {
    co_await refresh();
  } catch (const CallFailure&) {
    // A revoked session is ended by refresh, which says why; without an answer the session stays.
  }
}

Value RestBackend::currentUser() const { return session_ ? userValue(session_->stored) : Value(); }

void RestBackend::announce() {
  const QString uid = session_ ? session_->stored.uid : QString();
  if (uid == announcedUid_) return;
  announcedUid_ = uid;
  emit userChanged(currentUser());
}

void RestBackend::callDocuments(const QString& method, QByteArray args, CallReply reply) {
  Value decoded;
  try {
    decoded = decodeCbor(args);
  } catch (const TypeError& e) {
    QMetaObject::invokeMethod(
        this, [reply = std::move(reply), error = CallError{"invalid-argument", e.message(), {}}] { reply(error); },
        Qt::QueuedConnection);
    return;
  }
  documents_.call(method, decoded, [this, reply = std::move(reply)](CallOutcome outcome) {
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
  if (!loaded_) co_await qCoro(this, &RestBackend::sessionLoaded);
  // The restored session is checked once the app first asks: it listens to the sign-in state by then, so
  // an ended session reaches it with its reason.
  if (!std::exchange(checkedAtStart_, true)) checkAccount();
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
    co_return co_await startSession(co_await identity_.signInWithPassword(text(args, "email"), text(args, "password")));
  if (method == "createUserWithEmailAndPassword")
    co_return co_await startSession(co_await identity_.signUp(text(args, "email"), text(args, "password")));
  if (method == "sendPasswordResetEmail") {
    co_await identity_.sendPasswordResetEmail(text(args, "email"));
    co_return Value();
  }
  if (method == "signInWithCredential")
    co_return co_await startSession(co_await identity_.signInWithIdp(args.value("credential")));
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
    const QString userDocument = "users/" + session_->stored.uid;
    co_await documents_.deleteTree(userDocument);
    co_await withIdToken([this](QString token) -> QCoro::Task<Value> {
      co_await identity_.deleteAccount(token);
      co_return Value();
    });
    co_await endSession();
    co_return Value();
  }
  throw CallFailure("unimplemented", "The authentication service has no method \"" + method + "\".");
}

QCoro::Task<Value> RestBackend::startSession(Account account) {
  ++generation_;
  signedOutBy_.reset();
  session_ = Session{{account.uid, account.email, account.displayName, account.tokens.refreshToken}, account.tokens};
  const StoredSession stored = session_->stored;
  co_await store_.write(stored);
  co_return userValue(stored);
}

QCoro::Task<> RestBackend::endSession() {
  ++generation_;
  signedOutBy_.reset();
  session_.reset();
  co_await store_.clear();
}

QCoro::Task<Value> RestBackend::linkWithCredential(Value credential) {
  return withIdToken([this, credential](QString token) -> QCoro::Task<Value> {
    const uint64_t generation = generation_;
    const Account linked = co_await identity_.signInWithIdp(credential, token);
    if (generation != generation_ || !session_) throw notSignedIn();
    // The link answers with the provider's view of the user; the account's own comes from a look-up.
    const IdTokens tokens = linked.tokens.idToken.isEmpty() ? session_->tokens : linked.tokens;
    const Account account = co_await identity_.lookup(tokens.idToken);
    if (generation != generation_ || !session_) throw notSignedIn();
    session_->tokens = tokens;
    session_->stored = {account.uid, account.email, account.displayName,
                        tokens.refreshToken.isEmpty() ? session_->stored.refreshToken : tokens.refreshToken};
    const StoredSession stored = session_->stored;
    co_await store_.write(stored);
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
  if (!loaded_) co_await qCoro(this, &RestBackend::sessionLoaded);
  if (self && !session_ && signedOutBy_) throw *signedOutBy_;
  if (!self || !session_) co_return QString();
  co_return co_await requireIdToken(forceRefresh);
}

QCoro::Task<QString> RestBackend::requireIdToken(bool forceRefresh) {
  if (!session_) throw signedOutBy_.value_or(notSignedIn());
  const bool nearExpiry = Clock::now().microsSinceEpoch() >= session_->tokens.expiresAtMicros - kExpiryMarginMicros;
  if (forceRefresh || session_->tokens.idToken.isEmpty() || nearExpiry) co_await refresh();
  if (!session_) throw signedOutBy_.value_or(notSignedIn());
  // A copy: QCoro moves from an lvalue that is co_returned.
  co_return QString(session_->tokens.idToken);
}

QCoro::Task<> RestBackend::refresh() {
  if (refreshing_) {
    // One refresh at a time; the others wait for its outcome.
    co_await qCoro(this, &RestBackend::refreshFinished);
    if (lastRefreshFailure_) throw *lastRefreshFailure_;
    co_return;
  }
  refreshing_ = true;
  lastRefreshFailure_.reset();
  const uint64_t generation = generation_;
  std::optional<IdTokens> tokens;
  try {
    tokens = co_await identity_.refresh(session_->stored.refreshToken);
  } catch (const CallFailure& failure) {
    lastRefreshFailure_ = failure;
  }
  std::optional<StoredSession> toStore;
  bool revoked = false;
  if (generation != generation_ || !session_) {
    lastRefreshFailure_ = notSignedIn();
  } else if (tokens) {
    session_->tokens = *tokens;
    if (tokens->refreshToken != session_->stored.refreshToken) {
      session_->stored.refreshToken = tokens->refreshToken;
      toStore = session_->stored;
    }
  } else if (const auto reason = revokedBecause(*lastRefreshFailure_)) {
    const QString message = "You have been signed out: " + *reason + " Please sign in again.";
    qCWarning(lcRest).noquote() << message;
    lastRefreshFailure_ = CallFailure(lastRefreshFailure_->error().code, message);
    signedOutBy_ = lastRefreshFailure_;
    ++generation_;
    session_.reset();
    revoked = true;
    QMetaObject::invokeMethod(
        this,
        [this, reason = signedOutBy_->error()] {
          emit signedOut(reason);
          announce();
        },
        Qt::QueuedConnection);
  }
  refreshing_ = false;
  const std::optional<CallFailure> failure = lastRefreshFailure_;
  emit refreshFinished();
  if (toStore) co_await store_.write(*toStore);
  if (revoked) co_await store_.clear();
  if (failure) throw *failure;
}

}  // namespace corvane::cloud::rest
