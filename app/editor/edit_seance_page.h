// The saved-workouts editor's state: the signed-in user's saved workouts newest first, ten at a time, with
// an optional one-day filter; loading one into the workout engine for editing, deleting one, and the
// administrator's ways to the import and the calendar export.
#pragma once

#include "saved_seance_model.h"

#include <corvane/auth_client.h>
#include <corvane/document_store.h>

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

#include <qcorotask.h>

class EditSeancePageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool isAdministrator READ isAdministrator CONSTANT)
  Q_PROPERTY(bool hasMorePages READ hasMorePages NOTIFY hasMorePagesChanged)
  Q_PROPERTY(bool hasDayFilter READ hasDayFilter NOTIFY dayFilterChanged)
  // The filter day as the picker starts from it, "2024-03-05" (today without a filter), and as the header
  // shows it.
  Q_PROPERTY(QString dayFilter READ dayFilterOrToday NOTIFY dayFilterChanged)
  Q_PROPERTY(QString dayFilterText READ dayFilterText NOTIFY dayFilterChanged)
  // The listed workouts in query order.
  Q_PROPERTY(RecordModel* items READ items CONSTANT)

 public:
  static constexpr int kPageSize = 10;

  // Takes the signed-in user once and starts the first load.
  explicit EditSeancePageState(QObject* parent = nullptr);

  bool loading() const { return _loading; }
  bool isAdministrator() const { return _isAdministrator; }
  bool hasMorePages() const { return _hasMore; }
  bool hasDayFilter() const { return _dayFilter.has_value(); }
  QString dayFilterOrToday() const;
  QString dayFilterText() const;
  SavedSeanceModel* items() const { return _items; }

  // The screen's actions; each starts the operation below.
  Q_INVOKABLE void loadMore();
  // The picker's choice (month from 1); days are passed as numbers, which no time zone shifts.
  Q_INVOKABLE void selectDate(int year, int month, int day);
  Q_INVOKABLE void clearDateFilter();
  Q_INVOKABLE void loadSeance(const QString& id);
  Q_INVOKABLE void deleteSeance(const QString& id, const QString& dateText);
  Q_INVOKABLE void openImport();
  Q_INVOKABLE void openExport();

  // The operations, awaited as they are by tests.
  QCoro::Task<> _loadSeances(bool loadMore = false);
  QCoro::Task<> _selectDate(QDate day);
  QCoro::Task<> _clearDateFilter();
  QCoro::Task<> _confirmLoadSeance(QString id);
  QCoro::Task<> _confirmDeleteSeance(QString id, QString dateText);

 signals:
  void loadingChanged();
  void hasMorePagesChanged();
  void dayFilterChanged();

 private:
  void setLoading(bool loading);
  void setHasMore(bool hasMore);

  std::optional<corvane::User> _user;
  bool _isAdministrator = false;  // read with the user, once
  std::optional<QDate> _dayFilter;
  std::optional<corvane::DocumentSnapshot> _cursor;
  bool _hasMore = true;
  SavedSeanceModel* _items;
  bool _loadedOnce = false;
  bool _loading = true;
  // Each fresh load starts a new generation; a result of an older one is dropped. A press of "load more"
  // while a page is on its way is ignored.
  int _generation = 0;
  bool _fetching = false;
};
