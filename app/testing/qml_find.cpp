/*
 * Searches a QML object tree breadth first; the lookups by name use the same search.
 */
#include "qml_find.h"

QObject* findObject(QObject* root, const std::function<bool(QObject*)>& matches) {
  // Nearer objects are met first. The seen set stops an object that is reached by several paths
  // from being visited twice, and the null that a missing contentItem adds is skipped.
  QList<QObject*> queue{root};
  QSet<QObject*> seen;
  while (!queue.isEmpty()) {
    QObject* object = queue.takeFirst();
    if (!object || seen.contains(object)) continue;
    seen.insert(object);
    if (matches(object)) return object;
    queue << object->children();
    if (auto* item = qobject_cast<QQuickItem*>(object))
      for (QQuickItem* child : item->childItems()) queue << child;
    queue << object->property("contentItem").value<QObject*>();
  }
  return nullptr;
}

QObject* findNamed(QObject* root, const QString& name) {
  return findObject(root, [&](QObject* object) { return object->objectName() == name; });
}

QList<QObject*> findAllNamed(QObject* root, const QString& name) {
  QList<QObject*> found;
  findObject(root, [&](QObject* object) {
    if (object->objectName() == name) found << object;
    // By matching nothing, it makes the search cover the whole tree.
    return false;
  });
  return found;
}
