// Checks of a drawn screen as a user reads and taps it: each visible text against the pixels behind it
// (WCAG contrast), and each control's click target free of other controls.
#pragma once

#include "theme_builder.h"

#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <algorithm>
#include <functional>

namespace screen_check {

inline bool shownAndEnabled(const QQuickItem* item) {
  for (const QQuickItem* up = item; up; up = up->parentItem())
    if (!up->isVisible() || !up->isEnabled() || up->opacity() < 0.99) return false;
  return true;
}

// Where a text item draws its text: inside its padding, placed by its alignment (a check box's label
// item also spans the box).
inline QRectF textArea(const QQuickItem* text) {
  const qreal left = text->property("leftPadding").toReal(), right = text->property("rightPadding").toReal();
  const qreal top = text->property("topPadding").toReal(), bottom = text->property("bottomPadding").toReal();
  const qreal width = std::min(text->property("contentWidth").toReal(), text->width() - left - right);
  const qreal height = std::min(text->property("contentHeight").toReal(), text->height() - top - bottom);
  if (!(width > 4) || !(height > 4)) return QRectF(0, 0, text->width(), text->height());
  const int horizontal = text->property("horizontalAlignment").toInt();
  const int vertical = text->property("verticalAlignment").toInt();
  const qreal freeX = text->width() - left - right - width, freeY = text->height() - top - bottom - height;
  const qreal x = left + (horizontal & Qt::AlignRight ? freeX : horizontal & Qt::AlignHCenter ? freeX / 2 : 0);
  const qreal y = top + (vertical & Qt::AlignBottom ? freeY : vertical & Qt::AlignVCenter ? freeY / 2 : 0);
  return QRectF(x, y, width, height);
}

// The colour behind a text item: the commonest of the colours just inside the four corners of its text,
// none when the item lies off the picture.
inline QColor behind(const QImage& picture, const QQuickItem* text) {
  QList<QColor> corners;
  const QRectF area = textArea(text);
  for (const QPointF corner : {area.topLeft() + QPointF(1, 1), area.topRight() + QPointF(-2, 1),
                               area.bottomLeft() + QPointF(1, -2), area.bottomRight() + QPointF(-2, -2)}) {
    const QPoint point = text->mapToScene(corner).toPoint();
    if (picture.rect().contains(point)) corners << picture.pixelColor(point);
  }
  if (corners.isEmpty()) return {};
  return *std::max_element(corners.begin(), corners.end(), [&](QColor a, QColor b) {
    return std::count(corners.begin(), corners.end(), a) < std::count(corners.begin(), corners.end(), b);
  });
}

// Large text in WCAG's sense (24 px, or 18.7 px bold) and icon glyphs need 3:1, other text 4.5:1.
inline double minimumFor(const QQuickItem* text, const QString& iconFamily) {
  const QFont font = text->property("font").value<QFont>();
  const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
  const bool large = size >= 24 || (size >= 18.66 && font.bold());
  return large || font.family() == iconFamily ? 3.0 : 4.5;
}

// Whether the item's text lies whole inside every clipping item above it (a list's entry scrolled half
// out of its list is read once it is scrolled in).
inline bool unclipped(const QQuickItem* text) {
  const QRectF area = text->mapRectToScene(textArea(text));
  for (const QQuickItem* up = text->parentItem(); up; up = up->parentItem())
    if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(area)) return false;
  return true;
}

struct TextReading {
  QString text;
  QColor colour, background;
  double ratio = 21, minimum = 4.5;
  bool bold = false;
};

// Every visible text below the root (with its own colour, drawn on the picture), each against what is
// behind it. Texts hidden on purpose (a transparent colour) and empty ones are left out.
inline QList<TextReading> readTexts(const QImage& picture, QQuickItem* root, const QString& iconFamily) {
  QList<TextReading> readings;
  std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    if (!item->isVisible() || item->opacity() < 0.01) return;
    if ((item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
        !item->property("text").toString().trimmed().isEmpty() && item->width() > 4 && item->height() > 4 &&
        shownAndEnabled(item)) {
      const QColor colour = item->property("color").value<QColor>();
      const QColor background = behind(picture, item);
      if (colour.alpha() >= 16 && background.isValid() && unclipped(item)) {
        // A translucent text reads as its colour laid over what is behind it.
        const QColor seen =
            QColor::fromRgbF(float(colour.redF() * colour.alphaF() + background.redF() * (1 - colour.alphaF())),
                             float(colour.greenF() * colour.alphaF() + background.greenF() * (1 - colour.alphaF())),
                             float(colour.blueF() * colour.alphaF() + background.blueF() * (1 - colour.alphaF())));
        readings << TextReading{item->property("text").toString(),
                                colour,
                                background,
                                contrastRatio(seen, background),
                                minimumFor(item, iconFamily),
                                item->property("font").value<QFont>().bold()};
      }
    }
    for (QQuickItem* child : item->childItems()) visit(child);
  };
  visit(root);
  return readings;
}

