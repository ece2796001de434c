/*
 * Holds the sign-in screen's form state and runs its requests as coroutines, which the QML
 * invokables start detached. Property changes go through setters that emit only when assignChanged
 * reports a new value, and _setPending compares link mode and link address before and after a
 * change. A submission validates the fields, then signs in or signs up, or in link mode signs in
 * and links the pending Google credential. Each request ends in _finish, which sets the error box,
 * leaves link mode when asked and ends loading. After each wait, a QPointer tells whether the
 * screen still exists before it is touched.
 */
#include "auth_screen.h"

#include "app_localizations.h"
#include "assign_changed.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "failure_message.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

using corvane::AuthClient;
using corvane::AuthCredential;
using corvane::AuthException;

namespace {

// The screen's levelled log: error texts only, never a password or a token.
Q_LOGGING_CATEGORY(_logger, "vorbel.auth.auth_screen")

AuthClient& auth() { return AuthClient::instance(); }

}  // namespace

// When the client holds a reason for a sign-out the user did not ask for, the screen opens with
// that reason's message already in the error box. It is assigned directly because nothing is bound
// yet.
AuthScreenState::AuthScreenState(QObject* parent) : QObject(parent) {
  if (const std::optional<AuthException>& reason = auth().signOutReason()) _errorMessage = messageForSignOut(*reason);
}

void AuthScreenState::setEmail(const QString& email) {
  if (assignChanged(_email, email)) emit emailChanged();
}

void AuthScreenState::setPassword(const QString& password) {
  if (assignChanged(_password, password)) emit passwordChanged();
}

// Falls back to the literal "your email" while no pending address is known, so the link
// instruction always has something to insert.
QString AuthScreenState::linkEmail() const { return _pendingEmail.value_or(QStringLiteral("your email")); }

QString AuthScreenState::validateEmail(const QString& text) {
  if (text.isEmpty()) return qtTrId("enterEmailAddress");
  // A loose check: any text holding both an '@' and a '.' passes, in any order. For example
  // "a.b@c" is accepted and "ana@example" is refused.
  if (!text.contains(u'@') || !text.contains(u'.')) return qtTrId("invalidEmail");
  return {};
}

QString AuthScreenState::validatePassword(const QString& text, bool isLogin) {
  if (text.isEmpty()) return qtTrId("enterPassword");
  // Only sign-up enforces the length. With "12345", sign-up returns passwordTooShort, while
  // sign-in accepts any non-empty text.
  if (!isLogin && text.size() < 6) return qtTrId("passwordTooShort");
  return {};
}

namespace {

// How long to wait, as the messages insert it: seconds under a minute, else whole minutes, rounded up.
QString waitText(int64_t seconds) {
  // Under a minute, values below 1 are shown as 1, so 0 gives "1 s" and 45 gives "45 s". Otherwise
  // minutes are rounded up: 60 gives (119)/60 = "1 min" and 61 gives (120)/60 = "2 min".
  if (seconds < 60) return QStringLiteral("%1 s").arg(std::max<int64_t>(seconds, 1));
  return QStringLiteral("%1 min").arg((seconds + 59) / 60);
}

}  // namespace

QString AuthScreenState::messageFor(const AuthException& error, const QString& password, bool linkMode) {
  struct Refusal {
    const char* code;
    const char* message;
    bool inLinkMode;  // link mode's sign-in names fewer refusals, and asks to try again for the others
  };
  // Codes are matched in table order and the first match wins. Rows whose inLinkMode is false keep
  // their own message only outside link mode.
  static const Refusal table[] = {
      {"invalid-email", "invalidEmail", false},      {"user-disabled", "accountDisabled", false},
      {"user-not-found", "noAccountForEmail", true}, {"wrong-password", "incorrectPassword", true},
      {"email-already-in-use", "emailInUse", false}, {"operation-not-allowed", "operationNotAllowed", false},
      {"weak-password", "passwordTooShort", false},  {"invalid-credential", "incorrectEmailOrPassword", true},
  };
  const QString& code = error.code();
  for (const Refusal& refusal : table)
    if (code == QLatin1String(refusal.code))
      return qtTrId(!linkMode || refusal.inLinkMode ? refusal.message : "errorTryAgain");
  // With a retry delay of 90 s, waitText gives "2 min" inside tooManyAttemptsWait. Without a
  // delay, the generic tooManyAttempts text is used.
  if (code == QLatin1String("too-many-requests"))
    return error.retryAfterSeconds() ? qtTrId("tooManyAttemptsWait").arg(waitText(*error.retryAfterSeconds()))
                                     : qtTrId("tooManyAttempts");
  // invalid-password is only named as too long when the password sent really exceeds the client's
  // limit. Otherwise it falls through to the generic message below.
  if (code == QLatin1String("invalid-password") && AuthClient::isPasswordTooLong(password))
    return qtTrId("passwordTooLong");
  // A damaged store, a service out of reach; any other refusal asks to try again.
  return failureMessage(error);
}

