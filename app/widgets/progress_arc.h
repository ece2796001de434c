#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

// A three-quarter arc with round caps, painted once into the item's texture. A painted item costs the
// interface thread nothing on its first frame (a Canvas runs its script and rasterizes there), and no
// path renderer or multisampled layer is needed; turning it is left to an animator.
class ProgressArc : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)

 public:
  explicit ProgressArc(QQuickItem* parent = nullptr);

  QColor color() const { return _color; }
  void setColor(const QColor& color);
  qreal strokeWidth() const { return _strokeWidth; }
  void setStrokeWidth(qreal width);

  void paint(QPainter* painter) override;

 signals:
  void colorChanged();
  void strokeWidthChanged();

 private:
  QColor _color;
  qreal _strokeWidth = 3;
};
