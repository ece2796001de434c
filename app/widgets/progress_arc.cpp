#include "progress_arc.h"

#include <QPainter>
#include <QPen>

ProgressArc::ProgressArc(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void ProgressArc::setColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
  emit colorChanged();
}

void ProgressArc::setStrokeWidth(qreal width) {
  if (qFuzzyCompare(width, strokeWidth_)) return;
  strokeWidth_ = width;
  update();
  emit strokeWidthChanged();
}

void ProgressArc::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  QPen pen(color_, strokeWidth_);
  pen.setCapStyle(Qt::RoundCap);
  painter->setPen(pen);
  const qreal inset = strokeWidth_ / 2;
  const QRectF circle = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
  // From three o'clock, three quarters of a turn clockwise (Qt's angles go anticlockwise, in 1/16 degree).
  painter->drawArc(circle, 0, -270 * 16);
}
