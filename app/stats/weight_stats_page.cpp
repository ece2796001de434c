/*
 * Loads the signed-in user's saved workouts for the screen's own period, keeps each row's weight
 * and body fat with their extremes, and after each finished load asks the medical disclaimer once;
 * declining it pops the screen. initState copies the handed-over period once and starts the first
 * load, and selectPeriod reloads for another period. Each load takes a new generation number, so a
 * result that arrives after a newer load began is dropped. The chart reads the rows through
 * fillSeries, nearestPoint and tooltipText, which share dateFormat and the padded date range.
 */
#include "weight_stats_page.h"

#include "app_localizations.h"
#include "app_logging.h"
#include "assign_changed.h"
#include "chart_curve.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "router.h"
#include "seance_document.h"
#include "stats_period.h"

#include <corvane/auth_client.h>

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

using corvane::Value;

WeightRow WeightRow::fromDocument(const corvane::ValueMap& document) {
  const Value& date = document.value("date");
  // A document whose date is not a timestamp throws rather than being read as a row without a
  // date.
  if (!date.isTimestamp()) throw corvane::TypeError(QStringLiteral("\"date\" is not a timestamp"));
  return {corvane::LocalDateTime::fromTimestamp(date.toTimestamp()), decimalValue(document.value("poids")),
          decimalValue(document.value("masseGrasse"))};
}

WeightStatsPageState::WeightStatsPageState(QObject* parent) : QObject(parent) {}

void WeightStatsPageState::setSelectedPeriod(const QString& period) {
  if (assignChanged(_selectedPeriod, period)) emit selectedPeriodChanged();
}

void WeightStatsPageState::setSelectedPeriodLocal(const QString& period) {
  if (assignChanged(_selectedPeriodLocal, period)) emit selectedPeriodLocalChanged();
}

void WeightStatsPageState::setLoading(bool loading) {
  if (assignChanged(_isLoading, loading)) emit loadingChanged();
}

void WeightStatsPageState::initState() {
  // componentComplete calls this too, so the guard keeps a second call from starting a second
  // load.
  if (_started) return;
  _started = true;
  setSelectedPeriodLocal(_selectedPeriod);
  startDetached(this, _loadChartData(), lcStats, "[WeightStatsPage] loading");
}

void WeightStatsPageState::selectPeriod(const QString& period) {
  // Returning before any setter keeps loadingChanged silent when the shown period is chosen again.
  if (period == _selectedPeriodLocal) return;
  setSelectedPeriodLocal(period);
  startDetached(this, _loadChartData(), lcStats, "[WeightStatsPage] loading");
}

QString WeightStatsPageState::dateFormat() const {
  if (_selectedPeriodLocal == QLatin1String("12months")) return QStringLiteral("MMM");
  // Month and day in the order of the labels' language.
  const QString shortDate = QLocale(localeName()).dateFormat(QLocale::ShortFormat);
  // A locale short format such as "dd/MM/yyyy" has 'd' at 0 before 'M' at 3, giving "d MMM";
  // "M/d/yy" gives "MMM d".
  return shortDate.indexOf(QLatin1Char('d')) < shortDate.indexOf(QLatin1Char('M')) ? QStringLiteral("d MMM")
                                                                                   : QStringLiteral("MMM d");
}

QString WeightStatsPageState::localeName() const { return AppLocalizations::language(); }

double WeightStatsPageState::dateMin() const {
  if (_chartData.empty()) return 0;
  const double first = double(_chartData.front().date.millisSinceEpoch());
  const double span = double(_chartData.back().date.millisSinceEpoch()) - first;
  // The pad is 4% of the span, so a ten-day span (864000000 ms) gains 34560000 ms at each end; a
  // zero span gains 12 hours at each end.
  return first - (span > 0 ? span * 0.04 : 43200000.0);
}

double WeightStatsPageState::dateMax() const {
  if (_chartData.empty()) return 0;
  const double last = double(_chartData.back().date.millisSinceEpoch());
  const double span = last - double(_chartData.front().date.millisSinceEpoch());
  return last + (span > 0 ? span * 0.04 : 43200000.0);
}

QCoro::Task<> WeightStatsPageState::_loadChartData() {
  QPointer<WeightStatsPageState> self(this);
  // Taken before the first await, so any load started later raises the counter and this one's
  // result is ignored.
  const uint64_t generation = ++_loadGeneration;
  setLoading(true);
  const std::optional<corvane::User>& user = corvane::AuthClient::instance().currentUser();
  // Without a user the rows and extremes are left as they were and no disclaimer is scheduled.
  if (!user) {
    setLoading(false);
    co_return;
  }
  try {
    std::optional<std::vector<WeightRow>> rows = co_await stats_period::readRows<WeightRow>(
        user->uid, stats_period::start(_selectedPeriodLocal), &WeightRow::fromDocument, QPointer<QObject>(this));
    // A closed screen, or a newer period chosen meanwhile: this result is no longer wanted.
    if (!rows || !self || generation != self->_loadGeneration) co_return;
    _chartData = std::move(*rows);
    // Cleared so that a period without values leaves hasWeight and hasFat false; value_or seeds
    // each extreme with the first value found.
    _minWeight = _maxWeight = _minFat = _maxFat = std::nullopt;
    for (const WeightRow& row : _chartData) {
      if (row.weight) {
        _minWeight = std::min(_minWeight.value_or(*row.weight), *row.weight);
        _maxWeight = std::max(_maxWeight.value_or(*row.weight), *row.weight);
      }
      if (row.fat) {
        _minFat = std::min(_minFat.value_or(*row.fat), *row.fat);
        _maxFat = std::max(_maxFat.value_or(*row.fat), *row.fat);
      }
    }
    emit chartDataChanged();
  } catch (const std::exception& e) {
    // A stale failure is dropped silently; the current one is logged while the earlier rows and
    // extremes stay on show.
    if (!self || generation != self->_loadGeneration) co_return;
    qCDebug(lcStats).noquote() << QStringLiteral("Error loading chart data for WeightStatsPage: ") +
                                      QString::fromUtf8(e.what());
  }
  setLoading(false);
  // Scheduled after every completed load; the checks inside the timer stop it once accepted or
  // while another dialog is open.
  _scheduleDisclaimer();
}