QString AuthScreenState::messageForSignOut(const AuthException& reason) {
  // A damaged store file names that file in its message. This check takes precedence over the
  // code.
  if (!reason.damagedFile().isEmpty()) return AppLocalizations::databaseDamaged(reason.damagedFile());
  return signedOutMessage(reason.code());
}

QString AuthScreenState::linkTitle(const QString& instruction, const QString& email) {
  // Cut after the placeholder rather than at the first full stop: the address has dots of its own.
  const qsizetype placeholder = instruction.indexOf(QLatin1String("%1"));
  // Without a %1 placeholder, the instruction is returned whole and unfilled.
  if (placeholder < 0) return instruction;
  return instruction.left(placeholder + 2).arg(email);
}

void AuthScreenState::handleFormSubmit() {
  startDetached(this, _handleFormSubmit(), _logger, "[AuthScreen] form submission");
}
void AuthScreenState::signInWithGoogle() {
  startDetached(this, _signInWithGoogle(), _logger, "[AuthScreen] Google sign-in");
}
void AuthScreenState::forgotPassword() {
  startDetached(this, _resetPassword(), _logger, "[AuthScreen] password reset");
}

void AuthScreenState::switchMode() {
  // The order leaves a clean form in the other mode: the error box is emptied, any pending
  // credential is dropped (leaving link mode), validation messages are cleared, and then both
  // fields are emptied.
  _setLogin(!_isLogin);
  _setErrorMessage({});
  _dropPendingCredential();
  _resetForm();
  setEmail({});
  setPassword({});
}

bool AuthScreenState::_validateForm() {
  // Validates the untrimmed text, while _submit and _signInAndLink send trimmed text. Both
  // messages are set together, so the form shows every failing field at once.
  _setErrors(validateEmail(_email), validatePassword(_password, _isLogin));
  return _emailError.isEmpty() && _passwordError.isEmpty();
}

void AuthScreenState::_resetForm() { _setErrors({}, {}); }

void AuthScreenState::_dropPendingCredential() { _setPending(std::nullopt, std::nullopt); }

void AuthScreenState::_setPending(std::optional<AuthCredential> credential, std::optional<QString> email) {
  // Takes snapshots before the change so that each signal fires only on a real difference. For
  // example, dropping the credential when none is pending emits nothing.
  const bool wasLinkMode = isLinkMode();
  const QString wasLinkEmail = linkEmail();
  _pendingGoogleCredential = std::move(credential);
  _pendingEmail = std::move(email);
  if (isLinkMode() != wasLinkMode) emit isLinkModeChanged();
  if (linkEmail() != wasLinkEmail) emit linkEmailChanged();
}

void AuthScreenState::_setErrors(const QString& email, const QString& password) {
  if (assignChanged(_emailError, email)) emit emailErrorChanged();
  if (assignChanged(_passwordError, password)) emit passwordErrorChanged();
}

void AuthScreenState::_setLogin(bool login) {
  if (assignChanged(_isLogin, login)) emit isLoginChanged();
}

void AuthScreenState::_setLoading(bool loading) {
  if (assignChanged(_isLoading, loading)) emit isLoadingChanged();
}

void AuthScreenState::_setErrorMessage(const QString& message) {
  if (assignChanged(_errorMessage, message)) emit errorMessageChanged();
}

void AuthScreenState::_finish(const QString& errorMessage, bool leaveLinkMode) {
  // The error box is set before loading ends, so the box never shows the previous text once the
  // spinner is gone.
  _setErrorMessage(errorMessage);
  if (leaveLinkMode) _dropPendingCredential();
  _setLoading(false);
}

QCoro::Task<> AuthScreenState::_handleFormSubmit() {
  // The done key reaches here while a request runs: a second request would only queue behind the first.
  if (_isLoading || !_validateForm()) co_return;
  if (_pendingGoogleCredential)
    co_await _signInAndLink();
  else
    co_await _submit();
}

