// The account behaviour every backend shares, run by each backend's test (its own cases beside them):
// sign-up, sign-in and sign-out, the refusals of the e-mail and password requests, a disabled account,
// the Google credential meeting a password account and the session across a restart.
#pragma once

#include "cloud_fixture.h"

#include <QObject>

namespace cloud_test {

corvane::AuthException authFailure(QCoro::Task<corvane::User> task);

class AccountCases : public QObject {
  Q_OBJECT

 protected:
  // Starts the app again over the same accounts.
  virtual void restart() = 0;
  virtual void disable(const QString& uid) = 0;
  // A Google credential the backend takes, for an address it does not count as verified.
  virtual corvane::AuthCredential google(const QString& subject, const QString& email) = 0;
  // Rows of emailAndPasswordErrors of the backend's own.
  virtual void addErrorRows() {}

  std::unique_ptr<CloudFixture> _fixture;

 private slots:
  void signUpSignsInAndSignOutSignsOut();
  void emailAndPasswordErrors_data();
  void emailAndPasswordErrors();
  void loneSurrogatesNeverSignEachOtherIn();
  void disabledAccountCannotSignIn();
  void googleSignInOnAPasswordAccountLinksAfterPasswordSignIn();
  void sessionSurvivesRestart();
};

}  // namespace cloud_test
