// The weight statistics screen's state: the body weight and body-fat values of the signed-in user's saved
// workouts over a period of its own, shown as two curves once the user has accepted a medical disclaimer
// (asked again at every opening of the screen; declining closes it).
#pragma once

#include <corvane/date_time.h>
#include <corvane/document_store.h>

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

#include <qcorotask.h>

// One saved workout on the curves.
struct WeightRow {
  corvane::LocalDateTime date;
  std::optional<double> weight;  // "poids" read by decimalValue, when it is a number
  std::optional<double> fat;     // "masseGrasse" likewise

  static WeightRow fromDocument(const corvane::ValueMap& document);
};

class WeightStatsPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

  // The period handed over by the statistics screen; read once, when the screen starts.
  Q_PROPERTY(QString selectedPeriod READ selectedPeriod WRITE setSelectedPeriod NOTIFY selectedPeriodChanged)
  // The period shown and loaded.
  Q_PROPERTY(QString selectedPeriodLocal READ selectedPeriodLocal NOTIFY selectedPeriodLocalChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool disclaimerAccepted READ disclaimerAccepted NOTIFY disclaimerAcceptedChanged)
  Q_PROPERTY(bool hasWeight READ hasWeight NOTIFY chartDataChanged)
  Q_PROPERTY(bool hasFat READ hasFat NOTIFY chartDataChanged)

 public:
  explicit WeightStatsPageState(QObject* parent = nullptr);

  const QString& selectedPeriod() const { return _selectedPeriod; }
  void setSelectedPeriod(const QString& period);
  const QString& selectedPeriodLocal() const { return _selectedPeriodLocal; }
  bool loading() const { return _isLoading; }
  bool disclaimerAccepted() const { return _disclaimerAccepted; }
  bool hasWeight() const { return _minWeight.has_value(); }
  bool hasFat() const { return _minFat.has_value(); }
  // The value axes: the extremes widened by 2 on both sides (0 while there is no value).
  double weightAxisMin() const { return _minWeight.value_or(2) - 2; }
  double weightAxisMax() const { return _maxWeight.value_or(-2) + 2; }
  double fatAxisMin() const { return _minFat.value_or(2) - 2; }
  double fatAxisMax() const { return _maxFat.value_or(-2) + 2; }
  // The date axis's label format: abbreviated months over 12 months, month and day otherwise, in the
  // order of the interface's language, whose month names the labels take.
  QString dateFormat() const;
  QString localeName() const;
  // The date axis's range in milliseconds since the epoch: the first to the last workout, widened a little
  // so that the markers at both ends show whole (a day around a single workout).
  double dateMin() const;
  double dateMax() const;
  const std::vector<WeightRow>& chartData() const { return _chartData; }
  std::optional<double> minWeight() const { return _minWeight; }
  std::optional<double> maxWeight() const { return _maxWeight; }
  std::optional<double> minFat() const { return _minFat; }
  std::optional<double> maxFat() const { return _maxFat; }

  // Copies the handed-over period and starts the first load.
  void initState();
  void classBegin() override {}
  void componentComplete() override { initState(); }

  // The period selector: another period reloads (without asking the disclaimer again); the shown one does
  // nothing.
  Q_INVOKABLE void selectPeriod(const QString& period);
  // A round step between a value axis's labels for a range, so that it holds four to ten of them.
  Q_INVOKABLE static double tickInterval(double range);
  // The back button: closes the screen.
  Q_INVOKABLE void close();
  // The point of a curve nearest to the date x (milliseconds since the epoch); NaN, NaN when it has none.
  Q_INVOKABLE QPointF nearestPoint(bool fat, double x) const;
  // A point's tooltip: the series name over "date : value".
  Q_INVOKABLE QString tooltipText(const QPointF& point, const QString& name) const;
  // Fills a chart's line series (a QXYSeries) with the rows' weights (fat false) or body fats: x the
  // workout's date in milliseconds since the epoch, y the value, in the rows' order; circle markers of 8 by 8
  // with a border of 2 in the line's colour around `fill`. Sets the chart's date axis (the range and format
  // above) and value axis (the extremes widened by 2, round steps, the name as its title); the axes' labels
  // and grid take the given colours. The chart library draws it (chart_curve.h).
  struct ChartStyle {
    QString name;  // the series' name and the value axis's title
    QColor line, fill, text, grid;
  };
  void fillSeries(QObject* series, bool fat, const ChartStyle& style) const;
  Q_INVOKABLE void fillSeries(QObject* series, bool fat, const QString& name, const QColor& line, const QColor& fill,
                              const QColor& text, const QColor& grid) const {
    fillSeries(series, fat, ChartStyle{name, line, fill, text, grid});
  }

  // The operations, awaited as they are by tests.
  QCoro::Task<> _loadChartData();
  QCoro::Task<> _showDisclaimerDialog();

 signals:
  void selectedPeriodChanged();
  void selectedPeriodLocalChanged();
  void loadingChanged();
  void disclaimerAcceptedChanged();
  // The loaded rows, their extremes with them.
  void chartDataChanged();
  // The screen asked to be closed (the disclaimer was declined); the navigator has popped it.
  void closed();

 private:
  void setSelectedPeriodLocal(const QString& period);
  void setLoading(bool loading);
  // After the current event: asks the disclaimer when there is something to show and it is not accepted.
  void _scheduleDisclaimer();

  QString _selectedPeriod = QStringLiteral("7days");
  bool _disclaimerAccepted = false;
  bool _disclaimerOpen = false;  // one dialog at a time, however often the step is scheduled
  QString _selectedPeriodLocal = QStringLiteral("7days");
  bool _isLoading = true;
  std::vector<WeightRow> _chartData;
  std::optional<double> _minWeight, _maxWeight, _minFat, _maxFat;
  uint64_t _loadGeneration = 0;
  bool _started = false;
};
