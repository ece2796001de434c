#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQmlIntegration>

// The window's keyboard rules, in one place for every screen and dialog: the control that Tab or Shift+Tab
// reached carries the mark (until the next press of the mouse), is scrolled into view in every Flickable
// around it, and Enter activates it when it is a button, a switch, a check box or a list entry, as Space
// does. Tab and Shift+Tab leave a multi-line field instead of typing a tab character.
class KeyboardFocus : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  // The item laid over the marked control, shown only while one is marked.
  Q_PROPERTY(QQuickItem* mark READ mark WRITE setMark NOTIFY markChanged)
  Q_PROPERTY(QQuickItem* target READ target NOTIFY targetChanged)

 public:
  explicit KeyboardFocus(QObject* parent = nullptr);

  QQuickWindow* window() const { return _window; }
  void setWindow(QQuickWindow* window);
  QQuickItem* mark() const { return _mark; }
  void setMark(QQuickItem* mark);
  QQuickItem* target() const { return _target; }

  // Scrolls each Flickable around the item until the item, with a small margin, lies in its view.
  static void scrollIntoView(QQuickItem* item);

 signals:
  void windowChanged();
  void markChanged();
  void targetChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _focusMoved();
  void _setTarget(QQuickItem* target);
  void _disconnectTarget();
  void _placeMark();

  QPointer<QQuickWindow> _window;
  QPointer<QQuickItem> _mark;
  QPointer<QQuickItem> _target;
  QList<QMetaObject::Connection> _targetConnections;
  // Whether the last input that moved the focus was Tab or Shift+Tab, not a press of the mouse.
  bool _byKeyboard = false;
};
