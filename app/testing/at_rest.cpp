#include "at_rest.h"

#include "qml_find.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

bool navigatorBusy(QQuickItem* root) {
  return findObject(root, [](QObject* object) {
           return object->inherits("QQuickStackView") && object->property("busy").toBool();
         }) != nullptr;
}

bool popupShown(QQuickWindow* window) {
  for (QQuickItem* child : window->contentItem()->childItems())
    if (child->inherits("QQuickOverlay")) {
      const QList<QQuickItem*> shown = child->childItems();
      return std::any_of(shown.begin(), shown.end(), [](const QQuickItem* item) { return item->isVisible(); });
    }
  return false;
}

bool popupOpened(QObject* root) {
  return findObject(root, [](QObject* object) {
           return object->inherits("QQuickPopup") && object->property("opened").toBool();
         }) != nullptr;
}

StillPicture waitForStillPicture(QQuickWindow* window, int timeoutMs) {
  StillPicture result{window->grabWindow()};
  QElapsedTimer since;
  since.start();
  result.still = QTest::qWaitFor(
      [&] {
        // A loaded machine draws few frames, and a transition advances a frame at a time: a page can
        // still be sliding in seconds later, and two pictures of its slow slide may be the same.
        if (navigatorBusy(window->contentItem()) || since.elapsed() < 100) return false;
        QImage next = window->grabWindow();
        since.restart();
        const bool same = next == result.image;
        result.image = std::move(next);
        return same;
      },
      timeoutMs);
  return result;
}
