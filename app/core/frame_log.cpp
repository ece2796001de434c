#include "frame_log.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <memory>

namespace {

QQuickWindow* windowOf(QObject* object) {
  for (; object; object = object->parent())
    if (auto* item = qobject_cast<QQuickItem*>(object)) return item->window();
  return nullptr;
}

}  // namespace

void logOnNextFrame(QObject* item, QMessageLogger::CategoryFunction category, const char* line) {
  QQuickWindow* window = windowOf(item);
  if (!window) return;
  // Both signals come from the render thread where there is one; a frame already past its
  // synchronisation when the call came ends without the change, so only a frame synchronised later counts.
  struct Watch {
    std::atomic<bool> synchronised{false};
    std::atomic<bool> written{false};
    QMetaObject::Connection sync, swap;
  };
  auto watch = std::make_shared<Watch>();
  watch->sync = QObject::connect(
      window, &QQuickWindow::afterSynchronizing, window, [watch] { watch->synchronised = true; }, Qt::DirectConnection);
  watch->swap = QObject::connect(
      window, &QQuickWindow::frameSwapped, window,
      [watch, window, category, line] {
        if (!watch->synchronised || watch->written.exchange(true)) return;
        qCDebug(category).noquote() << line;
        QMetaObject::invokeMethod(window, [watch] {
          QObject::disconnect(watch->sync);
          QObject::disconnect(watch->swap);
        });
      },
      Qt::DirectConnection);
  window->update();
}
