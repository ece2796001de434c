// The chart library stats_charts: draws a curve on a Qt Charts line series and styles its axes.
#include "chart_curve.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

namespace {

// The chart draws a value axis's title along the plot's height and cuts one longer than that ("Évolution de
// la masse gra…"): the title is broken between words onto as many lines as it needs instead.
QString titleLines(const QString& title, const QFont& font, qreal room) {
  const QFontMetricsF metrics(font);
  if (!(room > 0) || metrics.horizontalAdvance(title) <= room) return title.toHtmlEscaped();
  QStringList lines;
  for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= room)
      lines.last() += QLatin1Char(' ') + word;
    else
      lines << word;
  }
  for (QString& line : lines) line = line.toHtmlEscaped();
  return lines.join(QStringLiteral("<br>"));
}

// Sets the title and keeps it broken to the plot's height, which is known once the chart is laid out.
constexpr char kTitle[] = "vorbelTitle";
// The text's own margins inside the room the chart gives the title.
constexpr qreal kTitleMargins = 12;

void setValueTitle(QChart* chart, QValueAxis* axis, const QString& title) {
  const bool following = axis->property(kTitle).isValid();
  axis->setProperty(kTitle, title);
  const auto fit = [chart, axis] {
    axis->setTitleText(
        titleLines(axis->property(kTitle).toString(), axis->titleFont(), chart->plotArea().height() - kTitleMargins));
  };
  fit();
  if (!following) QObject::connect(chart, &QChart::plotAreaChanged, axis, fit);
}

}  // namespace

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
  QChart* chart = series->chart();
  if (chart) chart->setLocale(curve.locale);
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
      if (chart) setValueTitle(chart, values, curve.name);  // an axis is attached through a chart
      values->setTitleBrush(curve.text);
    }
  }
}
