/*
 * Mirrors the auth plug-in's signed-in user in a single process-wide client. Every call goes
 * through callAuth, which turns error replies into AuthException with any email, credential and
 * retry delay the reply carries. attach must run before the client is used, as
 * CloudApp::initializeApp does: it subscribes to the auth-state event channel and reads the
 * current user. setCurrentUser is the one place that updates _currentUser, and the sign-in,
 * sign-out and event paths all pass through it. It emits authStateChanged only when the user
 * appears, disappears or changes uid.
 */
#include <corvane/auth_client.h>
#include <corvane/plugin_channels.h>

#include "plugin_call.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAuthClient, "corvane.auth")

namespace corvane {

namespace {

// A null value means the field is absent; any other value is taken through toString.
std::optional<QString> optionalText(const Value& value) {
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

// The reverse of optionalText: nothing becomes a null Value, so the plug-in sees null rather than
// an empty text.
Value optionalValue(const std::optional<QString>& text) { return text ? Value(*text) : Value(); }

// Each detail is used only when it has the expected kind. A non-text email or a non-map credential
// is left out, and a retry delay is set only when it is an integer; for example, details holding
// an email and retryAfterSeconds 30 give an exception with both.
AuthException toAuthException(const ChannelError& error) {
  const Value& details = error.details();
  std::optional<QString> email =
      details["email"].isString() ? std::optional(details["email"].toString()) : std::nullopt;
  std::optional<AuthCredential> credential;
  if (details["credential"].isMap()) credential = AuthCredential::fromValue(details["credential"]);
  AuthException exception(error.code(), error.message(), std::move(email), std::move(credential));
  if (details["retryAfterSeconds"].isInt()) exception.setRetryAfterSeconds(details["retryAfterSeconds"].toInt());
  return exception;
}

// All auth calls go through here, so every error reply becomes an AuthException, and a damaged
// file named by the reply is reported by callPlugin.
QCoro::Task<Value> callAuth(const char* method, Value args = {}) {
  return callPlugin(channel_names::kAuth, method, std::move(args), toAuthException);
}

// Texts cross the channel as UTF-8, which has no form for a lone surrogate: such a text is refused here
// rather than written with a replacement character, which would make two different passwords one.
void checkWellFormed(const QString& email, const QString& password) {
  if (!QStringView(email).isValidUtf16()) throw AuthException("invalid-email", "The email address is badly formatted.");
  if (!QStringView(password).isValidUtf16())
    throw AuthException("invalid-password", "The password holds a lone surrogate, which is no character.");
  // Refused here so that a pasted text of megabytes never crosses the channel or the network.
  if (AuthClient::isPasswordTooLong(password))
    throw AuthException("invalid-password",
                        QStringLiteral("Passwords have at most %1 characters.").arg(AuthClient::kMaxPasswordLength));
}

// A null reply means nobody is signed in.
std::optional<User> userFrom(const Value& value) {
  if (value.isNull()) return std::nullopt;
  return User::fromValue(value);
}

}  // namespace

// A character takes one or two UTF-16 units, so more than twice the limit in units is surely more
// than the limit in characters. Otherwise the characters are counted exactly: two emoji are four
// units but only two characters.
bool AuthClient::isPasswordTooLong(const QString& password) {
  // Characters, not UTF-16 units; the first test spares counting them in a text far too long.
  return password.size() > 2 * kMaxPasswordLength || password.toUcs4().size() > kMaxPasswordLength;
}

// Writes the same keys that fromValue reads; an absent email or display name is sent as null.
Value User::toValue() const {
  return ValueMap{{"uid", uid}, {"email", optionalValue(email)}, {"displayName", optionalValue(displayName)}};
}

User User::fromValue(const Value& value) {
  return {value["uid"].toString(), optionalText(value["email"]), optionalText(value["displayName"])};
}

Value AuthCredential::toValue() const {
  return ValueMap{{"providerId", providerId}, {"idToken", idToken}, {"accessToken", accessToken}};
}

AuthCredential AuthCredential::fromValue(const Value& value) {
  return {value["providerId"].toString(), value["idToken"].toString(), value["accessToken"].toString()};
}

// The state channel and the subscription listening on it.
struct AuthClient::Channels {
  std::unique_ptr<EventChannel> state;
  std::unique_ptr<EventChannel::Subscription> subscription;
};

// Channels is allocated here so that attach only has to replace its members.
AuthClient::AuthClient() : _channels(std::make_unique<Channels>()) {}
AuthClient::~AuthClient() = default;

AuthClient& AuthClient::instance() {
  static AuthClient client;
  return client;
}

// A user clears the sign-out reason, since the reason only explains being signed out. The change
// test compares presence first and then uid. The same uid with a new display name is stored
// without a signal, while going from nothing to a user, or from a user to nothing, emits one.
void AuthClient::setCurrentUser(std::optional<User> user) {
  if (user) _signOutReason.reset();
  const bool changed = (user.has_value() != _currentUser.has_value()) || (user && user->uid != _currentUser->uid);
  _currentUser = std::move(user);
  if (changed) emit authStateChanged(_currentUser);
}

QCoro::Task<> AuthClient::attach() {
  // The old subscription is ended before the channel it came from is replaced, so attach may be
  // called again.
  _channels->subscription.reset();
  _channels->state = std::make_unique<EventChannel>(messenger(), QString::fromLatin1(channel_names::kAuthState));
  // The service ending the session, or a backend that finds its accounts unreadable later on (a damaged
  // file), signs the app out with an error event saying why.
  _channels->subscription = _channels->state->listen(
      {}, [this](const Value& user) { setCurrentUser(userFrom(user)); },
      [this](const ChannelError& error) {
        qCWarning(lcAuthClient).noquote() << "Signed out:" << error.message();
        // The reason is set before the user is cleared, so listeners told of the sign-out can
        // already read it; clearing the user leaves the reason in place.
        _signOutReason = toAuthException(error);
        _signOutReason->setDamagedFile(reportIfDamaged(error));
        setCurrentUser(std::nullopt);
      });
  // A backend that cannot read its accounts leaves the app signed out; each later call reports why.
  std::optional<User> user;
  // Only AuthException is caught. The read goes through callAuth, which converts error replies;
  // any other exception, such as a missing messenger, leaves attach before the user is set.
  try {
    user = userFrom(co_await callAuth("currentUser"));
  } catch (const AuthException& e) {
    qCWarning(lcAuthClient).noquote() << "The signed-in user cannot be read:" << e.what();
  }
  setCurrentUser(std::move(user));
}

// Shared by the password and credential sign-ins. A null reply is turned into an error so that
// callers always get a user, and the user is stored (emitting the signal) before it is returned.
QCoro::Task<User> AuthClient::signInCall(const char* method, Value args) {
  std::optional<User> user = userFrom(co_await callAuth(method, std::move(args)));
  if (!user) throw AuthException("internal-error", "The sign-in gave no user.");
  setCurrentUser(user);
  co_return *user;
}

// The texts are taken by value, so they live in the coroutine's frame rather than referring to the
// caller's objects across the suspension.
QCoro::Task<User> AuthClient::passwordCall(const char* method, QString email, QString password) {
  checkWellFormed(email, password);
  Value args = ValueMap{{"email", std::move(email)}, {"password", std::move(password)}};
  co_return co_await signInCall(method, std::move(args));
}

// This is not a coroutine; it hands the texts to passwordCall, which copies them.
QCoro::Task<User> AuthClient::signInWithEmailAndPassword(const QString& email, const QString& password) {
  return passwordCall("signInWithEmailAndPassword", email, password);
}

QCoro::Task<User> AuthClient::createUserWithEmailAndPassword(const QString& email, const QString& password) {
  return passwordCall("createUserWithEmailAndPassword", email, password);
}

QCoro::Task<> AuthClient::sendPasswordResetEmail(const QString& email) {
  // An empty password passes both tests, so only the email is checked here.
  checkWellFormed(email, {});
  Value args = ValueMap{{"email", email}};
  co_await callAuth("sendPasswordResetEmail", std::move(args));
}

QCoro::Task<User> AuthClient::signInWithCredential(const AuthCredential& credential) {
  // The credential is turned into a Value before the call, so no reference to it is kept while the
  // call runs.
  return signInCall("signInWithCredential", ValueMap{{"credential", credential.toValue()}});
}

QCoro::Task<User> AuthClient::linkWithCredential(const AuthCredential& credential) {
  return signInCall("linkWithCredential", ValueMap{{"credential", credential.toValue()}});
}

QCoro::Task<> AuthClient::signOut() {
  // The state is cleared only after the plug-in confirms; if the call throws, the user and the
  // sign-out reason stay as they were.
  co_await callAuth("signOut");
  _signOutReason.reset();
  setCurrentUser(std::nullopt);
}

QCoro::Task<> AuthClient::deleteUser() {
  // As with signOut, a failed deletion leaves the user in place.
  co_await callAuth("deleteUser");
  _signOutReason.reset();
  setCurrentUser(std::nullopt);
}

QMetaObject::Connection AuthClient::authStateChanges(QObject* context,
                                                     std::function<void(const std::optional<User>&)> callback) {
  // Delivers the current user once, on a later event-loop turn in context's thread, and the
  // connection then delivers every change. The first call is tied to context, so it is dropped if
  // context is destroyed first. Disconnecting the returned connection does not cancel that queued
  // first call.
  QTimer::singleShot(0, context, [this, callback] { callback(_currentUser); });
  return connect(this, &AuthClient::authStateChanged, context, std::move(callback));
}

}  // namespace corvane
