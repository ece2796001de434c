#include "root_view.h"

#include "qml_engine_setup.h"

#include <QQuickView>

void loadRoot(QQuickView& view, QSize size) {
  prepareQmlEngine(*view.engine());
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(size);
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
}
