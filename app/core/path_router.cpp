/*
 * Turns locations into what the window shows. Each move passes the location through the redirect
 * and matches its path in the route table. It then drives the shell's navigator, sets a top-level
 * page, or sets the error text. All four properties are set before any of them signals, and each
 * signals only if it changed. Shell pops come back through followShell, and the config's notifier
 * calls refresh.
 */
#include "path_router.h"

#include "assign_changed.h"

namespace {
// Redirects and matching see only the path: "/stats?period=7" gives "/stats", while the stored
// location keeps the query.
QString pathOf(const QString& location) { return QUrl(location).path(); }
}  // namespace

PathRouter::PathRouter(RouterConfig config, QObject* parent)
    : QObject(parent), _config(std::move(config)), _shellNavigator(new Navigator(this)) {
  for (NavigatorObserver* observer : _config.shellObservers) _shellNavigator->addObserver(observer);
  // A page the shell pops may have been routed: the location follows the routed page now on top.
  connect(_shellNavigator, &Navigator::popped, this, &PathRouter::followShell);
  if (_config.refreshListenable) {
    connect(_config.refreshListenable.get(), &ChangeNotifier::changed, this, &PathRouter::refresh);
  }
  show(resolve(_config.initialLocation), {}, false);
}

PathRouter::~PathRouter() = default;

void PathRouter::go(const QString& location, const QVariant& extra) { show(resolve(location), extra, false); }

void PathRouter::push(const QString& location, const QVariant& extra) { show(resolve(location), extra, true); }

// Refused on the error page and on top-level pages; otherwise the navigator's own result decides.
bool PathRouter::pop() { return _inShell && _errorText.isEmpty() && _shellNavigator->pop(); }

void PathRouter::refresh() {
  Target target = resolve(_location);
  // An unchanged result, including an error at the same location, changes and signals nothing, so
  // repeated refreshes are harmless.
  if (target.location == _location) return;
  show(target, _extra, false);
}

const RouteDef* PathRouter::match(const QString& path) const {
  for (const RouteDef& route : _config.routes) {
    if (route.path == path) return &route;
  }
  return nullptr;
}

PathRouter::Target PathRouter::resolve(const QString& location) const {
  QString current = location;
  // With a limit of 5, the chain "/r0" to "/r5" takes five redirects and stops when "/r5" is left
  // alone; a sixth redirect out of "/r5" would report the error at "/r5".
  for (int redirects = 0;; ++redirects) {
    std::optional<QString> next = _config.redirect ? _config.redirect(pathOf(current)) : std::nullopt;
    // A redirect to the location itself ends the loop without counting toward the limit.
    if (!next || *next == current) break;
    if (redirects == _config.redirectLimit) {
      return {current, nullptr, QStringLiteral("too many redirects: more than %1").arg(_config.redirectLimit)};
    }
    current = *next;
  }
  const RouteDef* route = match(pathOf(current));
  if (!route) return {current, nullptr, QStringLiteral("no routes for location: %1").arg(current)};
  return {current, route, {}};
}

void PathRouter::show(const Target& target, const QVariant& extra, bool asPush) {
  if (!target.route) {
    showError(target.location, target.error);
    return;
  }
  const RouteDef& route = *target.route;
  const QVariantMap properties = route.arguments ? route.arguments(extra) : QVariantMap();
  // A push stacks in the shell only when the current and the new screen are both there; otherwise
  // it replaces like go.
  const bool stayInShell = route.inShell && _inShell && _errorText.isEmpty();
  const bool pushInShell = asPush && stayInShell;
  const Shown before = shown();
  _location = target.location;
  _extra = extra;
  _errorText.clear();
  _inShell = route.inShell;
  if (route.inShell) {
    _topLevelPage.clear();
    if (pushInShell) {
      _shellNavigator->push(route.page, properties, _location);
    } else if (stayInShell && isShown(_location, properties)) {
      keepOnlyShown();
    } else {
      _shellNavigator->replaceAll(route.page, properties, _location);
    }
  } else {
    _shellNavigator->clear();
    _topLevelPage = Navigator::resolvePage(route.page);
  }
  notifyChangesSince(before);
}

void PathRouter::notifyChangesSince(const Shown& before) {
  if (before.location != _location) emit locationChanged();
  if (before.inShell != _inShell) emit inShellChanged();
  if (before.topLevelPage != _topLevelPage) emit topLevelPageChanged();
  if (before.errorText != _errorText) emit errorTextChanged();
}

bool PathRouter::isShown(const QString& location, const QVariantMap& properties) const {
  const PageRoute* bottom = _shellNavigator->routes().value(0);
  // The full location, query included, and the properties must both match; an empty stack gives
  // false.
  return bottom && bottom->location() == location && bottom->properties() == properties;
}

// Going to the screen already at the bottom keeps it and the pages its screen pushed itself, and pops
// the routed pages above them.
void PathRouter::keepOnlyShown() {
  const QList<PageRoute*> routes = _shellNavigator->routes();
  // Example: [/seance, unrouted page, /import_seance] gives keep 2 and pops only /import_seance.
  int keep = 1;
  while (keep < routes.size() && routes[keep]->location().isEmpty()) ++keep;
  while (_shellNavigator->depth() > keep) _shellNavigator->pop();
}

void PathRouter::showError(const QString& location, const QString& error) {
  const Shown before = shown();
  _location = location;
  _errorText = error;
  _inShell = false;
  _topLevelPage.clear();
  _shellNavigator->clear();
  notifyChangesSince(before);
}

void PathRouter::followShell() {
  const QList<PageRoute*> routes = _shellNavigator->routes();
  for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
    // Unrouted pages have no location, so the location follows the nearest routed page beneath
    // them; an empty stack leaves it unchanged.
    if ((*it)->location().isEmpty()) continue;
    if (assignChanged(_location, (*it)->location())) emit locationChanged();
    return;
  }
}
