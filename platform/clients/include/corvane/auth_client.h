// The authentication client of the default cloud application: e-mail and password accounts, the
// password-reset mail, Google credentials, linking, sign-out, deletion and the sign-in state.
//
//   co_await AuthClient::instance().signInWithEmailAndPassword(email, password);
//   AuthClient::instance().authStateChanges(this, [](const std::optional<User>& user) { ... });
#pragma once

#include <corvane/platform_exception.h>
#include <corvane/value.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace corvane {

struct User {
  QString uid;
  std::optional<QString> email;
  std::optional<QString> displayName;

  Value toValue() const;
  static User fromValue(const Value& value);  // throws TypeError
  friend bool operator==(const User&, const User&) = default;
};

// A credential of another sign-in method (only Google here).
struct AuthCredential {
  QString providerId;  // "google.com"
  QString idToken;
  QString accessToken;

  Value toValue() const;
  static AuthCredential fromValue(const Value& value);  // throws TypeError
  friend bool operator==(const AuthCredential&, const AuthCredential&) = default;
};

struct GoogleAuthProvider {
  static constexpr const char* kProviderId = "google.com";
  static AuthCredential credential(QString idToken, QString accessToken) {
    return {kProviderId, std::move(idToken), std::move(accessToken)};
  }
};

// A refused authentication request. Codes the screens switch on: "invalid-email", "user-disabled",
// "user-not-found", "wrong-password", "email-already-in-use", "operation-not-allowed", "weak-password",
// "account-exists-with-different-credential" (email() set, and credential() the refused one),
// "credential-already-in-use", "requires-recent-login"; also "invalid-credential", "no-current-user",
// "provider-already-linked", "no-app", "internal-error".
class AuthException : public PlatformException {
 public:
  AuthException(QString code, QString message, std::optional<QString> email = {},
                std::optional<AuthCredential> credential = {})
      : PlatformException(std::move(code), std::move(message)),
        _email(std::move(email)),
        _credential(std::move(credential)) {}
  const std::optional<QString>& email() const { return _email; }
  const std::optional<AuthCredential>& credential() const { return _credential; }
  // For "too-many-requests": how long the store refuses sign-ins to the account, when it says.
  const std::optional<int64_t>& retryAfterSeconds() const { return _retryAfterSeconds; }
  void setRetryAfterSeconds(int64_t seconds) { _retryAfterSeconds = seconds; }

 private:
  std::optional<QString> _email;
  std::optional<AuthCredential> _credential;
  std::optional<int64_t> _retryAfterSeconds;
};

class AuthClient : public QObject {
  Q_OBJECT

 public:
  static AuthClient& instance();

  // The services take passwords of at most 4,096 characters; a longer one is refused with
  // "invalid-password" before it is sent.
  static constexpr qsizetype kMaxPasswordLength = 4096;
  static bool isPasswordTooLong(const QString& password);

  // The signed-in user as last reported; none while signed out or before CloudApp::initializeApp.
  const std::optional<User>& currentUser() const { return _currentUser; }
  // Why the app was signed out without the user asking: the service ended the session (the account was
  // disabled or deleted, or its sign-in revoked), or the store found its file damaged (damagedFile() names
  // it). Set before authStateChanged reports the sign-out; none again after a sign-in or a sign-out.
  const std::optional<AuthException>& signOutReason() const { return _signOutReason; }

  // Each operation that signs a user in gives that user; currentUser() is already updated when it
  // returns. Failures arrive as AuthException.
  QCoro::Task<User> signInWithEmailAndPassword(const QString& email, const QString& password);
  QCoro::Task<User> createUserWithEmailAndPassword(const QString& email, const QString& password);
  QCoro::Task<> sendPasswordResetEmail(const QString& email);
  QCoro::Task<User> signInWithCredential(const AuthCredential& credential);
  // Links the credential to the signed-in user.
  QCoro::Task<User> linkWithCredential(const AuthCredential& credential);
  QCoro::Task<> signOut();
  // Deletes the signed-in user's account (not the user's documents) and signs out.
  QCoro::Task<> deleteUser();

  // Calls the callback with the current state (on the next turn of the event loop) and then after every
  // sign-in and sign-out, until the context object is destroyed or the connection is disconnected.
  QMetaObject::Connection authStateChanges(QObject* context, std::function<void(const std::optional<User>&)> callback);

  // Starts following the plug-in's sign-in state; called by CloudApp::initializeApp.
  QCoro::Task<> attach();

 signals:
  // Emitted when the signed-in user changes (sign-in, sign-out, another account).
  void authStateChanged(const std::optional<corvane::User>& user);

 private:
  AuthClient();
  ~AuthClient() override;
  void setCurrentUser(std::optional<User> user);
  QCoro::Task<User> signInCall(const char* method, Value args);
  QCoro::Task<User> passwordCall(const char* method, QString email, QString password);

  std::optional<User> _currentUser;
  std::optional<AuthException> _signOutReason;
  struct Channels;
  std::unique_ptr<Channels> _channels;
};

}  // namespace corvane
