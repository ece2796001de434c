/*
 * Adds the resource import path and, once per engine, a file selector parented to the engine.
 */
#include "qml_engine_setup.h"

#include <QQmlEngine>
#include <QQmlFileSelector>

void prepareQmlEngine(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  if (!engine.findChild<QQmlFileSelector*>(QString(), Qt::FindDirectChildrenOnly))
    new QQmlFileSelector(&engine, &engine);
}
