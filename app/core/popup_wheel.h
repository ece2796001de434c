// Wheel events for the contents of popups while a modal popup is open.
//
// Qt 6.4's overlay lets a wheel event through to a popup only when the popup's own item is the topmost
// item under the pointer; over anything inside it (a list's row, a label) the event is dropped as soon
// as a modal popup is open. So no list in a modal dialog, nor a drop-down opened from one, scrolls with
// the wheel. This application-wide filter sees wheel events before the overlay does and, for an event
// over a popup that no modal popup covers, delivers it to the items under the pointer inside that popup,
// topmost first, until one takes it, as the window would.
#pragma once

#include <QObject>

class PopupWheelDelivery : public QObject {
  Q_OBJECT

 public:
  // Installs the filter on the application once; later calls do nothing.
  static void install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
};
