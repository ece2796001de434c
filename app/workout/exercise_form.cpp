/*
 * Holds the state shared by the add-exercise and add-cardio screens, which supply the suggestions,
 * the list key, the error prefix and the card lines through the pure virtuals. Each change to the
 * search text rebuilds the suggestion model. The chosen name and the fetched record together
 * rebuild the history card. The navigator and page pair decides whether closing pops the page or
 * emits closeRequested. _shown is cleared once, when the page is popped, and every notice shown
 * after a wait checks it.
 */
#include "exercise_form.h"

#include "app_localizations.h"
#include "app_logging.h"
#include "assign_changed.h"
#include "detached_task.h"
#include "dialog_service.h"
#include "exercise_history.h"
#include "failure_message.h"
#include "navigator.h"

#include <corvane/auth_client.h>

#include <QDebug>

using corvane::ValueMap;

ExerciseFormState::ExerciseFormState(QObject* parent)
    : QObject(parent),
      _searchController(new EditableText(this)),
      _suggestions(new RecordListModel<QString>({{"entry", [](const QString& name) { return QVariant(name); }}}, this)),
      _historyCard(new RecordListModel<Line>(
          {RecordListModel<Line>::field("label", &Line::label), RecordListModel<Line>::field("text", &Line::text)},
          this)) {
  // The suggestion list stays empty until the first text change. Refreshing here instead would
  // call the pure virtual suggestions() while the base object is still being constructed.
  connect(_searchController, &EditableText::textChanged, this, &ExerciseFormState::refreshSuggestions);
}

void ExerciseFormState::refreshSuggestions() {
  const QStringList names = suggestions(_searchController->text());
  _suggestions->assign({names.begin(), names.end()});
}

void ExerciseFormState::setSelectedExercise(std::optional<QString> name) {
  // The signal is emitted and the card rebuilt only when assignChanged reports a change.
  if (!assignChanged(_selectedExercise, std::move(name))) return;
  emit selectedExerciseChanged();
  // The card is rebuilt because its lines can depend on the chosen name as well as on the record.
  refreshHistoryCard();
}

void ExerciseFormState::setHistory(std::optional<ValueMap> record) {
  // Clearing when there is already no record emits nothing, so hideHistory and the clear before
  // each look-up stay quiet. A new record always emits, even if it equals the old one.
  if (!record && !_lastExerciseData) return;
  _lastExerciseData = std::move(record);
  emit historyChanged();
  refreshHistoryCard();
}

void ExerciseFormState::refreshHistoryCard() {
  std::vector<Line> lines;
  // Without a record the card is emptied and the subclass is never asked for lines.
  if (_lastExerciseData)
    for (Line& line : _buildLastExerciseInfo()) lines.push_back(std::move(line));
  _historyCard->assign(std::move(lines));
}

ExerciseFormState::~ExerciseFormState() { _shown = false; }

void ExerciseFormState::setNavigator(Navigator* navigator) {
  if (navigator == _navigator) return;
  if (_navigator) disconnect(_navigator, nullptr, this, nullptr);
  _navigator = navigator;
  if (navigator) connect(navigator, &Navigator::popped, this, &ExerciseFormState::onPopped);
  emit navigatorChanged();
}

void ExerciseFormState::setPage(QQuickItem* page) {
  if (page == _page) return;
  _page = page;
  emit navigatorChanged();
}

void ExerciseFormState::close() {
  // The page is popped only when it is the navigator's top page. Without a navigator or page, or
  // with another page above it, closeRequested is emitted for the page to handle.
  if (_navigator && _page && _navigator->top() && _navigator->top()->item() == _page) {
    _navigator->pop();  // heard back through onPopped
    return;
  }
  emit closeRequested();
}

void ExerciseFormState::onPopped(PageRoute* route) {
  // Pops of other pages are ignored, and _shown makes onLeft run at most once.
  if (!route || !_page || route->item() != _page || !_shown) return;
  _shown = false;
  onLeft();
}

void ExerciseFormState::viewHistory() {
  // The look-up runs as a detached coroutine, so the button returns at once.
  startDetached(this, _fetchLastExerciseData(), lcWorkout, "[ExerciseForm] history look-up");
}

void ExerciseFormState::hideHistory() { clearHistory(); }

QCoro::Task<> ExerciseFormState::_fetchLastExerciseData() {
  // The name is copied before any wait so that, once the record arrives, it can be compared with
  // the selection at that moment.
  const std::optional<QString> name = _selectedExercise;
  if (!name) co_return;
  // The QPointer turns null if the state is destroyed during the wait, and members are touched
  // only after checking it.
  QPointer<ExerciseFormState> self(this);
  // The old record is dropped at once, so the card never shows a previous exercise while the new
  // one loads.
  clearHistory();
  const std::optional<corvane::User>& user = corvane::AuthClient::instance().currentUser();
  if (!user) {
    if (isShown()) DialogService::instance().showMessage(qtTrId("mustBeLoggedIn"));
  } else {
    // The prefix is read before the wait because the catch block logs it even after the object is
    // gone, when the virtual can no longer be called.
    const QString prefix = historyErrorPrefix();
    try {
      std::optional<ValueMap> record = co_await ExerciseHistory::findLast(user->uid, historyListKey(), *name);
      if (!self) co_return;
      if (_selectedExercise != name) {
        // Another name was chosen meanwhile: this record is not the one on show any more.
      } else if (record) {
        setHistory(std::move(record));
      } else if (isShown()) {
        DialogService::instance().showMessage(AppLocalizations::no_data_found(*name));
      }
    } catch (const std::exception& e) {
      qCDebug(lcWorkout).noquote() << prefix + QString::fromUtf8(e.what());
      // Logging needs no object, but the notice needs one that still exists and is still on show.
      if (self && isShown()) DialogService::instance().showMessage(AppLocalizations::error(failureMessage(e)));
    }
  }
}
