// Turning the mouse wheel over an item, as the window system delivers it: to the window, at the item's
// centre, so that the window's and the overlay's own handling apply.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

// Notches of 120 each; a negative count turns the wheel towards the user (the content moves up).
void turnWheel(QQuickItem* over, int notches);
