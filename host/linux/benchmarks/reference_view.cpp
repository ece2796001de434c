// The reference of the start-up benchmark: one QQuickView in the Material style showing a rectangle and a
// label, in the place and size of the program's window at 96 dpi.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQuickView view;
  view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Reference.qml")));
  view.setGeometry(10, 10, 1280, 720);
  view.show();
  return application.exec();
}
