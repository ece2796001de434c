// What every QML engine showing the application's files needs.
#pragma once

class QQmlEngine;

// Finds the application's module, and lets the style's file selector choose files: Qt's own dialogs (the
// non-native file dialog) load the variant of the style in use only through it, else their unstyled one,
// which follows neither the Material theme nor its colours. Calling it again changes nothing.
void prepareQmlEngine(QQmlEngine& engine);
