// The chart library stats_charts: draws a curve on a Qt Charts line series and styles its axes.
#include "chart_curve.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

extern "C" Q_DECL_EXPORT void vorbelDrawChartCurve(QObject* target, const ChartCurve& curve) {
  auto* series = qobject_cast<QXYSeries*>(target);
  if (!series) return;
  series->replace(curve.points);
  series->setName(curve.name);
  series->setColor(curve.line);
  series->setPointsVisible(true);
  // The marker: a circle of 8 by 8 whose border of 2 takes the line's colour, drawn at twice the size for
  // sharp edges on dense screens.
  constexpr int kScale = 2;
  QImage marker(8 * kScale, 8 * kScale, QImage::Format_ARGB32_Premultiplied);
  marker.fill(Qt::transparent);
  {
    QPainter painter(&marker);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(curve.line, 2 * kScale));
    painter.setBrush(curve.fill);
    painter.drawEllipse(QRectF(kScale, kScale, 6 * kScale, 6 * kScale));
  }
  series->setMarkerSize(8);
  series->setLightMarker(marker);

  // The axes are styled here, after the chart attached them: the chart's theme restyles an axis it attaches.
  if (QChart* chart = series->chart()) chart->setLocale(curve.locale);
  if (curve.points.isEmpty()) return;  // an empty range would leave the date axis without labels
  for (QAbstractAxis* axis : series->attachedAxes()) {
    axis->setLabelsColor(curve.text);
    axis->setGridLineColor(curve.grid);
    axis->setLineVisible(false);
    if (auto* dates = qobject_cast<QDateTimeAxis*>(axis)) {
      dates->setFormat(curve.dateFormat);
      dates->setTickCount(curve.dateTicks);
      dates->setRange(QDateTime::fromMSecsSinceEpoch(qint64(curve.dateMin)),
                      QDateTime::fromMSecsSinceEpoch(qint64(curve.dateMax)));
    } else if (auto* values = qobject_cast<QValueAxis*>(axis)) {
      values->setRange(curve.valueMin, curve.valueMax);
      values->setTickType(QValueAxis::TicksDynamic);
      values->setTickAnchor(0);
      values->setTickInterval(curve.valueStep);
      values->setLabelFormat(curve.valueFormat);
      values->setTitleText(curve.name);
      values->setTitleBrush(curve.text);
    }
  }
}
