// A path-based router: a table of routes, some inside a shell (a page with its own navigator around the
// routed screen), a redirect asked before every location is shown, and refreshes that re-evaluate the
// current location. A location that matches no route, or too many redirects in a row, shows the error
// page (errorText set).
#pragma once

#include "navigator.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct RouteDef {
  QString path;
  // The screen's QML file (see Navigator::resolvePage).
  QUrl page;
  // Inside the shell (false: a top-level page of the root).
  bool inShell = true;
  // The screen's properties made from the navigation argument; null: no properties.
  std::function<QVariantMap(const QVariant& extra)> arguments;
};

// A notifier whose changed() asks the router to refresh.
class ChangeNotifier : public QObject {
  Q_OBJECT

 signals:
  void changed();
};

struct RouterConfig {
  std::vector<RouteDef> routes;
  QString initialLocation = QStringLiteral("/");
  // The location to go to instead of the given path; none: the location stays.
  std::function<std::optional<QString>(const QString& path)> redirect;
  int redirectLimit = 5;
  std::unique_ptr<ChangeNotifier> refreshListenable;
  std::vector<NavigatorObserver*> shellObservers;
};

class PathRouter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the application has one router: AppRouter")
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)
  Q_PROPERTY(bool inShell READ inShell NOTIFY inShellChanged)
  Q_PROPERTY(QUrl topLevelPage READ topLevelPage NOTIFY topLevelPageChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
  Q_PROPERTY(Navigator* shellNavigator READ shellNavigator CONSTANT)

 public:
  explicit PathRouter(RouterConfig config, QObject* parent = nullptr);
  ~PathRouter() override;

  // The current location: the last one routed to (kept while the error page shows).
  const QString& location() const { return _location; }
  bool inShell() const { return _inShell; }
  // The page of the current top-level route; empty inside the shell and on the error page.
  const QUrl& topLevelPage() const { return _topLevelPage; }
  const QString& errorText() const { return _errorText; }
  Navigator* shellNavigator() const { return _shellNavigator; }

  // Replaces the whole location.
  Q_INVOKABLE void go(const QString& location, const QVariant& extra = {});
  // Goes to the initial location, which the redirect turns into the user's start screen: the way out of
  // the error page, signed in or not.
  Q_INVOKABLE void goToStart() { go(_config.initialLocation); }
  // Pushes the location's screen above the current one (in the shell when both are in it).
  Q_INVOKABLE void push(const QString& location, const QVariant& extra = {});
  // Pops the shell's top page.
  Q_INVOKABLE bool pop();
  // Re-evaluates the current location with the redirect.
  void refresh();

 signals:
  void locationChanged();
  void inShellChanged();
  void topLevelPageChanged();
  void errorTextChanged();

 private:
  struct Target {
    QString location;
    const RouteDef* route = nullptr;  // null: show the error page
    QString error;
  };
  // What the properties held before a change, to signal only those that differ once all are set.
  struct Shown {
    QString location;
    bool inShell;
    QUrl topLevelPage;
    QString errorText;
  };
  Shown shown() const { return {_location, _inShell, _topLevelPage, _errorText}; }
  void notifyChangesSince(const Shown& before);
  Target resolve(const QString& location) const;
  const RouteDef* match(const QString& path) const;
  void show(const Target& target, const QVariant& extra, bool asPush);
  bool isShown(const QString& location, const QVariantMap& properties) const;
  void keepOnlyShown();
  void showError(const QString& location, const QString& error);
  void followShell();

  RouterConfig _config;
  Navigator* _shellNavigator;
  QString _location;
  QVariant _extra;
  bool _inShell = false;
  QUrl _topLevelPage;
  QString _errorText;
};
