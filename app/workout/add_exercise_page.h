// The add/edit exercise screen's state: the search over the catalogue with its filters, the set rows with
// their text fields, the temporary draft of a new exercise's form in local preferences, saving into the
// workout engine, and leaving with the engine's open-form flag cleared.
#pragma once

#include "exercise_form.h"
#include "exercise_model.h"
#include "seance_cards.h"
#include "seance_provider.h"
#include "set_row_model.h"

#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

#include <qcorotask.h>

class AddExercisePageState : public ExerciseFormState {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
  Q_PROPERTY(QString searchError READ searchError NOTIFY searchErrorChanged)
  Q_PROPERTY(bool showAllGroups READ showAllGroups NOTIFY showAllGroupsChanged)
  // A box per muscle group of the filter section, in the catalogue's order.
  Q_PROPERTY(RecordModel* groupRows READ groupRows CONSTANT)
  Q_PROPERTY(int setCount READ setCount NOTIFY setCountChanged)
  // A row per set with its fields.
  Q_PROPERTY(RecordModel* setRows READ setRows CONSTANT)
  Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY unitLabelChanged)

 public:
  explicit AddExercisePageState(QObject* parent = nullptr);

  // Opening, once, with the screen's arguments: `exercise` (the exercise to change, or nothing to add one)
  // and `index` (its position in the engine's list, or nothing).
  Q_INVOKABLE void open(const QVariant& exercise = {}, const QVariant& index = {});
  // The same, awaited as it is by tests (the restore of a new exercise's draft included).
  QCoro::Task<> _open(std::optional<Exercise> exercise, std::optional<int> index);

  bool editing() const { return _exercise.has_value(); }
  const QString& searchError() const { return _searchError; }
  bool showAllGroups() const { return _showAllGroups; }
  QStringList groupKeys() const;
  GroupRowModel* groupRows() const { return _groupRows; }
  const QStringList& selectedMuscleGroups() const { return _selectedMuscleGroups; }
  const QStringList& filteredExercises() const { return _filteredExercises; }
  const QStringList& normalizedExercises() const { return _normalizedExercises; }
  const std::vector<ExerciseSet>& sets() const { return _sets; }
  int setCount() const { return static_cast<int>(_sets.size()); }
  bool temporaryDraftChanged() const { return _temporaryDraftChanged; }
  QString unitLabel() const;

  // ---- search ----
  static QString normalizeSearchTerm(const QString& text);
  static QString removeDiacritics(const QString& text);
  void _updateFilteredExercises();
  // The whole list, or its first names and a count entry when it is long; for a query, every name that
  // contains it, accents and case folded.
  QStringList suggestions(const QString& query) const override;
  Q_INVOKABLE void selectSuggestion(const QString& entry);
  // Every change of the search field's text by the user.
  Q_INVOKABLE void searchTextEdited(const QString& text);
  Q_INVOKABLE QString groupName(const QString& key) const;
  Q_INVOKABLE void setShowAllGroups(bool on);
  Q_INVOKABLE void setGroupSelected(const QString& key, bool selected);

  // ---- sets ----
  // The rows, and a row's three fields (null for a row without them).
  SetRowModel* setRows() const { return _setRows; }
  Q_INVOKABLE EditableText* repController(int row) const;
  Q_INVOKABLE EditableText* weightController(int row) const;
  Q_INVOKABLE EditableText* additionalWeightController(int row) const;
  const std::vector<EditableText*>& repControllers() const { return _repControllers; }
  void _createControllersForSet(int row, const ExerciseSet& set);
  Q_INVOKABLE void setBodyWeight(int row, bool on);
  Q_INVOKABLE void setUnilateral(int row, bool on);
  // 0 removes the rating.
  Q_INVOKABLE void setRpe(int row, int rpe);
  Q_INVOKABLE void deleteSet(int row);
  Q_INVOKABLE void addSet();
  Q_INVOKABLE void duplicateSet();

  // Text forms of the fields: "12"; "20.0", "22.5"; "" for none.
  static QString repetitionsText(int64_t repetitions) { return QString::number(repetitions); }
  static QString decimalText(const std::optional<double>& value);

  // ---- temporary draft ----
  QCoro::Task<> _saveTemporaryDraft(bool showMessage = false);
  QCoro::Task<bool> _loadTemporaryDraft();
  QCoro::Task<> _clearTemporaryDraft();
  void _markTemporaryDraftAsChanged();
  // The title bar's action.
  Q_INVOKABLE void saveDraft();

  // ---- saving and leaving ----
  Q_INVOKABLE void saveAndClose();
  QCoro::Task<> _saveAndClose();
  // What runs once the screen was taken off (by going back or after a save).
  QCoro::Task<> _onLeave();

  // ---- history ----
  QList<Line> _buildLastExerciseInfo() const override;

  // A screen argument from QML: the exercise it holds, or none.
  static std::optional<Exercise> exerciseArgument(const QVariant& value);

 signals:
  void editingChanged();
  void searchErrorChanged();
  void showAllGroupsChanged();
  void setCountChanged();
  void unitLabelChanged();
  // The search field gives up the keyboard focus (a suggestion was chosen).
  void searchFocusReleased();

 private:
  QString historyListKey() const override { return QStringLiteral("exercises"); }
  QString historyErrorPrefix() const override { return QStringLiteral("Error fetching last exercise: "); }

  SeanceProvider* engine() const;
  void emptySets();
  // Replaces the set of a row and stores the change.
  void changeSet(int row, const ExerciseSet& set);
  void afterChange();  // shows the rows, marks the draft changed and, while adding, starts its store
  void refreshSetRows();
  void _onRepChanged(EditableText* field);
  void _onWeightChanged(EditableText* field);
  void _onAddWeightChanged(EditableText* field);
  int rowOf(const std::vector<EditableText*>& list, EditableText* field) const;
  void onLeft() override;
  // Reads the filter boxes again; only a box that differs is signalled: the engine notifies every second
  // while a phase runs, and boxes built again would lose a press.
  void refreshGroupRows();
  void setSearchError(const QString& error);
  void storeShowAllGroups(bool on);  // the value alone, without the side effects of the box

  std::optional<Exercise> _exercise;
  std::optional<int> _index;
  bool _opened = false;
  bool _left = false;

  QStringList _selectedMuscleGroups;
  bool _showAllGroups = false;
  QStringList _filteredExercises;
  QStringList _normalizedExercises;
  GroupRowModel* _groupRows;
  QString _searchError;

  std::vector<ExerciseSet> _sets;
  std::vector<EditableText*> _repControllers;
  std::vector<EditableText*> _weightControllers;
  std::vector<EditableText*> _additionalWeightControllers;
  SetRowModel* _setRows;
  bool _temporaryDraftChanged = false;
  bool _fillingFields = false;  // the row fields are being filled: their listeners stay quiet
};
