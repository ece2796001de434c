/*
 * Turns stored workout documents into rows, loads the rows of the selected period, and shows them
 * as cards. The constructor and selectPeriod each start a detached _loadStats coroutine. It reads
 * the rows through stats_period::readRows and stores them in _stats, then showCards builds the
 * cards with the current unit and assigns them to the model before loading ends. A generation
 * counter lets only the newest load write its result. fixed rounds the exact binary value of a
 * double, using the locale-independent std::to_chars.
 */
#include "stats_page.h"

#include "app_logging.h"
#include "assign_changed.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "holder_scope.h"
#include "router.h"
#include "stats_period.h"
#include "unit_provider.h"

#include <corvane/auth_client.h>

#include <QDebug>
#include <QPointer>

#include <array>
#include <charconv>
#include <cmath>
#include <string>

using corvane::Value;

StatsRow StatsRow::fromDocument(const corvane::ValueMap& document) {
  StatsRow row;
  const Value& exercises = document.value("exercises");
  // Only the entry count matters; a text such as "4" in place of a list leaves the count at 0.
  if (exercises.isList()) row.exercises = static_cast<int64_t>(exercises.toList().size());
  const Value& cardio = document.value("cardioExercises");
  if (cardio.isList()) row.cardio = static_cast<int64_t>(cardio.toList().size());
  const Value& duration = document.value("totalDuration");
  // Only an integer counts, so a stored 3600.0 leaves the duration at 0.
  if (duration.isInt()) row.duration = duration.toInt();
  const Value& tonnage = document.value("totalTonnage");
  if (tonnage.isNumber()) row.tonnage = tonnage.toNumber();
  const Value& groups = document.value("muscleGroups");
  if (groups.isMap()) {
    // Only boolean true counts: {chest: true, back: false, x: "true"} gives 1.
    for (const auto& [key, selected] : groups.toMap())
      if (selected.isBool() && selected.toBool()) ++row.muscleGroups;
  } else if (!groups.isNull()) {
    // The exception leaves readRows and reaches the catch in _loadStats, which ends the load with
    // the earlier rows kept.
    throw corvane::TypeError(
        QStringLiteral("\"muscleGroups\" is a %1, not a map").arg(QString::fromLatin1(Value::typeName(groups.type()))));
  }
  return row;
}

StatsCardModel::StatsCardModel(QObject* parent)
    : RecordListModel({field("title", &StatsCard::title), field("value", &StatsCard::value),
                       field("subtitle", &StatsCard::subtitle)},
                      parent) {}

StatsPageState::StatsPageState(QObject* parent) : QObject(parent), _cards(new StatsCardModel(this)) {
  // No setLoading(true) is needed here, since _isLoading already starts true.
  startDetached(this, _loadStats(), lcStats, "[StatsPage] loading");
}

void StatsPageState::selectPeriod(const QString& period) {
  if (assignChanged(_selectedPeriod, period)) emit selectedPeriodChanged();
  // Loading is shown and a new load starts even when the period has not changed.
  setLoading(true);
  startDetached(this, _loadStats(), lcStats, "[StatsPage] loading");
}

void StatsPageState::setLoading(bool loading) {
  if (assignChanged(_isLoading, loading)) emit loadingChanged();
}

void StatsPageState::openWeightStats() {
  // An empty _stats means either nothing has loaded yet or the period holds no workout; both show
  // the message.
  if (_isLoading || _stats.empty()) {
    DialogService::instance().showMessage(QStringLiteral("Chargement des données..."));
    return;
  }
  AppRouter::router()->shellNavigator()->push(QUrl(QStringLiteral("stats/WeightStatsPage.qml")),
                                              {{QStringLiteral("selectedPeriod"), _selectedPeriod}});
}

QCoro::Task<> StatsPageState::_loadStats() {
  // The coroutine can outlive the object across co_await, so self is checked before any member is
  // touched after a suspension.
  QPointer<StatsPageState> self(this);
  // Each new load raises the counter, so an earlier load still running sees a mismatch when it
  // resumes and drops its result.
  const uint64_t generation = ++_loadGeneration;
  const std::optional<corvane::User>& user = corvane::AuthClient::instance().currentUser();
  // Signed out: the indicator stays (the router keeps signed-out users off this screen).
  if (!user) co_return;
  try {
    std::optional<std::vector<StatsRow>> rows = co_await stats_period::readRows<StatsRow>(
        user->uid, stats_period::start(_selectedPeriod), &StatsRow::fromDocument, QPointer<QObject>(this));
    // A closed screen, or a newer period chosen meanwhile: this result is no longer wanted.
    if (!rows || !self || generation != self->_loadGeneration) co_return;
    _stats = std::move(*rows);
  } catch (const std::exception& e) {
    // Only the newest load reports its failure; it then falls through so the old rows are shown
    // again and loading ends.
    if (!self || generation != self->_loadGeneration) co_return;
    qCDebug(lcStats).noquote() << QStringLiteral("Error loading stats: ") + QString::fromUtf8(e.what());
  }
  showCards();
  setLoading(false);
}