// How far an item's edge stands out from what lies around it: the strongest contrast between the pixels
// just inside its left edge, half way down (an outline or its fill), and the one `outside` pixels to
// its left, past its shadow.
inline double edgeContrast(const QImage& picture, const QQuickItem* item, qreal outside = 8) {
  const auto at = [&](qreal x) {
    return picture.pixelColor(item->mapToScene(QPointF(x, item->height() / 2)).toPoint());
  };
  const QColor around = at(-outside);
  return std::max({contrastRatio(at(0), around), contrastRatio(at(1), around), contrastRatio(at(3), around)});
}

// The contrast of a slider's track where it is not yet filled (its right end) with the page just above it.
inline double trackContrast(const QImage& picture, const QQuickItem* slider) {
  const auto* track = slider->property("background").value<QQuickItem*>();
  const QPointF end = track->mapToScene(QPointF(track->width() - 3, track->height() / 2));
  const QPointF above = track->mapToScene(QPointF(track->width() - 3, -12));
  return contrastRatio(picture.pixelColor(end.toPoint()), picture.pixelColor(above.toPoint()));
}

// The part of an item the clipping items above it let show, in scene coordinates.
inline QRectF shownRect(const QQuickItem* item) {
  QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
    if (up->clip()) rect &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
  return rect;
}

// Each visible button and field below the root that any part of the floating item lies over.
inline QStringList under(QQuickItem* root, const QQuickItem* floating) {
  QStringList found;
  const QRectF over = floating->mapRectToScene(QRectF(0, 0, floating->width(), floating->height()));
  std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    if (!item->isVisible() || item == floating) return;
    const bool target =
        item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextField") || item->inherits("QQuickComboBox");
    if (target && shownAndEnabled(item) && shownRect(item).intersects(over))
      found << (item->objectName().isEmpty() ? item->property("text").toString() : item->objectName());
    for (QQuickItem* child : item->childItems()) visit(child);
  };
  visit(root);
  return found;
}

// The topmost item under a point of the scene that takes mouse presses (nothing when none does).
inline QQuickItem* pressTarget(QQuickItem* item, QPointF scenePoint) {
  if (!item->isVisible() || !item->isEnabled() || item->opacity() < 0.01) return nullptr;
  const QPointF local = item->mapFromScene(scenePoint);
  if (item->clip() && !item->contains(local)) return nullptr;
  QList<QQuickItem*> children = item->childItems();
  std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (QQuickItem* found = pressTarget(*child, scenePoint)) return found;
  // The window's overlay takes presses outside its popups only to close them: a tooltip or a list open
  // over the screen is checked with the overlay as the root.
  if (item->inherits("QQuickOverlay")) return nullptr;
  return item->acceptedMouseButtons() != Qt::NoButton && item->contains(local) ? item : nullptr;
}

// Each visible button and field below the root whose centre a press would not reach, and what covers it.
// One scrolled out of its list (its centre clipped away) is not on show, so not covered.
inline QStringList coveredTargets(QQuickWindow* window, QQuickItem* root) {
  QStringList covered;
  std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
    if (!item->isVisible()) return;
    const bool target =
        item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextField") || item->inherits("QQuickComboBox");
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (target && shownAndEnabled(item) && item->width() > 4 && item->height() > 4 &&
        shownRect(item).contains(centre)) {
      const QRectF _window(QPointF(0, 0), window->size());
      QQuickItem* found = _window.contains(centre) ? pressTarget(window->contentItem(), centre) : item;
      bool reached = false;
      for (QQuickItem* up = found; up && !reached; up = up->parentItem()) reached = up == item;
      for (QQuickItem* up = item; up && !reached; up = up->parentItem()) reached = up == found;  // a flickable
      if (!reached) {
        const QString name = item->objectName().isEmpty() ? item->property("text").toString() : item->objectName();
        const QString by = !found                          ? QStringLiteral("nothing")
                           : found->objectName().isEmpty() ? QString::fromLatin1(found->metaObject()->className())
                                                           : found->objectName();
        covered
            << QStringLiteral("%1 (%2) under %3").arg(name, QString::fromLatin1(item->metaObject()->className()), by);
      }
    }
    for (QQuickItem* child : item->childItems()) visit(child);
  };
  visit(root);
  return covered;
}

}  // namespace screen_check
