#include "path_router.h"

namespace {
QString pathOf(const QString& location) { return QUrl(location).path(); }
}  // namespace

PathRouter::PathRouter(RouterConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), shellNavigator_(new Navigator(this)) {
  for (NavigatorObserver* observer : config_.shellObservers) shellNavigator_->addObserver(observer);
  // A page the shell pops may have been routed: the location follows the routed page now on top.
  connect(shellNavigator_, &Navigator::popped, this, &PathRouter::followShell);
  if (config_.refreshListenable) {
    connect(config_.refreshListenable.get(), &ChangeNotifier::changed, this, &PathRouter::refresh);
  }
  show(resolve(config_.initialLocation), {}, false);
}

PathRouter::~PathRouter() = default;

void PathRouter::go(const QString& location, const QVariant& extra) { show(resolve(location), extra, false); }

void PathRouter::push(const QString& location, const QVariant& extra) { show(resolve(location), extra, true); }

bool PathRouter::pop() { return inShell_ && errorText_.isEmpty() && shellNavigator_->pop(); }

void PathRouter::refresh() {
  Target target = resolve(location_);
  if (target.location == location_) return;
  show(target, extra_, false);
}

const RouteDef* PathRouter::match(const QString& path) const {
  for (const RouteDef& route : config_.routes) {
    if (route.path == path) return &route;
  }
  return nullptr;
}

PathRouter::Target PathRouter::resolve(const QString& location) const {
  QString current = location;
  for (int redirects = 0;; ++redirects) {
    std::optional<QString> next = config_.redirect ? config_.redirect(pathOf(current)) : std::nullopt;
    if (!next || *next == current) break;
    if (redirects == config_.redirectLimit) {
      return {current, nullptr, QStringLiteral("too many redirects: more than %1").arg(config_.redirectLimit)};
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
  const bool stayInShell = route.inShell && inShell_ && errorText_.isEmpty();
  const bool pushInShell = asPush && stayInShell;
  location_ = target.location;
  extra_ = extra;
  errorText_.clear();
  inShell_ = route.inShell;
  if (route.inShell) {
    topLevelPage_.clear();
    if (pushInShell) {
      shellNavigator_->push(route.page, properties, location_);
    } else if (stayInShell && isShown(location_, properties)) {
      keepOnlyShown();
    } else {
      shellNavigator_->replaceAll(route.page, properties, location_);
    }
  } else {
    shellNavigator_->clear();
    topLevelPage_ = Navigator::resolvePage(route.page);
  }
  emit changed();
}

bool PathRouter::isShown(const QString& location, const QVariantMap& properties) const {
  const PageRoute* bottom = shellNavigator_->routes().value(0);
  return bottom && bottom->location() == location && bottom->properties() == properties;
}

// Going to the screen already at the bottom keeps it and the pages its screen pushed itself, and pops
// the routed pages above them.
void PathRouter::keepOnlyShown() {
  const QList<PageRoute*> routes = shellNavigator_->routes();
  int keep = 1;
  while (keep < routes.size() && routes[keep]->location().isEmpty()) ++keep;
  while (shellNavigator_->depth() > keep) shellNavigator_->pop();
}

void PathRouter::showError(const QString& location, const QString& error) {
  location_ = location;
  errorText_ = error;
  inShell_ = false;
  topLevelPage_.clear();
  shellNavigator_->clear();
  emit changed();
}

void PathRouter::followShell() {
  const QList<PageRoute*> routes = shellNavigator_->routes();
  for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
    if ((*it)->location().isEmpty()) continue;
    if ((*it)->location() != location_) {
      location_ = (*it)->location();
      emit changed();
    }
    return;
  }
}
