// The reference of the start-up benchmark: one QQuickView in the Material style showing a rectangle and a
// label. Writes "first content frame" to standard error once its first frame is on screen, as the
// program does when asked (QT_LOGGING_RULES="corvane.engine.frames.debug=true").
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

#include <cstdio>
#include <utility>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Reference.qml")));
  view.resize(1280, 720);
  bool drawn = false;
  QObject::connect(
      &view, &QQuickWindow::frameSwapped, &application,
      [&drawn] {
        if (!std::exchange(drawn, true)) std::fputs("first content frame\n", stderr);
      },
      Qt::QueuedConnection);
  view.show();
  return application.exec();
}
