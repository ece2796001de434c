// The application's router: its routes, the sign-in redirect and the refresh on every sign-in event.
//
// Adding a screen's route is one line in the table of router.cpp.
#pragma once

#include "navigator.h"
#include "path_router.h"

#include <corvane/auth_client.h>

#include <QMetaObject>

#include <functional>
#include <optional>

// A stream of sign-in states: subscribing calls the callback for every state until the context goes.
using SignInStream = std::function<QMetaObject::Connection(
    QObject* context, std::function<void(const std::optional<corvane::User>&)> callback)>;

// The sign-in state stream of the default cloud application's authentication client.
SignInStream authStateStream();

// Turns a stream into router refreshes: changed() after every event, whatever it carries.
class GoRouterRefreshStream : public ChangeNotifier {
  Q_OBJECT

 public:
  explicit GoRouterRefreshStream(const SignInStream& stream);
  ~GoRouterRefreshStream() override { dispose(); }
  void dispose();

 private:
  QMetaObject::Connection _subscription;
};

class AppRouter {
 public:
  AppRouter() = delete;

  // Follows the sign-in state: keeps the user and refreshes the router after each event. The router
  // refreshes on the same stream (tests pass one they drive).
  static void init(const SignInStream& signIn = authStateStream());
  // Built on first use.
  static PathRouter* router();

  // The sign-in rule: signed out, every location but "/login" goes to "/login"; signed in, "/login"
  // goes to "/home".
  static std::optional<QString> redirect(const QString& path);
  // The configuration of `router` with the given routes; tests build routers of their own pages with it.
  static RouterConfig config(std::vector<RouteDef> routes, const SignInStream& signIn);
  static const std::vector<RouteDef>& routes();
  // Tests: the routes `router` is built with (before its first use).
  static void setRoutes(std::vector<RouteDef> routes);

  static const std::optional<corvane::User>& signedInUser() { return _signedInUser; }
  static void setSignedInUser(std::optional<corvane::User> user) { _signedInUser = std::move(user); }

  // The workout screen's properties from its navigation argument, a map whose "isEditing" holds a
  // boolean: {"isEditing": that boolean}, false without an argument or a boolean there.
  static QVariantMap seanceArguments(const QVariant& extra);

 private:
  static std::optional<corvane::User> _signedInUser;
  static SignInStream _signIn;
};

// The application-wide observer of the shell's pages.
RouteObserver& routeObserver();