std::vector<StatsCard> StatsPageState::buildCards(const std::vector<StatsRow>& rows, const QString& period,
                                                  const QString& unit) {
  int64_t exercises = 0, groups = 0, cardio = 0, duration = 0;
  // These count the workouts with a nonzero figure, so the averages leave out workouts without
  // one: exercises 4, 0 and 5 average 9/2 = 4.5.
  int64_t withExercises = 0, withGroups = 0, withDuration = 0, withTonnage = 0;
  double tonnage = 0.0;
  for (const StatsRow& row : rows) {
    exercises += row.exercises;
    withExercises += row.exercises > 0;
    groups += row.muscleGroups;
    withGroups += row.muscleGroups > 0;
    cardio += row.cardio;
    duration += row.duration;
    withDuration += row.duration > 0;
    tonnage += row.tonnage;
    withTonnage += row.tonnage > 0;
  }
  // Unknown periods divide by 365 (see stats_period::divisor).
  const double days = stats_period::divisor(period);
  const double averageExercises = withExercises ? double(exercises) / double(withExercises) : 0.0;
  const double averageGroups = withGroups ? double(groups) / double(withGroups) : 0.0;
  // Integer division truncates: 5500 s over 3 workouts gives 1833 s.
  const int64_t averageDuration = withDuration ? duration / withDuration : 0;
  const QString perDay = QStringLiteral("/") + qtTrId("perDayUnit");
  const QString perWorkout = QStringLiteral("/") + qtTrId("perWorkoutUnit");

  std::vector<StatsCard> cards = {
      {qtTrId("workoutsStat"), QString::number(rows.size()), fixed(double(rows.size()) / days, 1) + perDay},
      {qtTrId("exercisesHeading"), QString::number(exercises), fixed(averageExercises, 1) + perWorkout},
      {qtTrId("muscleGroupsStat"), QString::number(groups), fixed(averageGroups, 1) + perWorkout},
      {QStringLiteral("Cardio"), QString::number(cardio), fixed(double(cardio) / days, 1) + perDay},
      {qtTrId("averageDuration"), _formatDuration(averageDuration),
       qtTrId("totalDurationStats") + _formatDuration(duration)},
  };
  // The tonnage card appears only when the summed tonnage is positive, so there are five cards
  // otherwise.
  if (tonnage > 0) {
    const double averageTonnage = withTonnage ? tonnage / double(withTonnage) : 0.0;
    cards.push_back({qtTrId("totalTonnageLabel"), fixed(averageTonnage, 0) + " " + unit + perWorkout,
                     qtTrId("totalTonnageLabel") + ": " + fixed(tonnage, 0) + " " + unit});
  }
  return cards;
}

void StatsPageState::showCards() {
  // The unit as it is now; the cards follow a change of it at their next load.
  const QString unit =
      HolderScope::exists() ? HolderScope::instance().lookup<UnitProvider>()->getLocalizedUnit() : QStringLiteral("kg");
  _cards->assign(buildCards(_stats, _selectedPeriod, unit));
}

QString StatsPageState::_formatDuration(int64_t seconds) {
  const int64_t hours = seconds / 3600;
  // Adding 60 and taking the remainder again keeps the minutes in 0..59; for 3725, 62 % 60 gives
  // 2, shown as "1h02".
  const int64_t minutes = ((seconds / 60) % 60 + 60) % 60;
  return QString::number(hours) + QLatin1Char('h') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

QString StatsPageState::fixed(double x, int digits) {
  if (std::isnan(x)) return QStringLiteral("NaN");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // The exact decimal expansion: a double has at most 1074 binary digits after the point, so 1100
  // decimal ones hold it whole, and the first dropped digit alone decides (5 and above rounds up).
  constexpr int kExact = 1100;
  std::array<char, 309 + 1 + kExact> buffer;  // the largest double has 309 digits before the point
  const std::to_chars_result written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x), std::chars_format::fixed, kExact);
  const std::string text(buffer.data(), written.ptr);
  const size_t point = text.find('.');
  // kept holds the integer digits followed by the first `digits` fraction digits, with no point:
  // 9.96 with one digit gives "99".
  std::string kept = text.substr(0, point) + text.substr(point + 1, static_cast<size_t>(digits));
  // This is the first dropped digit. For 9.96 it is '6', so trailing 9s become 0 ("00"), and since
  // every digit carried, a '1' is prepended, giving "100".
  if (text[point + 1 + static_cast<size_t>(digits)] >= '5') {
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  // The last `digits` characters are the fraction: "100" splits into "10" and "0", giving "10.0".
  std::string result = kept.substr(0, kept.size() - static_cast<size_t>(digits));
  if (digits > 0) result += '.' + kept.substr(kept.size() - static_cast<size_t>(digits));
  // The sign comes from x itself, since the digits came from fabs(x). -0.0 gives no sign, while
  // -0.01 with one digit gives "-0.0".
  return (x < 0 ? QStringLiteral("-") : QString()) + QString::fromStdString(result);
}
