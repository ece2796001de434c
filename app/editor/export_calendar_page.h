// The administrator's calendar export: a paged list of the signed-in user's saved workouts, newest first,
// from which the ticked ones are written as all-day events into the configured Google calendar, with the
// access token that the Google sign-in kept in secure storage. Its texts are fixed French texts.
#pragma once

#include "saved_seance_model.h"

#include <corvane/auth_client.h>
#include <corvane/document_store.h>
#include <corvane/value.h>

#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include <qcorotask.h>

class ExportCalendarPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
  // The listed workouts, each with its box.
  Q_PROPERTY(RecordModel* rows READ rows CONSTANT)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectedCountChanged)

 public:
  static constexpr int kPageSize = 15;

  // Takes the signed-in user once and loads the first page (none without a user).
  explicit ExportCalendarPageState(QObject* parent = nullptr);

  bool loading() const { return _loading; }
  bool exporting() const { return _exporting; }
  bool hasMore() const { return _hasMore; }
  SavedSeanceModel* rows() const { return _rows; }
  int selectedCount() const;

  Q_INVOKABLE void setSelected(const QString& id, bool selected);
  Q_INVOKABLE void loadMore();
  Q_INVOKABLE void exportSelected();
  Q_INVOKABLE void back();

  // The operations, awaited as they are by tests.
  QCoro::Task<> _loadSeances(bool loadMore = false);
  QCoro::Task<> _exportSelectedSeances();
  QString _getLocalizedWorkoutType(const QString& type) const;

  // The French label of a muscle-group key; the key itself when it has none.
  static QString muscleGroupLabel(const QString& key);
  // A number with a decimal point and one decimal, rounded half away from zero from its exact value.
  static QString oneDecimal(double value);
  // "1h 5min", "2h", "45min"; empty under a minute.
  static QString durationText(qint64 seconds);
  // The event's description of a saved workout, its weights under `unit`, the label of the unit in force
  // (figures are stored as typed in it). Throws std::runtime_error when "muscleGroups" is not a map or
  // "notes" not a text.
  static QString buildDescription(const corvane::ValueMap& data, const QString& unit);
  // The all-day event of a saved workout dated `date`: summary, description, start and end.
  QJsonObject buildEvent(const corvane::ValueMap& data, corvane::Timestamp date) const;

 signals:
  void loadingChanged();
  void exportingChanged();
  void hasMoreChanged();
  void selectedCountChanged();

 private:
  std::optional<bool> selectionOf(const QString& id) const;
  void setLoading(bool loading);
  void setExporting(bool exporting);

  std::optional<corvane::User> _user;
  std::optional<corvane::DocumentSnapshot> _cursor;
  bool _hasMore = true;
  bool _fetching = false;  // a page is on its way
  SavedSeanceModel* _rows;
  bool _loading = true;
  bool _exporting = false;
  // Document identifier to selected, in the order the documents were loaded.
  std::vector<std::pair<QString, bool>> _selection;
};
