#include "wheel.h"

void turnWheel(QQuickItem* over, int notches) {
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
