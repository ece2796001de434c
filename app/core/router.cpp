/*
 * Wires the application's route table to one process-wide PathRouter whose redirect reads the
 * stored sign-in user. The subscription made by init stores each state and refreshes that router.
 * The config gives every router its own subscription on the same stream. The order of the two does
 * not matter, because a refresh that finds the location unchanged does nothing.
 */
#include "router.h"

#include <QCoreApplication>

using corvane::User;

std::optional<User> AppRouter::_signedInUser;
SignInStream AppRouter::_signIn;

namespace {

// The routes in the order they are declared: "/login" at the top level, then the shell's screens.
std::vector<RouteDef>& routeTable() {
  // Function-local, so setRoutes can swap it before router() first reads it.
  static std::vector<RouteDef> table = {
      {QStringLiteral("/login"), QUrl(QStringLiteral("auth/AuthScreen.qml")), false, {}},
      {QStringLiteral("/home"), QUrl(QStringLiteral("home/HomePage.qml")), true, {}},
      {QStringLiteral("/seance"), QUrl(QStringLiteral("workout/SeancePage.qml")), true, AppRouter::seanceArguments},
      {QStringLiteral("/edit-seance"), QUrl(QStringLiteral("editor/EditSeancePage.qml")), true, {}},
      {QStringLiteral("/stats"), QUrl(QStringLiteral("stats/StatsPage.qml")), true, {}},
      {QStringLiteral("/outils"), QUrl(QStringLiteral("tools/OutilsPage.qml")), true, {}},
      {QStringLiteral("/account"), QUrl(QStringLiteral("account/AccountScreen.qml")), true, {}},
      {QStringLiteral("/import_seance"), QUrl(QStringLiteral("editor/ImportSeancePage.qml")), true, {}},
      {QStringLiteral("/export_calendar"), QUrl(QStringLiteral("editor/ExportCalendarPage.qml")), true, {}},
  };
  return table;
}

}  // namespace

SignInStream authStateStream() {
  return [](QObject* context, std::function<void(const std::optional<User>&)> callback) {
    return corvane::AuthClient::instance().authStateChanges(context, std::move(callback));
  };
}

GoRouterRefreshStream::GoRouterRefreshStream(const SignInStream& stream)
    : _subscription(stream(this, [this](const std::optional<User>&) { emit changed(); })) {}

void GoRouterRefreshStream::dispose() { disconnect(_subscription); }

void AppRouter::init(const SignInStream& signIn) {
  _signIn = signIn;
  signIn(QCoreApplication::instance(), [](const std::optional<User>& user) {
    _signedInUser = user;
    router()->refresh();
  });
}

PathRouter* AppRouter::router() {
  // Built once from the routes and stream as they are at the first call; a later setRoutes or init
  // does not reach it.
  static PathRouter* const router = new PathRouter(config(routeTable(), _signIn ? _signIn : authStateStream()));
  return router;
}

std::optional<QString> AppRouter::redirect(const QString& path) {
  const QString login = QStringLiteral("/login");
  if (!_signedInUser) return path == login ? std::nullopt : std::optional(login);
  return path == login ? std::optional(QStringLiteral("/home")) : std::nullopt;
}

RouterConfig AppRouter::config(std::vector<RouteDef> routes, const SignInStream& signIn) {
  RouterConfig config;
  config.routes = std::move(routes);
  config.initialLocation = QStringLiteral("/login");
  config.redirect = &AppRouter::redirect;
  config.redirectLimit = 5;
  // Owned by the config and then by the router, so this subscription ends when the router is
  // destroyed.
  config.refreshListenable = std::make_unique<GoRouterRefreshStream>(signIn);
  // Every router built with this config reports to the same global observer.
  config.shellObservers = {&routeObserver()};
  return config;
}

const std::vector<RouteDef>& AppRouter::routes() { return routeTable(); }

void AppRouter::setRoutes(std::vector<RouteDef> routes) { routeTable() = std::move(routes); }

QVariantMap AppRouter::seanceArguments(const QVariant& extra) {
  // A script's object converts to a map as it is read.
  const QVariant value = extra.toMap().value(QStringLiteral("isEditing"));
  // The type check keeps other types out: the string "yes" would turn true through toBool but
  // gives false here; a missing entry or a non-map argument gives an invalid value and false.
  return {{QStringLiteral("isEditing"), value.metaType() == QMetaType::fromType<bool>() && value.toBool()}};
}

RouteObserver& routeObserver() {
  static RouteObserver observer;
  return observer;
}
