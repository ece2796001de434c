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

  Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
  Q_PROPERTY(int duration READ duration NOTIFY durationChanged)
  Q_PROPERTY(EditableText* notesController READ notesController CONSTANT)

 public:
  static constexpr int kDefaultDuration = 30;

  explicit AddCardioPageState(QObject* parent = nullptr);

  // Opening, once, with the screen's arguments: `cardio` (the entry's map form, or nothing to add one)
  // and `index` (its position in the engine's cardio list, or nothing).
  Q_INVOKABLE void open(const QVariant& cardio = {}, const QVariant& index = {});
  QCoro::Task<> _open(std::optional<CardioExercise> cardio, std::optional<int> index);

  bool editing() const { return _cardio.has_value(); }
  int duration() const { return _duration; }
  EditableText* notesController() const { return _notesController; }

  // Every name of the catalogue containing the query, case folded (accents kept).
  QStringList suggestions(const QString& query) const override;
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

 signals:
  void editingChanged();
  void durationChanged();

 private:
  QString historyListKey() const override { return QStringLiteral("cardioExercises"); }
  QString historyErrorPrefix() const override { return QStringLiteral("Error fetching last cardio exercise: "); }

  SeanceProvider* engine() const;
  void storeDraft();  // starts a store of the draft without waiting
  void storeDuration(int minutes);

  std::optional<CardioExercise> _cardio;
  std::optional<int> _index;
  bool _opened = false;
  int _duration = kDefaultDuration;
  EditableText* _notesController;
  bool _filling = false;  // the form is being filled: the notes listener stays quiet
};