QCoro::Task<> AuthScreenState::_submit() {
  // Validates again because tests await _submit directly, bypassing _handleFormSubmit.
  if (!_validateForm()) co_return;
  _setLoading(true);
  _setErrorMessage({});

  // Taken before the first wait. After it, members are only touched through _finish when self is
  // still set.
  QPointer<AuthScreenState> self(this);
  const QString email = _email.trimmed();
  const QString password = _password.trimmed();
  QString message;
  try {
    // _isLogin is read before the wait, so a mode switch during the request does not change which
    // call was made.
    if (_isLogin)
      co_await auth().signInWithEmailAndPassword(email, password);
    else
      co_await auth().createUserWithEmailAndPassword(email, password);
  } catch (const AuthException& e) {
    qCWarning(_logger).noquote() << "Sign-in refused:" << e.code() << "-" << e.message();
    message = messageFor(e, password);
  } catch (const std::exception& e) {
    qCCritical(_logger).noquote() << e.what();
    message = qtTrId("unexpectedError");
  }
  // An empty message means success. It clears the error box and ends loading, and link mode is
  // left as it is.
  if (self) _finish(message, false);
}

QCoro::Task<> AuthScreenState::_signInAndLink() {
  if (!_pendingGoogleCredential) co_return;
  // The credential is copied before any wait, so a switchMode or other reset during the sign-in
  // cannot take it away from the link step.
  const AuthCredential credential = *_pendingGoogleCredential;
  _setLoading(true);
  _setErrorMessage({});

  QPointer<AuthScreenState> self(this);
  const QString password = _password.trimmed();
  QString message;
  try {
    co_await auth().signInWithEmailAndPassword(_email.trimmed(), password);
  } catch (const AuthException& e) {
    qCWarning(_logger).noquote() << "Sign in and Link refused:" << e.code() << "-" << e.message();
    message = messageFor(e, password, /*linkMode=*/true);
  } catch (const std::exception& e) {
    qCCritical(_logger).noquote() << "Sign in and Link Error:" << e.what();
    message = qtTrId("unexpectedError");
  }
  if (!message.isEmpty()) {
    // A refused sign-in leaves link mode as well as showing the refusal, so the next submission is
    // a plain sign-in.
    if (self) _finish(message, true);
    co_return;
  }
  // Signed in: the router may close the screen now, and the link still goes through.
  co_await _linkGoogleAccount(self, credential);
}

QCoro::Task<> AuthScreenState::_signInWithGoogle() { co_await _signInWithGoogleForWindows(); }

// Static and given its own QPointer because it may outlive the screen. Every touch of the screen
// goes through self.
QCoro::Task<> AuthScreenState::_linkGoogleAccount(QPointer<AuthScreenState> self, AuthCredential credential) {
  QString message;
  try {
    co_await auth().linkWithCredential(credential);
    if (self) DialogService::instance().showMessage(qtTrId("googleAccountLinked"));
  } catch (const AuthException& e) {
    qCCritical(_logger).noquote() << "Link Error:" << e.code() << "-" << e.message();
    // An address already linked elsewhere gets the Google sign-in error. Any other code is passed
    // into the link-error text.
    message = e.code() == QLatin1String("credential-already-in-use") ? qtTrId("errorDuringGoogleSignIn")
                                                                     : AppLocalizations::link_account_error(e.code());
  } catch (const std::exception& e) {
    qCCritical(_logger).noquote() << "Link Error:" << e.what();
    message = qtTrId("unexpectedError");
  }
  // On success the message is empty, so this clears the error box, leaves link mode and ends
  // loading.
  if (self) self->_finish(message, true);
}

QCoro::Task<> AuthScreenState::_resetPassword() {
  const QString email = _email.trimmed();
  // Without an address, no request is sent and the user is told to enter one. Loading is never set
  // by this operation.
  if (email.isEmpty()) {
    DialogService::instance().showMessage(qtTrId("enterEmailAddress"));
    co_return;
  }
  QPointer<AuthScreenState> self(this);
  QString message = qtTrId("passwordResetSent");
  try {
    co_await auth().sendPasswordResetEmail(email);
  } catch (const std::exception&) {
    // Every failure, whatever its kind, gets the same try-again text.
    message = qtTrId("errorTryAgain");
  }
  if (self) DialogService::instance().showMessage(message);
}

void AuthScreenState::_enterLinkMode(AuthCredential credential, std::optional<QString> email) {
  _setPending(std::move(credential), std::move(email));
  // The error box carries the link instruction, filled with linkEmail (the pending address or the
  // fallback).
  _setErrorMessage(AppLocalizations::link_account_instruction(linkEmail()));
  _setLogin(true);
  // Switches to sign-in mode and fills the address only when one was reported. The password is
  // always emptied so an earlier one is not reused.
  if (_pendingEmail) setEmail(*_pendingEmail);
  setPassword({});
}
