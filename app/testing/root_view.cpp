#include "root_view.h"

#include "qml_engine_setup.h"

#include <QDebug>
#include <QQuickView>
#include <QTest>

bool showRoot(QQuickView& view, QSize size) {
  prepareQmlEngine(*view.engine());
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(size);
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
  if (!view.errors().isEmpty()) {
    qWarning().noquote() << "The root did not load:" << view.errors().constFirst().toString();
    return false;
  }
  view.show();
  if (QTest::qWaitForWindowExposed(&view)) return true;
  qWarning() << "The root's window was never exposed";
  return false;
}
