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
inline void turnWheel(QQuickItem* over, int notches) {
  QQuickWindow* window = over->window();
  const QPointF centre = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
  // A flickable takes its speed from the time between events, as a device stamps them: the notches of
  // one turn are stamped 50 ms apart, however late a loaded machine delivers them.
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  const quint64 start = quint64(clock.elapsed()) + 1;
  for (int i = 0; i < std::abs(notches); ++i) {
    QTest::qWait(50);
    QWheelEvent event(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setTimestamp(start + quint64(i) * 50);
    QCoreApplication::sendEvent(window, &event);
  }
}
