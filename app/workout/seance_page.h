// The workout screen's state: opening (a fresh workout, the one in progress, or a saved one to edit), the
// offer to resume an exercise form left open, leaving, the draft saves, the floating save button and the
// final save that writes the saved workout document, ends the workout and starts the next one. It also
// holds what the body's sections show, each read again from the engine when it notifies that kind of change.
#pragma once

#include "navigator.h"
#include "seance_cards.h"
#include "seance_provider.h"

#include <corvane/date_time.h>

#include <QtQml/qqmlregistration.h>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTime>
#include <QVariantList>

#include <optional>
#include <vector>

#include <qcorotask.h>

class QTimer;

class SeancePageState : public QObject, public RouteAware {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(bool isEditing READ isEditing WRITE setIsEditing NOTIFY isEditingChanged)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
  Q_PROPERTY(bool isFabExtended READ isFabExtended NOTIFY fabExtendedChanged)
  // Decided at each refresh (engine notification or scroll), not at each keystroke.
  Q_PROPERTY(bool hasDataToSave READ hasDataToSaveShown NOTIFY hasDataToSaveChanged)
  Q_PROPERTY(QString dateText READ dateText NOTIFY dateTextChanged)
  Q_PROPERTY(QDateTime seanceDay READ seanceDay NOTIFY seanceDayChanged)  // its day, at midnight
  Q_PROPERTY(QString totalDurationText READ totalDurationText NOTIFY totalDurationTextChanged)
  Q_PROPERTY(int selectedPresetIndex READ selectedPresetIndex NOTIFY selectedPresetIndexChanged)
  // The ten presets in their order.
  Q_PROPERTY(RecordModel* presets READ presets CONSTANT)
  // A switch per muscle group of the catalogue, in its order.
  Q_PROPERTY(RecordModel* muscleGroups READ muscleGroups CONSTANT)
  // A card per phase, exercise and cardio entry; a card changes only when what it shows changes, so the
  // phase ticker redraws the running phase's card alone. A phase card is collapsed until opening succeeds.
  Q_PROPERTY(RecordModel* phases READ phases CONSTANT)
  Q_PROPERTY(RecordModel* exerciseCards READ exerciseCards CONSTANT)
  Q_PROPERTY(QString totalTonnageText READ totalTonnageText NOTIFY exercisesChanged)
  Q_PROPERTY(RecordModel* cardioCards READ cardioCards CONSTANT)
  Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY unitLabelChanged)
  // The body weight or body fat field holds a text that does not read as a number (it is stored as typed).
  Q_PROPERTY(bool poidsUnreadable READ poidsUnreadable NOTIFY poidsUnreadableChanged)
  Q_PROPERTY(bool masseGrasseUnreadable READ masseGrasseUnreadable NOTIFY masseGrasseUnreadableChanged)

 public:
  explicit SeancePageState(QObject* parent = nullptr);
  ~SeancePageState() override;

  bool isEditing() const { return _isEditing; }
  void setIsEditing(bool editing);
  bool isLoading() const { return _isLoading; }
  bool isFabExtended() const { return _isFabExtended; }
  bool hasDataToSaveShown() const { return _hasDataShown; }
  const QString& dateText() const { return _dateText; }
  const QDateTime& seanceDay() const { return _seanceDay; }
  const QString& totalDurationText() const { return _totalDurationText; }
  int selectedPresetIndex() const { return _selectedPresetIndex; }
  PresetRowModel* presets() const { return _presets; }
  GroupRowModel* muscleGroups() const { return _muscleGroups; }
  PhaseCardModel* phases() const { return _phaseCards; }
  ExerciseCardModel* exerciseCards() const { return _exerciseCards; }
  const QString& totalTonnageText() const { return _totalTonnageText; }
  CardioCardModel* cardioCards() const { return _cardioCards; }
  const QString& unitLabel() const { return _unitLabel; }
  bool poidsUnreadable() const { return _poidsUnreadable; }
  bool masseGrasseUnreadable() const { return _masseGrasseUnreadable; }

  // The navigator that holds the screen's page (the shell's unless a test sets one).
  void setNavigator(Navigator* navigator) { _navigator = navigator; }
  // The screen's page is in place: subscribes to its route and, the first time, starts opening.
  Q_INVOKABLE void attach(QQuickItem* page);

  // ---- the screen's controls (each starts its operation without waiting) ----
  Q_INVOKABLE void saveDraft();          // the title bar's action
  Q_INVOKABLE void saveButtonClicked();  // the floating button
  Q_INVOKABLE void bodyScrolled();       // every movement of the body
  Q_INVOKABLE void inputChanged();       // a keystroke in body weight, body fat or notes
  Q_INVOKABLE void choosePreset(int index);
  Q_INVOKABLE void toggleMuscleGroup(const QString& key);
  Q_INVOKABLE void selectDate(const QDate& day);  // the date picker's answer
  Q_INVOKABLE void startPhase(int index);
  Q_INVOKABLE void finishPhase(int index);
  Q_INVOKABLE void resetPhase(int index);
  Q_INVOKABLE void setPhaseExpanded(int index, bool expanded);
  // The time picker's first time for the start or end of a phase, then its answer.
  Q_INVOKABLE QTime initialTime(int index, bool start) const;
  Q_INVOKABLE void applyPickedTime(int index, bool start, int hour, int minute);
  Q_INVOKABLE void addExercise();
  Q_INVOKABLE void editExercise(int index);
  Q_INVOKABLE void deleteExercise(int index);
  Q_INVOKABLE void addCardio();
  Q_INVOKABLE void editCardio(int index);
  Q_INVOKABLE void deleteCardio(int index);
  Q_INVOKABLE void showTonnage();
  // A dialog of the screen's own (a picker, the instructions) opens or closes above it.
  Q_INVOKABLE void dialogOpened() { ++_openDialogs; }
  Q_INVOKABLE void dialogClosed() { --_openDialogs; }

  // ---- the operations, awaited as they are by tests ----
  QCoro::Task<> _initSeanceState();
  QCoro::Task<> _checkAndShowResumeExerciseDialog(SeanceProvider* seance);
  bool _hasDataToSave(const SeanceProvider& seance) const;
  QCoro::Task<> _confirmSaveAndClose(SeanceProvider* seance);
  QCoro::Task<> _saveSeance(SeanceProvider* seance);
  QCoro::Task<> _saveDraftAction();
  QCoro::Task<> _resetPhase(int index);
  QCoro::Task<> _confirmDeleteExercise(int index);
  QCoro::Task<> _confirmDeleteCardio(int index);
  QCoro::Task<> _saveDraftAfterInput();
  QCoro::Task<> _selectTime(int index, bool start, int hour, int minute);

  static QString _formatDuration(corvane::Micros duration);
  static QString _formatTime(const std::optional<corvane::LocalDateTime>& time,
                             const QString& language = AppLocalizations::language());
  static QString _formatDate(const corvane::LocalDateTime& date,
                             const QString& language = AppLocalizations::language());

  // RouteAware
  void didPop() override;
  void didPopNext() override;

 signals:
  void isEditingChanged();
  void loadingChanged();
  void fabExtendedChanged();
  void hasDataToSaveChanged();
  void dateTextChanged();
  void seanceDayChanged();
  void totalDurationTextChanged();
  void selectedPresetIndexChanged();
  void unitLabelChanged();
  void poidsUnreadableChanged();
  void masseGrasseUnreadableChanged();
  void exercisesChanged();

 private:
  SeanceProvider* engine() const;
  Navigator* navigator() const;
  PageRoute* route() const;
  bool isTopMost() const;
  // Reads what the sections show from the engine again; each text, list or row signals only when it differs.
  void refresh();
  void refreshHasDataToSave();
  void refreshDate();
  void refreshUnit();
  void refreshPresets();
  void refreshMuscleGroups();
  void refreshExerciseCards();
  void refreshCardioCards();
  void refreshPhaseCards();
  void refreshTypedNumbers();
  void refreshTimes();  // the total duration and the phase cards, each second while a phase runs
  void push(const QString& page, const QVariantMap& properties);
  // A confirmation above the screen (the cancelling button first): none when the screen went away meanwhile.
  QCoro::Task<std::optional<bool>> _ask(QString title, QString text, QString cancelText, QString confirmText,
                                        bool destructive = false, bool dismissible = true);

  bool _isEditing = false;
  QTimer* _scrollDebounceTimer = nullptr;
  bool _isFabExtended = true;
  bool _isLoading = true;
  bool _isInitialized = false;
  std::vector<bool> _phaseTileControllers;
  bool _isResumeDialogShowing = false;

  QPointer<QQuickItem> _page;
  QPointer<Navigator> _navigator;
  QPointer<PageRoute> _route;
  bool _subscribed = false;
  int _openDialogs = 0;
  bool _inputSaveRunning = false;
  bool _inputSavePending = false;

  bool _hasDataShown = false;
  QString _dateText;
  QDateTime _seanceDay;
  QString _totalDurationText;
  int _selectedPresetIndex = -1;
  QString _unitLabel;
  bool _poidsUnreadable = false;
  bool _masseGrasseUnreadable = false;
  PresetRowModel* _presets;
  QString _presetsLanguage;
  GroupRowModel* _muscleGroups;
  std::vector<Exercise> _shownExercises;
  std::vector<CardioExercise> _shownCardio;
  QString _shownUnit;
  PhaseCardModel* _phaseCards;
  ExerciseCardModel* _exerciseCards;
  QString _totalTonnageText;
  CardioCardModel* _cardioCards;
};
