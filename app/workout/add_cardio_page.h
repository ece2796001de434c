// The add/edit cardio screen's state: the name (from the cardio catalogue or typed), the minutes and the
// notes, kept as the cardio draft in local preferences after every change, and saved into the workout
// engine.
#pragma once

#include "cardio_model.h"
#include "exercise_form.h"
#include "seance_provider.h"

#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include <qcorotask.h>

class AddCardioPageState : public ExerciseFormState {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(QString selectedExercise READ selectedExerciseText NOTIFY changed)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
  Q_PROPERTY(int duration READ duration NOTIFY changed)
  Q_PROPERTY(EditableText* searchController READ searchController CONSTANT)
  Q_PROPERTY(EditableText* notesController READ notesController CONSTANT)

 public:
  static constexpr int kDefaultDuration = 30;

  explicit AddCardioPageState(QObject* parent = nullptr);

  // Opening, once, with the screen's arguments: `cardio` (the entry's map form, or nothing to add one)
  // and `index` (its position in the engine's cardio list, or nothing).
  Q_INVOKABLE void open(const QVariant& cardio = {}, const QVariant& index = {});
  QCoro::Task<> _open(std::optional<CardioExercise> cardio, std::optional<int> index);

  bool editing() const { return _cardio.has_value(); }
  const std::optional<QString>& selectedExercise() const { return _selectedExercise; }
  QString selectedExerciseText() const { return _selectedExercise.value_or(QString()); }
  bool hasSelection() const { return _selectedExercise.has_value(); }
  int duration() const { return _duration; }
  EditableText* searchController() const { return _searchController; }
  EditableText* notesController() const { return _notesController; }

  Q_INVOKABLE QStringList suggestions(const QString& query) const;
  Q_INVOKABLE void selectSuggestion(const QString& name);
  Q_INVOKABLE void searchTextEdited(const QString& text);
  // The slider's value, rounded to whole minutes.
  Q_INVOKABLE void setDuration(double minutes);

  QCoro::Task<> _loadDraft();
  QCoro::Task<> _saveDraft();
  QCoro::Task<> _clearDraft();

  Q_INVOKABLE void save();
  QCoro::Task<> _save();

  QList<Line> _buildLastExerciseInfo() const override;

  static std::optional<CardioExercise> cardioArgument(const QVariant& value);

 private:
  QString historyListKey() const override { return QStringLiteral("cardioExercises"); }
  std::optional<QString> historyName() const override { return _selectedExercise; }
  QString historyErrorPrefix() const override { return QStringLiteral("Error fetching last cardio exercise: "); }

  SeanceProvider* engine() const;
  void storeDraft();  // starts a store of the draft without waiting

  std::optional<CardioExercise> _cardio;
  std::optional<int> _index;
  bool _opened = false;
  std::optional<QString> _selectedExercise;
  int _duration = kDefaultDuration;
  EditableText* _searchController;
  EditableText* _notesController;
  bool _filling = false;  // the form is being filled: the notes listener stays quiet
};
