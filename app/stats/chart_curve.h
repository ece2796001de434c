// A curve as a Qt Charts line series shows it: its points and the look of the series and its axes. The
// library stats_charts (beside the application library) draws it; it is loaded when the first curve is
// drawn, so that the program starts without Qt Charts and the OpenGL widgets it pulls in.
#pragma once

#include <QColor>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QString>

struct ChartCurve {
  QList<QPointF> points;  // x in milliseconds since the epoch
  QString name;           // the series' name and the value axis's title
  QColor line, fill, text, grid;
  QLocale locale;
  // The date axis: its label format, how many labels, its range in milliseconds since the epoch.
  QString dateFormat;
  int dateTicks = 2;
  double dateMin = 0, dateMax = 0;
  // The value axis: its range, the step between its labels and their printf format.
  double valueMin = 0, valueMax = 0, valueStep = 1;
  QString valueFormat;
};

// Draws `curve` on `series` (a Qt Charts QXYSeries). Without the chart library the series stays as it is
// and the log says why (once).
void drawChartCurve(QObject* series, const ChartCurve& curve);

// The chart library's entry point (an extern "C" function of that name) and its type.
inline constexpr char kDrawChartCurveSymbol[] = "vorbelDrawChartCurve";
using DrawChartCurve = void (*)(QObject* series, const ChartCurve& curve);
