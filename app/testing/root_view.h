// The application's root (core/Main.qml) in a test's view, set up as the program sets up its own.
#pragma once

#include <QSize>

class QQuickView;

// Loads the root into `view` at `size`, the root following the view's size, shows it and waits until the
// window is exposed. False, with the first error logged, when the root did not load or never showed:
// QVERIFY(showRoot(view, size)).
[[nodiscard]] bool showRoot(QQuickView& view, QSize size);

// The themes each screen is drawn in, as a data function's rows: a light scheme, its dark mode and the app's
// own theme, in the columns `ownTheme` (bool) and `mode` (int, a ThemeProvider::ThemeMode).
void addThemeRows();
