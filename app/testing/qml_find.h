// Finding the objects of a QML scene in tests: by a test, by object name or by type.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QSet>

#include <functional>

// The first object below the root that matches, searched through object children, child items and popup
// contents (a Repeater's rows and a dialog's controls are reached only through the latter two).
QObject* findObject(QObject* root, const std::function<bool(QObject*)>& matches);

QObject* findNamed(QObject* root, const QString& name);

// Every object of that name, in the order findObject meets them.
QList<QObject*> findAllNamed(QObject* root, const QString& name);

template <class T>
T* findFirst(QObject* root) {
  return static_cast<T*>(findObject(root, [](QObject* object) { return qobject_cast<T*>(object) != nullptr; }));
}

// The delegate a view (a ListView) shows for a row; none when that row has none.
inline QQuickItem* delegateAt(QQuickItem* view, int row) {
  QQuickItem* delegate = nullptr;
  QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, row));
  return delegate;
}

// Scrolls a view to its end; the content position it came to.
inline qreal scrollToEnd(QQuickItem* view) {
  QMetaObject::invokeMethod(view, "positionViewAtEnd");
  QCoreApplication::processEvents();
  return view->property("contentY").toReal();
}
