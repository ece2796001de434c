/*
 * Keeps the page stack as a list of routes parented to the navigator. Push and replaceAll create
 * routes; pop and clear take them off. Each change emits signals for the view before observers are
 * told. Removed routes are deleted later, so receivers of those signals can still read them.
 * RouteObserver maps each route to its subscribers and forwards push and pop events to the pages
 * involved.
 */
#include "navigator.h"

#include <utility>

PageRoute::PageRoute(QUrl page, QVariantMap properties, QString location, QObject* parent)
    : QObject(parent), _page(std::move(page)), _properties(std::move(properties)), _location(std::move(location)) {}

Navigator::Navigator(QObject* parent) : QObject(parent) {}

PageRoute* Navigator::push(const QUrl& page, const QVariantMap& properties) { return push(page, properties, {}); }

PageRoute* Navigator::push(const QUrl& page, const QVariantMap& properties, const QString& location) {
  // Taken before appending, so observers get the page that was on top.
  PageRoute* previous = top();
  auto* route = new PageRoute(resolvePage(page), properties, location, this);
  _routes.append(route);
  emit pushed(route);
  emit depthChanged();
  for (NavigatorObserver* observer : _observers) observer->didPush(route, previous);
  return route;
}

bool Navigator::pop() {
  // A stack of one page or none is left as it is, so the root page stays.
  if (_routes.size() < 2) return false;
  PageRoute* route = _routes.takeLast();
  emit popped(route);
  emit depthChanged();
  // top() is read after the removal, so it is the page now showing.
  for (NavigatorObserver* observer : _observers) observer->didPop(route, top());
  route->deleteLater();
  return true;
}

PageRoute* Navigator::replaceAll(const QUrl& page, const QVariantMap& properties, const QString& location) {
  const QList<PageRoute*> old = std::exchange(_routes, {});
  auto* route = new PageRoute(resolvePage(page), properties, location, this);
  _routes.append(route);
  emit replaced(route);
  // Replacing a single page with one leaves the depth at 1, so no signal.
  if (old.size() != 1) emit depthChanged();
  // Observers hear didRemove for every old page before the new page's push with no previous.
  remove(old);
  for (NavigatorObserver* observer : _observers) observer->didPush(route, nullptr);
  return route;
}

void Navigator::clear() {
  if (_routes.isEmpty()) return;
  const QList<PageRoute*> old = std::exchange(_routes, {});
  emit cleared();
  emit depthChanged();
  remove(old);
}

void Navigator::remove(const QList<PageRoute*>& gone) {
  for (PageRoute* route : gone) {
    for (NavigatorObserver* observer : _observers) observer->didRemove(route);
    route->deleteLater();
  }
}

QUrl Navigator::resolvePage(const QUrl& page) { return QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/")).resolved(page); }

PageRoute* Navigator::routeOf(QQuickItem* item) const {
  for (; item; item = item->parentItem()) {
    for (PageRoute* route : _routes) {
      if (route->item() == item) return route;
    }
  }
  return nullptr;
}

void RouteObserver::subscribe(RouteAware* subscriber, PageRoute* route) {
  // A second subscription to the same route is ignored and hears no didPush.
  if (_listeners[route].insert(subscriber).second) subscriber->didPush();
}

void RouteObserver::unsubscribe(RouteAware* subscriber) {
  for (auto it = _listeners.begin(); it != _listeners.end();) {
    it->second.erase(subscriber);
    it = it->second.empty() ? _listeners.erase(it) : std::next(it);
  }
}

// Copies, so that a subscriber may unsubscribe while it is told.
std::vector<RouteAware*> RouteObserver::subscribersOf(PageRoute* route) const {
  auto it = _listeners.find(route);
  if (it == _listeners.end()) return {};
  return {it->second.begin(), it->second.end()};
}

void RouteObserver::didPush(PageRoute* /*route*/, PageRoute* previous) {
  for (RouteAware* subscriber : subscribersOf(previous)) subscriber->didPushNext();
}

void RouteObserver::didPop(PageRoute* route, PageRoute* previous) {
  for (RouteAware* subscriber : subscribersOf(route)) subscriber->didPop();
  for (RouteAware* subscriber : subscribersOf(previous)) subscriber->didPopNext();
  // The popped route's subscriptions go with it.
  _listeners.erase(route);
}

void RouteObserver::didRemove(PageRoute* route) { _listeners.erase(route); }