void WeightStatsPageState::_scheduleDisclaimer() {
  // With this as the context the call is dropped if the object is gone, and a load started
  // meanwhile makes it wait for that load's own scheduling.
  QTimer::singleShot(0, this, [this] {
    if (_disclaimerAccepted || _disclaimerOpen || _isLoading || (!hasWeight() && !hasFat())) return;
    startDetached(this, _showDisclaimerDialog(), lcStats, "[WeightStatsPage] disclaimer");
  });
}

QCoro::Task<> WeightStatsPageState::_showDisclaimerDialog() {
  QPointer<WeightStatsPageState> self(this);
  // Set before awaiting, so schedules made while the dialog is up do not open a second one.
  _disclaimerOpen = true;
  const bool accepted =
      co_await DialogService::instance().confirm(qtTrId("medicalDisclaimer"), qtTrId("medicalDisclaimerText"),
                                                 qtTrId("no"), qtTrId("yes"), false, /*dismissible=*/false);
  if (!self) co_return;
  _disclaimerOpen = false;
  if (accepted) {
    _disclaimerAccepted = true;
    emit disclaimerAcceptedChanged();
    co_return;
  }
  // The flag stays false, so a new opening of the screen asks again.
  close();
}

double WeightStatsPageState::tickInterval(double range) {
  // Zero, negative, NaN or infinite ranges get a step of 1.
  if (!(range > 0) || !std::isfinite(range)) return 1;
  const double magnitude = std::pow(10.0, std::floor(std::log10(range / 4)));
  for (const double step : {1.0, 2.0, 5.0, 10.0})
    if (range / (step * magnitude) <= 10) return step * magnitude;
  return 10 * magnitude;
}

void WeightStatsPageState::close() {
  AppRouter::router()->shellNavigator()->pop();
  emit closed();
}

QPointF WeightStatsPageState::nearestPoint(bool fat, double x) const {
  const WeightRow* nearest = nullptr;
  for (const WeightRow& row : _chartData) {
    // Rows without the requested value are skipped; the strict comparison keeps the earlier row
    // when two rows are equally near.
    if (!(fat ? row.fat : row.weight)) continue;
    if (!nearest ||
        std::fabs(double(row.date.millisSinceEpoch()) - x) < std::fabs(double(nearest->date.millisSinceEpoch()) - x))
      nearest = &row;
  }
  if (!nearest) return {qQNaN(), qQNaN()};
  return {double(nearest->date.millisSinceEpoch()), *(fat ? nearest->fat : nearest->weight)};
}

QString WeightStatsPageState::tooltipText(const QPointF& point, const QString& name) const {
  const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(point.x()));
  // The date uses the axis's label format; QString::number prints 18.0 as "18".
  return name + QLatin1Char('\n') + QLocale(localeName()).toString(date, dateFormat()) + QStringLiteral(" : ") +
         QString::number(point.y());
}

void WeightStatsPageState::fillSeries(QObject* series, bool fat, const ChartStyle& style) const {
  ChartCurve curve;
  curve.name = style.name;
  curve.line = style.line;
  curve.fill = style.fill;
  curve.text = style.text;
  curve.grid = style.grid;
  curve.locale = QLocale(localeName());
  curve.dateFormat = dateFormat();
  curve.points.reserve(static_cast<qsizetype>(_chartData.size()));
  for (const WeightRow& row : _chartData) {
    const std::optional<double>& value = fat ? row.fat : row.weight;
    if (value) curve.points.append(QPointF(double(row.date.millisSinceEpoch()), *value));
  }
  // No more labels than days (months over 12 months), so that two labels never read the same.
  const double unitMs = (_selectedPeriodLocal == QLatin1String("12months") ? 30.0 : 1.0) * 86400000.0;
  // Two rows two days apart give 2 days plus 4% padding at each end, about 2.16 days, so 2 + 1 = 3
  // labels; a single row gives 1 + 1 = 2.
  curve.dateTicks = std::clamp(int((dateMax() - dateMin()) / unitMs) + 1, 2, 5);
  curve.dateMin = dateMin();
  curve.dateMax = dateMax();
  curve.valueMin = fat ? fatAxisMin() : weightAxisMin();
  curve.valueMax = fat ? fatAxisMax() : weightAxisMax();
  curve.valueStep = tickInterval(curve.valueMax - curve.valueMin);
  curve.valueFormat = curve.valueStep < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f");
  drawChartCurve(series, curve);
}
