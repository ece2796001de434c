/*
 * Watches the notify signals of an object's own properties, one signal spy for each, and reports
 * them as a list of property names.
 */
#include "notify_recorder.h"

#include <QMetaProperty>

NotifyRecorder::NotifyRecorder(QObject* watched) {
  const QMetaObject* meta = watched->metaObject();
  // Starting at propertyOffset leaves out the properties declared in base classes, such as
  // objectName.
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (!property.hasNotifySignal()) continue;
    _watches.push_back(
        {QString::fromLatin1(property.name()), std::make_unique<QSignalSpy>(watched, property.notifySignal())});
  }
}

QStringList NotifyRecorder::heard() const {
  QStringList names;
  for (const Watch& watch : _watches) {
    for (qsizetype i = 0; i < watch.spy->size(); ++i) names << watch.property;
  }
  return names;
}
