/*
 * Loads the application's root QML into a test view, after preparing the view's engine, and
 * supplies the theme rows that data-driven tests use.
 */
#include "root_view.h"

#include "qml_engine_setup.h"
#include "theme_provider.h"

#include <QDebug>
#include <QQuickView>
#include <QTest>

bool showRoot(QQuickView& view, QSize size) {
  // The engine is prepared before setSource, so the root loads with the same setup the program
  // uses.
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

void addThemeRows() {
  QTest::addColumn<bool>("ownTheme");
  QTest::addColumn<int>("mode");
  QTest::newRow("light") << false << int(ThemeProvider::Light);
  QTest::newRow("dark") << false << int(ThemeProvider::Dark);
  // The app's own theme is drawn only in light mode.
  QTest::newRow("own theme") << true << int(ThemeProvider::Light);
}
