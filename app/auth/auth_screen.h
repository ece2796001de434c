// The sign-in screen's state: the e-mail and password form in sign-in and sign-up mode, the password-reset
// mail, and link mode, in which a password sign-in links a pending Google credential to the account.
//
// The screen never navigates: a signed-in user makes the router leave it. Every step after a wait checks
// that the screen still exists and stops silently otherwise.
#pragma once

#include <corvane/auth_client.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include <qcorotask.h>

class AuthScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The two text fields, as typed.
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  // The fields' validation messages; empty while valid or not validated since the last reset.
  Q_PROPERTY(QString emailError READ emailError NOTIFY emailErrorChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordErrorChanged)
  Q_PROPERTY(bool isLogin READ isLogin NOTIFY isLoginChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
  // The error box's text; empty: no box.
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
  Q_PROPERTY(bool isLinkMode READ isLinkMode NOTIFY isLinkModeChanged)
  // The address shown in link mode: the pending one, or "your email".
  Q_PROPERTY(QString linkEmail READ linkEmail NOTIFY linkEmailChanged)

 public:
  explicit AuthScreenState(QObject* parent = nullptr);

  const QString& email() const { return _email; }
  void setEmail(const QString& email);
  const QString& password() const { return _password; }
  void setPassword(const QString& password);
  const QString& emailError() const { return _emailError; }
  const QString& passwordError() const { return _passwordError; }
  bool isLogin() const { return _isLogin; }
  bool isLoading() const { return _isLoading; }
  const QString& errorMessage() const { return _errorMessage; }
  bool isLinkMode() const { return _pendingGoogleCredential.has_value(); }
  const std::optional<corvane::AuthCredential>& pendingGoogleCredential() const { return _pendingGoogleCredential; }
  const std::optional<QString>& pendingEmail() const { return _pendingEmail; }
  QString linkEmail() const;

  // The fields' rules, on the text as typed: the message to show, or an empty text when it passes.
  static QString validateEmail(const QString& text);
  static QString validatePassword(const QString& text, bool isLogin);
  // The message of a refused e-mail and password request, sent with `password` (which tells a password
  // over the services' length from another refused one), in sign-in and sign-up or in link mode.
  static QString messageFor(const corvane::AuthException& error, const QString& password = {}, bool linkMode = false);
  // What the error box says on arrival after the app was signed out without the user asking.
  static QString messageForSignOut(const corvane::AuthException& reason);
  // The title of link mode: the link instruction (its catalogue text, with %1 for the address) up to and
  // including the address.
  Q_INVOKABLE static QString linkTitle(const QString& instruction, const QString& email);

  // The buttons and the done key; each starts its operation.
  Q_INVOKABLE void handleFormSubmit();
  Q_INVOKABLE void signInWithGoogle();
  Q_INVOKABLE void switchMode();
  Q_INVOKABLE void forgotPassword();

  // The operations the invokables start, awaited as they are by tests.
  QCoro::Task<> _handleFormSubmit();
  QCoro::Task<> _submit();
  QCoro::Task<> _signInAndLink();
  QCoro::Task<> _signInWithGoogle();
  // The Google sign-in through the browser and a loopback redirect (google_sign_in.cpp).
  QCoro::Task<> _signInWithGoogleForWindows();
  // Links the credential to the signed-in user; runs to its end even when the screen goes away, and
  // reports to the screen only while it exists.
  static QCoro::Task<> _linkGoogleAccount(QPointer<AuthScreenState> self, corvane::AuthCredential credential);
  QCoro::Task<> _resetPassword();
  // Link mode after a Google sign-in met an existing account with this address (none when unreported).
  void _enterLinkMode(corvane::AuthCredential credential, std::optional<QString> email);

 signals:
  void emailChanged();
  void passwordChanged();
  void emailErrorChanged();
  void passwordErrorChanged();
  void isLoginChanged();
  void isLoadingChanged();
  void errorMessageChanged();
  void isLinkModeChanged();
  void linkEmailChanged();

 private:
  bool _validateForm();
  void _resetForm();
  void _dropPendingCredential();
  void _setPending(std::optional<corvane::AuthCredential> credential, std::optional<QString> email);
  void _setErrors(const QString& email, const QString& password);
  void _setLogin(bool login);
  void _setLoading(bool loading);
  void _setErrorMessage(const QString& message);
  // Ends a request: the error box's text (empty: none), link mode left when asked, loading ended.
  void _finish(const QString& errorMessage, bool leaveLinkMode);

  QString _email;
  QString _password;
  QString _emailError;
  QString _passwordError;
  bool _isLogin = true;
  bool _isLoading = false;
  QString _errorMessage;
  std::optional<corvane::AuthCredential> _pendingGoogleCredential;
  std::optional<QString> _pendingEmail;
};
