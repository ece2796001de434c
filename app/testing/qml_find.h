// Finding the objects of a QML scene in tests: by a test, by object name or by type.
#pragma once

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
