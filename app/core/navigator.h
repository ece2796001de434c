// A stack of pages, the model behind a StackView (NavigatorView.qml): the shell holds the routed screen
// and every page pushed above it. Observers hear every push and pop; RouteObserver turns them into
// per-page notifications for the pages' subscribers.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>

#include <map>
#include <set>
#include <vector>

// One page of a navigator: what to build, with which properties, and the location it was routed to
// (empty for a page a screen pushed directly). A screen's state finds its page with routeOf(its page
// item), or as top() while its page is being built.
class PageRoute : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("pages are made by a Navigator")
  Q_PROPERTY(QUrl page READ page CONSTANT)
  Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
  Q_PROPERTY(QString location READ location CONSTANT)

 public:
  PageRoute(QUrl page, QVariantMap properties, QString location, QObject* parent);

  const QUrl& page() const { return _page; }
  const QVariantMap& properties() const { return _properties; }
  const QString& location() const { return _location; }

  // The item the view built for this page.
  QQuickItem* item() const { return _item; }
  Q_INVOKABLE void attach(QQuickItem* item) { _item = item; }

 private:
  QUrl _page;
  QVariantMap _properties;
  QString _location;
  QPointer<QQuickItem> _item;
};

class NavigatorObserver {
 public:
  virtual ~NavigatorObserver() = default;
  // `previous` is the page below `route` (null for the first page after a replacement).
  virtual void didPush(PageRoute* route, PageRoute* previous) = 0;
  // `previous` is the page that is now on top.
  virtual void didPop(PageRoute* route, PageRoute* previous) = 0;
  // The page left the stack without a pop (replaced); it is deleted afterwards.
  virtual void didRemove(PageRoute* route) = 0;
};

class Navigator : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the router makes the navigators")
  Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

 public:
  explicit Navigator(QObject* parent = nullptr);

  // Pushes a page of a screen's own (not routed).
  Q_INVOKABLE PageRoute* push(const QUrl& page, const QVariantMap& properties = {});
  // Pops the top page; the last page stays. Gives whether a page was popped.
  Q_INVOKABLE bool pop();
  // The page whose view item is `item` or holds it; null when none.
  Q_INVOKABLE PageRoute* routeOf(QQuickItem* item) const;
  Q_INVOKABLE QList<PageRoute*> routes() const { return _routes; }

  // Pages are named by their QML file, relative to the Vorbel module's folder or absolute.
  static QUrl resolvePage(const QUrl& page);

  PageRoute* push(const QUrl& page, const QVariantMap& properties, const QString& location);
  // Replaces every page by one.
  PageRoute* replaceAll(const QUrl& page, const QVariantMap& properties, const QString& location);
  // Removes every page (the shell went away).
  void clear();
  PageRoute* top() const { return _routes.isEmpty() ? nullptr : _routes.last(); }
  int depth() const { return static_cast<int>(_routes.size()); }

  void addObserver(NavigatorObserver* observer) { _observers.push_back(observer); }

 signals:
  void pushed(PageRoute* route);
  void popped(PageRoute* route);
  void replaced(PageRoute* route);
  void cleared();
  void depthChanged();

 private:
  void remove(const QList<PageRoute*>& gone);

  QList<PageRoute*> _routes;
  std::vector<NavigatorObserver*> _observers;
};

// What a subscriber of RouteObserver hears about its own page.
class RouteAware {
 public:
  virtual ~RouteAware() = default;
  virtual void didPush() {}      // its page was pushed (also heard at once on subscribing)
  virtual void didPop() {}       // its page was popped
  virtual void didPushNext() {}  // a page was pushed directly above its page
  virtual void didPopNext() {}   // the page directly above its page was popped: it is on top again
};

class RouteObserver : public NavigatorObserver {
 public:
  // Subscribes to the events of `route`; the subscriber hears didPush at once.
  void subscribe(RouteAware* subscriber, PageRoute* route);
  // Drops every subscription of the subscriber (call it before the subscriber goes away).
  void unsubscribe(RouteAware* subscriber);

  void didPush(PageRoute* route, PageRoute* previous) override;
  void didPop(PageRoute* route, PageRoute* previous) override;
  void didRemove(PageRoute* route) override;

 private:
  std::vector<RouteAware*> subscribersOf(PageRoute* route) const;
  std::map<PageRoute*, std::set<RouteAware*>> _listeners;
};
