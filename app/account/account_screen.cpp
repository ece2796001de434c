#include "account_screen.h"

#include "detached_task.h"
#include "dialog_service.h"
#include "failure_message.h"
#include "holder_scope.h"
#include "seance_provider.h"

#include <corvane/auth_client.h>
#include <corvane/deployment_settings.h>
#include <corvane/package_info.h>
#include <corvane/url_launcher.h>

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include <exception>

using corvane::AuthClient;
using corvane::AuthException;

Q_LOGGING_CATEGORY(accountScreenLog, "vorbel.account_screen")

AccountScreenState::AccountScreenState(QObject* parent) : QObject(parent) {
  connect(&AuthClient::instance(), &AuthClient::authStateChanged, this, &AccountScreenState::userChanged);
  startDetached(this, _initPackageInfo(), accountScreenLog, "[AccountScreen] reading the package information");
}

QString AccountScreenState::displayName() const {
  const auto& user = AuthClient::instance().currentUser();
  return user ? user->displayName.value_or(QString()) : QString();
}

QString AccountScreenState::email() const {
  const auto& user = AuthClient::instance().currentUser();
  return user ? user->email.value_or(QString()) : QString();
}

void AccountScreenState::signOut() { startDetached(this, _signOut(), accountScreenLog, "[AccountScreen] sign-out"); }
void AccountScreenState::showDeleteAccountDialog() {
  startDetached(this, _showDeleteAccountDialog(), accountScreenLog, "[AccountScreen] account deletion");
}
void AccountScreenState::openWebsite() {
  startDetached(this, _openWebsite(), accountScreenLog, "[AccountScreen] opening the web site");
}

QCoro::Task<> AccountScreenState::_initPackageInfo() {
  QPointer<AccountScreenState> self(this);
  try {
    const corvane::PackageInfo info = co_await corvane::PackageInfo::fromPlatform();
    if (!self) co_return;
    _version = info.version;
    _buildNumber = info.buildNumber;
    emit versionChanged();
  } catch (const std::exception& e) {
    qCDebug(accountScreenLog).noquote() << "Erreur lors de la récupération des infos du package:" << e.what();
  }
}

QCoro::Task<> AccountScreenState::_signOut() { co_await AuthClient::instance().signOut(); }

QCoro::Task<> AccountScreenState::_showDeleteAccountDialog() {
  QPointer<AccountScreenState> self(this);
  const bool confirmed = co_await DialogService::instance().confirm(
      qtTrId("deleteAccount"), qtTrId("deleteAccountQuestion"), qtTrId("cancel"), qtTrId("deleteLabel"),
      /*destructive=*/true);
  // Once confirmed, the deletion goes through even when the screen has gone meanwhile.
  if (!confirmed) co_return;

  // The backend deletes the user's documents before the account, and keeps both when either cannot go.
  QString message;
  try {
    AuthClient& auth = AuthClient::instance();
    // Signed out while the dialog was open: there is no account to delete, and none was deleted.
    const std::optional<corvane::User> user = auth.currentUser();
    if (!user) throw AuthException(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    co_await auth.deleteUser();
    // Its workout in progress goes too: the next account on this computer starts afresh.
    QCoro::Task<> forgotten = HolderScope::instance().lookup<SeanceProvider>()->forgetAccount(user->uid);
    co_await std::move(forgotten);
    co_await auth.signOut();
    // The sign-out has taken the user to the sign-in screen, and this screen is gone: told there.
    DialogService::instance().showMessage(qtTrId("accountDeleted"));
    co_return;
  } catch (const AuthException& e) {
    if (e.code() == QLatin1String("no-current-user")) {
      // Already on the sign-in screen: told there, whether this screen is still shown or not.
      DialogService::instance().showMessage(qtTrId("accountNotDeletedSignedOut"));
      co_return;
    }
    qCWarning(accountScreenLog).noquote() << "The account cannot be deleted:" << e.what();
    message = e.code() == QLatin1String("requires-recent-login")
                  ? qtTrId("recentLoginRequired")
                  : qtTrId("errorDeletingAccount") + QStringLiteral(": ") + failureMessage(e);
  } catch (const std::exception& e) {
    qCWarning(accountScreenLog).noquote() << "The account cannot be deleted:" << e.what();
    message = failureMessage(e);
  }
  if (self) DialogService::instance().showMessage(message);
}

QCoro::Task<> AccountScreenState::_openWebsite() {
  QPointer<AccountScreenState> self(this);
  bool launched = false;
  try {
    const QUrl url(corvane::DeploymentSettings::load().websiteUrl);
    // An address that cannot be read, or a launcher that fails, counts as one that cannot be opened.
    if (url.isValid() && !url.isEmpty() && co_await corvane::canLaunchUrl(url)) {
      co_await corvane::launchUrl(url);
      launched = true;
    }
  } catch (const std::exception& e) {
    qCDebug(accountScreenLog).noquote() << "The web site cannot be opened:" << e.what();
  }
  if (!launched && self) DialogService::instance().showMessage(qtTrId("couldNotLaunchUrl"));
}
