// The statistics screen's state: the signed-in user's saved workouts of a period (7 days, 30 days or 12
// months) summed up in six cards, each with a total and an average, and the way to the weight curves.
#pragma once

#include "record_list_model.h"

#include <corvane/document_store.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

#include <qcorotask.h>

// What the cards count of one saved workout.
struct StatsRow {
  int64_t exercises = 0;     // entries of "exercises" when it is a list
  int64_t cardio = 0;        // entries of "cardioExercises" when it is a list
  int64_t duration = 0;      // "totalDuration" when it is an integer, in seconds
  double tonnage = 0.0;      // "totalTonnage" when it is a number
  int64_t muscleGroups = 0;  // entries of "muscleGroups" set to true

  // Throws corvane::TypeError when "muscleGroups" is neither a map nor null.
  static StatsRow fromDocument(const corvane::ValueMap& document);
};

struct StatsCard {
  QString title;
  QString value;
  QString subtitle;
  friend bool operator==(const StatsCard&, const StatsCard&) = default;
};

// Roles: title, value, subtitle.
class StatsCardModel : public RecordListModel<StatsCard> {
 public:
  explicit StatsCardModel(QObject* parent = nullptr);
};

class StatsPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(QString selectedPeriod READ selectedPeriod NOTIFY selectedPeriodChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // The cards in order.
  Q_PROPERTY(RecordModel* cards READ cards CONSTANT)

 public:
  // Starts loading the default period, "7days".
  explicit StatsPageState(QObject* parent = nullptr);

  const QString& selectedPeriod() const { return _selectedPeriod; }
  bool loading() const { return _isLoading; }
  const std::vector<StatsRow>& rows() const { return _stats; }

  // The period selector: any entry, the current one too, goes back to loading and loads again.
  Q_INVOKABLE void selectPeriod(const QString& period);
  // The app bar's scale button: the weight curves of the same period once the period's workouts are
  // loaded; otherwise a short message that they are still coming.
  Q_INVOKABLE void openWeightStats();

  // The cards of the rows for the period, with tonnage under the unit's label (shown as stored).
  static std::vector<StatsCard> buildCards(const std::vector<StatsRow>& rows, const QString& period,
                                           const QString& unit);
  StatsCardModel* cards() const { return _cards; }

  // Whole hours, "h" and two digits of minutes; seconds below a minute are dropped: 3725 gives 1h02.
  static QString _formatDuration(int64_t seconds);
  // x with exactly `digits` digits after a point, rounded to the nearest, halves up: 2.25 gives 2.3.
  static QString fixed(double x, int digits);

  // Loads the rows of the selected period; awaited as it is by tests.
  QCoro::Task<> _loadStats();

 signals:
  void selectedPeriodChanged();
  void loadingChanged();

 private:
  void setLoading(bool loading);
  // The cards of the loaded rows, with the unit as it is now.
  void showCards();

  QString _selectedPeriod = QStringLiteral("7days");
  bool _isLoading = true;
  std::vector<StatsRow> _stats;
  StatsCardModel* _cards;
  // The newest load: an earlier one that ends after it is dropped.
  uint64_t _loadGeneration = 0;
};
