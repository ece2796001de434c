#include "popup_wheel.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

#include <algorithm>

namespace {

QQuickItem* overlayOf(QQuickWindow* window) {
  for (QQuickItem* child : window->contentItem()->childItems())
    if (child->inherits("QQuickOverlay")) return child;
  return nullptr;
}

// The children as they are drawn: by z, then in their order.
QList<QQuickItem*> paintOrder(const QQuickItem* item) {
  QList<QQuickItem*> children = item->childItems();
  std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  return children;
}

// The items of the subtree under the point, topmost first: the children drawn above an item come before
// it, those drawn below it (negative z) after it.
void collectTargets(QQuickItem* item, const QPointF& scenePoint, QList<QQuickItem*>& targets) {
  if (!item->isVisible() || !item->isEnabled()) return;
  const bool inside = item->contains(item->mapFromScene(scenePoint));
  if (item->clip() && !inside) return;
  const QList<QQuickItem*> children = paintOrder(item);
  bool itemAdded = false;
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    if ((*it)->z() < 0 && !itemAdded) {
      if (inside) targets << item;
      itemAdded = true;
    }
    collectTargets(*it, scenePoint, targets);
  }
  if (inside && !itemAdded) targets << item;
}

bool isModalPopup(const QQuickItem* popupItem) { return popupItem->parent()->property("modal").toBool(); }

// The item of the popup that is to receive a wheel event at the point while a modal popup is open: the
// topmost shown popup holding the point, unless a modal popup above it covers it. None when no modal
// popup is open (the overlay delivers the event itself then) or when a modal one blocks the point.
QQuickItem* receivingPopup(QQuickItem* overlay, const QPointF& scenePoint) {
  QList<QQuickItem*> popupItems;
  for (QQuickItem* child : paintOrder(overlay))
    if (child->isVisible() && child->inherits("QQuickPopupItem")) popupItems << child;
  if (std::none_of(popupItems.begin(), popupItems.end(), isModalPopup)) return nullptr;
  for (auto it = popupItems.crbegin(); it != popupItems.crend(); ++it) {
    if ((*it)->contains((*it)->mapFromScene(scenePoint))) return *it;
    if (isModalPopup(*it)) return nullptr;
  }
  return nullptr;
}

}  // namespace

void PopupWheelDelivery::install() {
  static PopupWheelDelivery* filter = [] {
    auto* created = new PopupWheelDelivery(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(created);
    return created;
  }();
  Q_UNUSED(filter);
}

bool PopupWheelDelivery::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return false;
  auto* window = qobject_cast<QQuickWindow*>(watched);
  QQuickItem* overlay = window ? overlayOf(window) : nullptr;
  if (!overlay || !overlay->isVisible()) return false;
  auto* wheel = static_cast<QWheelEvent*>(event);
  QQuickItem* popupItem = receivingPopup(overlay, wheel->scenePosition());
  if (!popupItem) return false;

  QList<QQuickItem*> targets;
  collectTargets(popupItem, wheel->scenePosition(), targets);
  for (QQuickItem* target : std::as_const(targets)) {
    QWheelEvent local(target->mapFromScene(wheel->scenePosition()), wheel->globalPosition(), wheel->pixelDelta(),
                      wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                      wheel->source(), wheel->pointingDevice());
    local.setTimestamp(wheel->timestamp());
    QCoreApplication::sendEvent(target, &local);
    if (local.isAccepted()) break;
  }
  wheel->accept();
  return true;
}
