#include "keyboard_focus.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

namespace {

// The item that stands for the focused one: a control's inner editor (a spin box's or an editable drop-down's
// text) marks its control. Nothing when the focus sits on a popup, a page or a list itself.
QQuickItem* markable(QQuickItem* item) {
  for (QQuickItem* up = item; up; up = up->parentItem()) {
    if (up->inherits("QQuickPopupItem") || up->inherits("QQuickOverlay")) return nullptr;
    if (up->activeFocusOnTab()) return up;
    if (!up->parentItem() || up->parentItem()->property("contentItem").value<QQuickItem*>() != up) return nullptr;
  }
  return nullptr;
}

// Moves a view's position along one axis so that [from, to] of its content lies within [position,
// position + size], never past the content's ends.
qreal shifted(qreal position, qreal size, qreal from, qreal to, qreal lowest, qreal highest) {
  qreal wanted = position;
  if (to - from > size || from < position)
    wanted = from;
  else if (to > position + size)
    wanted = to - size;
  return std::clamp(wanted, lowest, std::max(lowest, highest));
}

}  // namespace

KeyboardFocus::KeyboardFocus(QObject* parent) : QObject(parent) {}

void KeyboardFocus::setWindow(QQuickWindow* window) {
  if (_window == window) return;
  if (_window) {
    _window->removeEventFilter(this);
    disconnect(_window, nullptr, this, nullptr);
  }
  _window = window;
  if (_window) {
    _window->installEventFilter(this);
    connect(_window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFocus::_focusMoved);
  }
  emit windowChanged();
}

void KeyboardFocus::setMark(QQuickItem* mark) {
  if (_mark == mark) return;
  if (_mark) _mark->setVisible(false);
  _mark = mark;
  _placeMark();
  emit markChanged();
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      QQuickItem* focused = _window ? _window->activeFocusItem() : nullptr;
      const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
      if (tab) {
        _byKeyboard = true;
        // A multi-line field would type the tab: the focus leaves it as from any other field.
        if (focused && focused->inherits("QQuickTextEdit") && !(key->modifiers() & Qt::ControlModifier)) {
          const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
          if (QQuickItem* next = focused->nextItemInFocusChain(forward))
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
          return true;
        }
      }
      // Qt's buttons take Space only; Enter on the focused one is a press and release of Space, so that it
      // clicks, toggles and checks as Space does.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && focused &&
          focused->inherits("QQuickAbstractButton") && focused->isEnabled()) {
        if (!key->isAutoRepeat()) {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
          QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
          const QPointer<QQuickItem> button = focused;
          QCoreApplication::sendEvent(button, &press);
          if (button) QCoreApplication::sendEvent(button, &release);
        }
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
      if (_byKeyboard) {
        _byKeyboard = false;
        _setTarget(nullptr);
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void KeyboardFocus::_focusMoved() {
  QQuickItem* marked = _byKeyboard && _window ? markable(_window->activeFocusItem()) : nullptr;
  if (marked) scrollIntoView(marked);
  _setTarget(marked);
}

void KeyboardFocus::scrollIntoView(QQuickItem* item) {
  constexpr qreal margin = 8;
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
    if (!up->inherits("QQuickFlickable")) continue;
    auto* content = up->property("contentItem").value<QQuickItem*>();
    if (!content) continue;
    const QRectF rect =
        item->mapRectToItem(content, QRectF(-margin, -margin, item->width() + 2 * margin, item->height() + 2 * margin));
    const auto axis = [&](const char* position, qreal size, const char* origin, const char* extent, const char* before,
                          const char* after, qreal from, qreal to) {
      const qreal lowest = up->property(origin).toReal() - up->property(before).toReal();
      const qreal highest =
          up->property(origin).toReal() + up->property(extent).toReal() + up->property(after).toReal() - size;
      const qreal now = up->property(position).toReal();
      const qreal wanted = shifted(now, size, from, to, lowest, highest);
      if (wanted != now) up->setProperty(position, wanted);
    };
    axis("contentY", up->height(), "originY", "contentHeight", "topMargin", "bottomMargin", rect.top(), rect.bottom());
    axis("contentX", up->width(), "originX", "contentWidth", "leftMargin", "rightMargin", rect.left(), rect.right());
  }
}

void KeyboardFocus::_setTarget(QQuickItem* target) {
  if (_target == target) return;
  _disconnectTarget();
  _target = target;
  if (_target) {
    const auto place = [this] { _placeMark(); };
    _targetConnections << connect(_target, &QQuickItem::widthChanged, this, place)
                       << connect(_target, &QQuickItem::heightChanged, this, place)
                       << connect(_target, &QObject::destroyed, this, [this] {
                            // The pointer is already cleared, so _setTarget(nullptr) would see no change.
                            _disconnectTarget();
                            if (_mark) _mark->setVisible(false);
                            emit targetChanged();
                          });
    if (auto* background = _target->property("background").value<QQuickItem*>()) {
      for (auto signal :
           {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
        _targetConnections << connect(background, signal, this, place);
    }
  }
  _placeMark();
  emit targetChanged();
}

void KeyboardFocus::_disconnectTarget() {
  for (const QMetaObject::Connection& connection : std::as_const(_targetConnections)) disconnect(connection);
  _targetConnections.clear();
}

// Over the control's background where that is its visible shape (not a field's underline), else over the
// whole control; the mark draws its ring just outside that rectangle.
void KeyboardFocus::_placeMark() {
  if (!_mark) return;
  if (!_target) {
    _mark->setVisible(false);
    return;
  }
  QRectF shape(0, 0, _target->width(), _target->height());
  qreal radius = 0;
  if (auto* background = _target->property("background").value<QQuickItem*>();
      background && background->isVisible() && background->height() >= _target->height() / 2 &&
      background->width() >= _target->width() / 2) {
    shape = QRectF(background->x(), background->y(), background->width(), background->height());
    radius = background->property("radius").toReal();
  }
  _mark->setParentItem(_target);
  _mark->setZ(1000);
  _mark->setPosition(shape.topLeft());
  _mark->setSize(shape.size());
  _mark->setProperty("radius", radius);
  _mark->setVisible(true);
}
