// The application's root (core/Main.qml) in a test's view, set up as the program sets up its own.
#pragma once

#include <QSize>

class QQuickView;

// Loads the root into `view` at `size`, the root following the view's size. The caller checks
// view.errors() and shows the view.
void loadRoot(QQuickView& view, QSize size);
