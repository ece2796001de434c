#include "main.h"

#include "app_assets.h"
#include "app_logging.h"
#include "app_services.h"
#include "data_folder_watch.h"
#include "detached_task.h"
#include "holder_scope.h"
#include "notification_service.h"
#include "qml_engine_setup.h"
#include "router.h"
#include "storage_alert.h"

#include <corvane/cloud_app.h>
#include <corvane/corvane_desktop.h>
#include <corvane/deployment_settings.h>
#include <corvane/messenger.h>
#include <corvane/platform_exception.h>
#include <corvane/preferences.h>

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

#include <exception>

namespace vorbel {

namespace {

QPointer<QQuickView>& rootView() {
  static QPointer<QQuickView> view;
  return view;
}

corvane::CloudOptions cloudOptions() { return corvane::DeploymentSettings::load().cloud; }

const QUrl& rootUrl() {
  static const QUrl url(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml"));
  return url;
}

// The root compiled ahead, with what it imports, on the QML engine's loader thread while the start-up steps
// wait for the platform: showing it then only creates it.
QPointer<QQmlComponent>& preparedRoot() {
  static QPointer<QQmlComponent> component;
  return component;
}

void prepareRoot(QQuickView* view) {
  prepareQmlEngine(*view->engine());
  preparedRoot() = new QQmlComponent(view->engine(), rootUrl(), QQmlComponent::Asynchronous, view);
}

// Shows the root in the view. The view owns the scope, so the scope outlives the root the view deletes
// first.
void runApp(QQuickView* view) {
  auto* scope = new HolderScope();
  scope->setParent(view);
  // The host may end the process as soon as the view is gone: the preferences written while the interface
  // was taken apart (the state of a screen shown at the end) are in their files by then.
  QObject::connect(scope, &QObject::destroyed, [] { corvane::Preferences::instance().flush(); });
  prepareQmlEngine(*view->engine());
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->setSource(rootUrl());
  delete preparedRoot().data();
  for (const QQmlError& error : view->errors()) qCCritical(lcCore).noquote() << error.toString();
}

// A start that fails ends the program with its reason shown: a platform service's plain message names the
// file it could not use.
QCoro::Task<> runMain(CorvaneDesktopEngineRef engine) {
  QString reason;
  try {
    co_await main();
    co_return;
  } catch (const corvane::PlatformException& error) {
    qCCritical(lcCore).noquote() << QStringLiteral("Start-up failed: %1").arg(QString::fromUtf8(error.what()));
    reason = error.message();
  } catch (const std::exception& error) {
    qCCritical(lcCore).noquote() << QStringLiteral("Start-up failed: %1").arg(QString::fromUtf8(error.what()));
    reason = QString::fromUtf8(error.what());
  }
  const QByteArray message = QStringLiteral("Vorbel cannot start.\n\n%1").arg(reason).toUtf8();
  CorvaneDesktopEngineFailStartup(engine, message.constData());
}

}  // namespace

QString signInLogLine(const std::optional<corvane::User>& user) {
  if (!user) return QStringLiteral("Utilisateur déconnecté");
  return QStringLiteral("Utilisateur connecté: ") + user->email.value_or(QStringLiteral("null"));
}

void logSignInStates(const SignInStream& signIn) {
  signIn(QCoreApplication::instance(),
         [](const std::optional<corvane::User>& user) { qCDebug(lcCore).noquote() << signInLogLine(user); });
}

void setRootView(QQuickView* view) {
  rootView() = view;
  if (view) prepareRoot(view);
}

QCoro::Task<> main() {
  // The engine has readied the toolkit and its channels before it runs the entry point, and a desktop
  // window has no edge-to-edge mode to ask for.
  const corvane::DeploymentSettings settings = corvane::DeploymentSettings::load();
  // A misspelt key would otherwise show only as a feature that does not work, much later.
  for (const QString& warning : settings.unknownKeyWarnings()) qCWarning(lcCore).noquote() << warning;
  co_await corvane::CloudApp::initializeApp(settings.cloud);
  co_await NotificationService::initialize();
  PushMessaging::onBackgroundMessage(_firebaseMessagingBackgroundHandler);
  co_await PushMessaging::requestPermission();

  logSignInStates(authStateStream());
  AppRouter::init();
  if (rootView()) runApp(rootView());
  StorageAlert::instance().start();  // a damaged database found while starting is told now
  DataFolderWatch::instance().start();
}

QCoro::Task<> _firebaseMessagingBackgroundHandler(RemoteMessage message) {
  co_await corvane::CloudApp::initializeApp(cloudOptions());
  const std::optional<RemoteNotification>& notification = message.notification;
  co_await NotificationService::showNotification(notification ? notification->title : std::nullopt,
                                                 notification ? notification->body : std::nullopt);
}

}  // namespace vorbel

extern "C" CORVANE_EXPORT void CorvaneAppMain(CorvaneDesktopEngineRef engine, int /*argc*/, const char** /*argv*/) {
  // The scene graph sizes its atlas of small pictures after the window (2048 x 1024 for the main window) and
  // clears and uploads all of it with the first picture, in the first frame; the interface's icons fit in
  // 512 x 512 (larger pictures get textures of their own either way). Read when the view first draws.
  for (const char* name : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
    if (!qEnvironmentVariableIsSet(name)) qputenv(name, "512");
  }
  installAppServices();
  StorageAlert::instance().install();
  corvane::setMessenger(CorvaneDesktopEngineGetMessenger(engine));
  AppAssets::setRoot(QString::fromUtf8(CorvaneDesktopEngineGetAssetsPath(engine)));
  QQuickStyle::setStyle(QStringLiteral("Material"));
  vorbel::setRootView(static_cast<QQuickView*>(CorvaneDesktopEngineGetQuickView(engine)));
  startDetached(vorbel::runMain(engine), lcCore, "the start");
}
