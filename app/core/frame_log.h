// A debug line written when the window shows what its scene holds now: at the end of the first frame
// whose synchronisation with the scene came after the call. Read by whoever times that moment from the
// outside (the start-up benchmark waits for home's line), where a pixel or a guess by time cannot tell.
#pragma once

#include <QLoggingCategory>

class QObject;

// `item` is a QQuickItem or an object under one (a screen's state); without a window, nothing is written.
void logOnNextFrame(QObject* item, QMessageLogger::CategoryFunction category, const char* line);
