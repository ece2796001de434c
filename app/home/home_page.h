// The home screen's state: the welcome, the new-workout action with its confirmation, and the three newest
// saved workouts of the signed-in user, loaded once when the screen is created.
#pragma once

#include "record_list_model.h"

#include <corvane/auth_client.h>
#include <corvane/document_store.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include <qcorotask.h>

class SeanceProvider;

class HomePageState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // One line per saved workout on show, newest first ("Legs (05/03/2024)"); empty for a document without data.
  // One role: "title".
  Q_PROPERTY(RecordModel* lastSeances READ lastSeances CONSTANT)

 public:
  // Takes the signed-in user once and starts loading the list.
  explicit HomePageState(QObject* parent = nullptr);

  bool loading() const { return _loading; }
  RecordListModel<QString>* lastSeances() const { return _lastSeances; }
  QStringList lastSeanceItems() const { return {_lastSeances->rows().begin(), _lastSeances->rows().end()}; }

  // The buttons: a new workout (ignored while the previous press still runs), the saved-workouts editor.
  Q_INVOKABLE void startNewSeance();
  Q_INVOKABLE void editSeances();

  // The operations, awaited as they are by tests.
  QCoro::Task<> _loadLastThreeSeances();
  QCoro::Task<> _startNewSeance();
  // The same, the button free again once it ends, whatever the outcome.
  QCoro::Task<> _startNewSeanceOnce();
  QString _buildLastSeanceItem(const corvane::DocumentSnapshot& document) const;
  QString _getLocalizedWorkoutType(const QString& type) const;

 signals:
  void loadingChanged();

 private:
  std::optional<corvane::User> _user;
  RecordListModel<QString>* _lastSeances;
  bool _loading = true;
  bool _starting = false;
};
