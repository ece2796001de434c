// What the add-exercise and add-cardio screens' states share: where the page is shown and how it closes,
// the search field with the name chosen and the names offered, the history button with its record and card.
#pragma once

#include "navigator.h"
#include "record_list_model.h"
#include "seance_provider.h"

#include <corvane/value.h>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <optional>

#include <qcorotask.h>

class ExerciseFormState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  // Where the page is shown (its StackView's navigator) and its item: its removal is heard from there.
  Q_PROPERTY(Navigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
  Q_PROPERTY(QQuickItem* page READ page WRITE setPage NOTIFY navigatorChanged)
  Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY historyChanged)
  // The card's lines, each with a bold "label" and a plain "text" after it.
  Q_PROPERTY(RecordModel* historyCard READ historyCardModel CONSTANT)
  // The name chosen (or typed, for cardio); empty while there is none.
  Q_PROPERTY(QString selectedExercise READ selectedExerciseText NOTIFY selectedExerciseChanged)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedExerciseChanged)
  Q_PROPERTY(EditableText* searchController READ searchController CONSTANT)
  // The names offered under the search field for its text, one role: "entry".
  Q_PROPERTY(RecordModel* suggestions READ suggestionModel CONSTANT)

 public:
  explicit ExerciseFormState(QObject* parent = nullptr);
  ~ExerciseFormState() override;

  Navigator* navigator() const { return _navigator; }
  void setNavigator(Navigator* navigator);
  QQuickItem* page() const { return _page; }
  void setPage(QQuickItem* page);

  const std::optional<QString>& selectedExercise() const { return _selectedExercise; }
  QString selectedExerciseText() const { return _selectedExercise.value_or(QString()); }
  bool hasSelection() const { return _selectedExercise.has_value(); }
  EditableText* searchController() const { return _searchController; }
  // The names offered for a text of the search field.
  virtual QStringList suggestions(const QString& query) const = 0;
  RecordListModel<QString>* suggestionModel() const { return _suggestions; }

  bool hasHistory() const { return _lastExerciseData.has_value(); }
  const std::optional<corvane::ValueMap>& lastExerciseData() const { return _lastExerciseData; }

  // The button "View History": the look-up, awaited as it is by tests.
  Q_INVOKABLE void viewHistory();
  QCoro::Task<> _fetchLastExerciseData();
  // The button "Hide".
  Q_INVOKABLE void hideHistory();

  // One line of the card.
  struct Line {
    QString label;  // bold
    QString text;
    friend bool operator==(const Line&, const Line&) = default;
  };
  // The card's content for the current record; none without a record.
  virtual QList<Line> _buildLastExerciseInfo() const = 0;
  RecordListModel<Line>* historyCardModel() const { return _historyCard; }

  // The back button: closes the screen.
  Q_INVOKABLE void goBack() { close(); }

 signals:
  void historyChanged();
  void selectedExerciseChanged();
  void navigatorChanged();
  // The screen asks to be closed (heard by a page that is not in a navigator).
  void closeRequested();

 protected:
  void setSelectedExercise(std::optional<QString> name);
  void clearHistory() { setHistory(std::nullopt); }
  // The card's lines read again: they follow the record, the chosen name and the unit.
  void refreshHistoryCard();
  // The names offered read again, after the search text or the names on offer changed.
  void refreshSuggestions();
  // Whether the screen is still on show; notices and redraws after a wait check it.
  bool isShown() const { return _shown; }
  // Pops the page when it is on top of its navigator, or asks for the close.
  void close();
  // The page was taken off its navigator.
  virtual void onLeft() {}

 private:
  virtual QString historyListKey() const = 0;
  virtual QString historyErrorPrefix() const = 0;  // the debug line's beginning on a failed look-up
  void onPopped(PageRoute* route);
  void setHistory(std::optional<corvane::ValueMap> record);

  QPointer<Navigator> _navigator;
  QPointer<QQuickItem> _page;
  bool _shown = true;
  std::optional<QString> _selectedExercise;
  EditableText* _searchController;
  RecordListModel<QString>* _suggestions;
  std::optional<corvane::ValueMap> _lastExerciseData;
  RecordListModel<Line>* _historyCard;
};
