/*
 * Paints a three-quarter arc in the item's colour and stroke width. Each setter repaints and
 * signals only when its value changes.
 */
#include "progress_arc.h"

#include <QPainter>
#include <QPen>

ProgressArc::ProgressArc(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ProgressArc::setColor(const QColor& color) {
  if (color == _color) return;
  _color = color;
  update();
  emit colorChanged();
}

void ProgressArc::setStrokeWidth(qreal width) {
  if (qFuzzyCompare(width, _strokeWidth)) return;
  _strokeWidth = width;
  update();
  emit strokeWidthChanged();
}

void ProgressArc::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  QPen pen(_color, _strokeWidth);
  pen.setCapStyle(Qt::RoundCap);
  painter->setPen(pen);
  // The pen is centred on the path, so insetting by half the stroke keeps the arc inside the item:
  // a 3 px stroke in 40 px spans 1.5 to 38.5.
  const qreal inset = _strokeWidth / 2;
  const QRectF circle = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
  // From three o'clock, three quarters of a turn clockwise (Qt's angles go anticlockwise, in 1/16 degree).
  painter->drawArc(circle, 0, -270 * 16);
}
