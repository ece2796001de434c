/*
 * Lists the user's saved workouts page by page, with a selection that survives paging, and exports
 * the chosen ones to Google Calendar as all-day events. _loadSeances merges each page with the
 * selection, which is kept as id and flag pairs. _exportSelectedSeances reads the Google token,
 * builds a CalendarClient from the deployment settings, then fetches each selected document, turns
 * it into an event through buildEvent and buildDescription, and posts it. A failing workout adds a
 * line to the report while the others go on; a failure before the loop ends the export with one
 * message.
 */
#include "export_calendar_page.h"

#include "detached_task.h"
#include "dialog_service.h"
#include "failure_message.h"
#include "google_sign_in.h"
#include "holder_scope.h"
#include "router.h"
#include "seance_document.h"
#include "unit_provider.h"

#include <corvane/date_time.h>
#include <corvane/deployment_settings.h>
#include <corvane/platform_exception.h>
#include <corvane/secure_storage.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <qcoronetworkreply.h>

using corvane::Value;
using corvane::ValueMap;

namespace {

// The export's levelled log: failures per workout and of the whole export; never the token.
Q_LOGGING_CATEGORY(_logger, "vorbel.editor.export_calendar")

constexpr const char* kCalendarName = "Doradu";
// One day of microseconds; the event's end date is one day after its start.
constexpr qint64 kDayMicros = 86'400LL * 1'000'000;
constexpr int kRequestTimeoutMs = 30'000;
// How long the export's report stays on screen; other messages stay the default 4 seconds.
constexpr int kReportMs = 5'000;

// A failure outside the calendar's own answers, with the text the screen shows ("Exception: ...").
class ExportError : public std::runtime_error {
 public:
  // The prefix is part of what(), so failureText shows it, as in "Exception: The setting ...".
  explicit ExportError(const QString& message) : std::runtime_error(("Exception: " + message).toStdString()) {}
};

// A refusal of the calendar. The screen shows its HTTP status; the log also gets the calendar's own reason.
class CalendarRefusal : public std::runtime_error {
 public:
  // With a reason the message reads "HTTP 403 Forbidden (reason)"; without one it is just the
  // status.
  CalendarRefusal(QString status, const QString& reason)
      : std::runtime_error((reason.isEmpty() ? status : status + " (" + reason + ")").toStdString()),
        _status(std::move(status)) {}
  const QString& status() const { return _status; }

 private:
  QString _status;
};

// What the screen shows of a failure: the export's own words as they are; a refusal of the store or the
// calendar in the app's words, its details left to the log (which takes e.what()).
QString failureText(const std::exception& e) {
  // A refusal shows only its status, leaving the calendar's reason to the log; any other
  // exception, ExportError included, shows its what() whole.
  if (const auto* refusal = dynamic_cast<const CalendarRefusal*>(&e)) return refusal->status();
  if (dynamic_cast<const corvane::PlatformException*>(&e)) return failureMessage(e);
  return QString::fromUtf8(e.what());
}

// Google's calendar through an HTTP client that sends the bearer token with every request and never
// refreshes it: the token is taken as valid for one hour from the start of the export.
class CalendarClient {
 public:
  CalendarClient(QString accessToken, corvane::DeploymentSettings settings)
      : _accessToken(std::move(accessToken)),
        _expiry(QDateTime::currentDateTimeUtc().addSecs(3600)),
        _settings(std::move(settings)) {
    if (_settings.calendarId.isEmpty()) throw ExportError("The setting \"calendarId\" is missing.");
    // The id is percent-encoded as a single path segment, so characters such as @ or / in it
    // cannot change the path.
    _eventsUrl = _settings.googleApiUrl(QStringLiteral("calendar/v3/calendars/") +
                                        QString::fromLatin1(QUrl::toPercentEncoding(_settings.calendarId)) +
                                        QStringLiteral("/events"));
  }

  // events.insert; throws CalendarRefusal when the calendar refuses, and PlatformException("unavailable")
  // when it cannot be reached.
  QCoro::Task<> insertEvent(const QJsonObject& event) {
    // Past the hour every later insert fails at once, and each adds an error line to the report.
    if (QDateTime::currentDateTimeUtc() >= _expiry) throw std::runtime_error("The Google access token has expired.");
    QNetworkRequest request(_eventsUrl);
    request.setRawHeader("Authorization", "Bearer " + _accessToken.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Redirects are not followed, so a 3xx answer reaches the status checks below and becomes a
    // refusal.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kRequestTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(_network.post(request, QJsonDocument(event).toJson(QJsonDocument::Compact)));
    co_await qCoro(reply.get()).waitForFinished();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 200 && status < 300) co_return;
    // Status 0 means no HTTP answer came, as on a network error or when the 30-second transfer
    // timeout expires.
    if (status == 0) throw corvane::PlatformException("unavailable", reply->errorString());
    // Google's error object names the reason; the rest of the body stays out of the message.
    const QJsonObject error = QJsonDocument::fromJson(reply->readAll()).object().value("error").toObject();
    // Example: 404 with the phrase "Not Found" gives "HTTP 404 Not Found"; with an empty phrase,
    // trimming leaves "HTTP 404".
    const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    throw CalendarRefusal(QStringLiteral("HTTP %1 %2").arg(status).arg(phrase).trimmed(),
                          error.value("message").toString());
  }

 private:
  QString _accessToken;
  QDateTime _expiry;
  corvane::DeploymentSettings _settings;
  QUrl _eventsUrl;
  QNetworkAccessManager _network;
};

// Parses the displayed form after trimming: " 1800 " gives 1800, while "18.5", other non-integer
// text and null give nullopt.
std::optional<qint64> integerOf(const Value& value) {
  if (value.isNull()) return std::nullopt;
  bool ok = false;
  const qint64 number = value.toDisplayString().trimmed().toLongLong(&ok);
  return ok ? std::optional(number) : std::nullopt;
}

QString calendarDate(const corvane::LocalDateTime& when) { return when.toQDateTime().date().toString("yyyy-MM-dd"); }

}  // namespace

ExportCalendarPageState::ExportCalendarPageState(QObject* parent)
    : QObject(parent), _user(corvane::AuthClient::instance().currentUser()), _rows(new SavedSeanceModel(this)) {
  if (!_user) {
    _loading = false;
    return;
  }
  startDetached(this, _loadSeances(), _logger, "[ExportCalendarPage] loading");
}

int ExportCalendarPageState::selectedCount() const {
  // Counts only the entries set to true; ids that were unselected again stay in the list as false.
  return int(std::count_if(_selection.begin(), _selection.end(), [](const auto& entry) { return entry.second; }));
}

std::optional<bool> ExportCalendarPageState::selectionOf(const QString& id) const {
  for (const auto& [key, selected] : _selection)
    if (key == id) return selected;
  return std::nullopt;
}

void ExportCalendarPageState::setSelected(const QString& id, bool selected) {
  const auto entry =
      std::find_if(_selection.begin(), _selection.end(), [&id](const auto& entry) { return entry.first == id; });
  // A new id is appended, an unchanged choice returns without a signal, and a changed one is
  // overwritten.
  if (entry == _selection.end())
    _selection.emplace_back(id, selected);
  else if (entry->second == selected)
    return;
  else
    entry->second = selected;
  // A listed row is updated by replacing it with a copy that carries the new flag; an id not on
  // show just keeps its entry.
  if (const int row = _rows->indexOf(id); row >= 0) {
    SavedSeanceRow shown = _rows->at(row);
    shown.selected = selected;
    _rows->set(row, std::move(shown));
  }
  emit selectedCountChanged();
}

void ExportCalendarPageState::setLoading(bool loading) {
  if (loading == _loading) return;
  _loading = loading;
  emit loadingChanged();
}

void ExportCalendarPageState::setExporting(bool exporting) {
  if (exporting == _exporting) return;
  _exporting = exporting;
  emit exportingChanged();
}

void ExportCalendarPageState::loadMore() {
  startDetached(this, _loadSeances(true), _logger, "[ExportCalendarPage] loading more");
}
void ExportCalendarPageState::exportSelected() {
  startDetached(this, _exportSelectedSeances(), _logger, "[ExportCalendarPage] export");
}
void ExportCalendarPageState::back() { AppRouter::router()->pop(); }

QString ExportCalendarPageState::_getLocalizedWorkoutType(const QString& type) const { return workoutTypeLabel(type); }

QCoro::Task<> ExportCalendarPageState::_loadSeances(bool loadMore) {
  // A further page asked for while one is on its way would be the same page again.
  if (!_user || (loadMore && (!_hasMore || _fetching))) co_return;
  // Only a first page shows the loading state; a further page loads below the rows already on
  // show.
  setLoading(!loadMore);

  QPointer<ExportCalendarPageState> self(this);
  _fetching = true;
  try {
    corvane::Query query = seancesOf(_user->uid).orderBy("date", true).limit(kPageSize);
    if (loadMore && _cursor) query = query.startAfterDocument(*_cursor);
    corvane::QuerySnapshot page = co_await query.get();
    if (!self) co_return;
    _fetching = false;
    // hasMoreChanged is emitted only when the flag differs from its value before this page.
    const bool hadMore = _hasMore;
    if (page.empty()) {
      _hasMore = false;
    } else {
      _cursor = page.docs.back();
      std::vector<SavedSeanceRow> rows;
      rows.reserve(page.size());
      for (const corvane::DocumentSnapshot& document : page.docs) {
        // An id seen for the first time starts unselected; a known one keeps its earlier choice,
        // so reloading does not clear the selection.
        if (!selectionOf(document.id)) _selection.emplace_back(document.id, false);
        rows.push_back(SavedSeanceRow::of(document));
        rows.back().selected = *selectionOf(document.id);
      }
      // A further page goes below the rows on show; a first one takes their places. The rows come before
      // the button below them goes, so that the list has no moment of a shorter end to spring back to.
      if (loadMore)
        _rows->append(std::move(rows));
      else
        _rows->assign(std::move(rows));
      // A full page leaves hasMore set; if exactly kPageSize remained, the next loadMore comes
      // back empty and clears it.
      _hasMore = page.size() == size_t(kPageSize);
    }
    if (_hasMore != hadMore) emit hasMoreChanged();
    setLoading(false);
  } catch (const std::exception& e) {
    if (!self) co_return;
    _fetching = false;
    setLoading(false);
    DialogService::instance().showMessage("Erreur de chargement des séances: " + failureText(e));
  }
}

QCoro::Task<> ExportCalendarPageState::_exportSelectedSeances() {
  QPointer<ExportCalendarPageState> self(this);
  // Set first so the screen shows the export at once; every path that ends with the page still
  // alive clears it again.
  setExporting(true);

  QStringList ids;
  for (const auto& [id, selected] : _selection)
    if (selected) ids << id;
  if (ids.isEmpty()) {
    DialogService::instance().showMessage("Veuillez sélectionner au moins une séance à exporter.");
    setExporting(false);
    co_return;
  }

  try {
    const std::optional<QString> token =
        co_await corvane::SecureStorage().read(QLatin1String(google_sign_in::kAccessTokenKey));
    if (!token) throw ExportError("Jeton d'accès Google non trouvé. Veuillez vous reconnecter via Google.");
    // DeploymentSettings::load and the constructor can throw; the outer catch reports either as
    // one failure of the whole export.
    CalendarClient calendar(*token, corvane::DeploymentSettings::load());

    const corvane::CollectionReference seances = seancesOf(_user->uid);
    QStringList errors;
    int count = 0;
    for (const QString& id : ids) {
      try {
        // Each workout is read fresh from the store, so one deleted since it was listed becomes a
        // "not found" line.
        const corvane::DocumentSnapshot document = co_await seances.doc(id).get();
        if (!document.exists) {
          errors << "Séance " + id + " non trouvée.";
          continue;
        }
        const Value& date = document.data.value("date");
        // A missing date is reported and skipped; a date of another type throws and is reported
        // through the catch below, with a log entry.
        if (date.isNull()) {
          errors << "Date invalide pour la séance " + id + ".";
          continue;
        }
        if (!date.isTimestamp()) throw std::runtime_error("\"date\" is not a timestamp.");
        co_await calendar.insertEvent(buildEvent(document.data, date.toTimestamp()));
        ++count;
      } catch (const std::exception& e) {
        // Any failure of one workout, whether from the calendar or the store, becomes a report
        // line, and the loop goes on to the next id.
        errors << "Erreur séance " + id + ": " + failureText(e);
        qCCritical(_logger).noquote() << "Erreur lors de l'export de la séance " + id + ": " + e.what();
      }
    }
    // The report appears only while the page exists; it gives the number sent and, below that, one
    // line per failed workout.
    if (self) {
      QString report =
          QString::number(count) + " séance(s) exportée(s) avec succès vers le calendrier \"" + kCalendarName + "\".";
      if (!errors.isEmpty()) report += "\nErreurs rencontrées:\n" + errors.join('\n');
      DialogService::instance().showMessage(report, kReportMs);
    }
  } catch (const std::exception& e) {
    qCCritical(_logger).noquote() << "Erreur globale lors de l'export Google Calendar: " + QString::fromUtf8(e.what());
    if (self) DialogService::instance().showMessage("Erreur d'exportation: " + failureText(e));
  }
  if (!self) co_return;
  setExporting(false);
}

// Keys without a label come back unchanged.
QString ExportCalendarPageState::muscleGroupLabel(const QString& key) {
  static const std::pair<const char*, const char*> labels[] = {
      {"abs", "Abdominaux"},
      {"back", "Dos"},
      {"biceps", "Biceps"},
      {"calves", "Mollets"},
      {"chest", "Pectoraux"},
      {"forearms", "Avant-bras"},
      {"frontDelts", "Deltoïdes Avant"},
      {"glutes", "Fessiers"},
      {"hamstrings", "Ischio-jambiers"},
      {"lowerBack", "Lombaires"},
      {"quads", "Quadriceps"},
      {"rearDelts", "Deltoïdes Arrière"},
      {"sideDelts", "Deltoïdes Latéraux"},
      {"transverse", "Transverse"},
      {"traps", "Trapèzes"},
      {"triceps", "Triceps"},
      {"upperChest", "Haut des Pectoraux"},
  };
  for (const auto& [k, label] : labels)
    if (key == QLatin1String(k)) return QString::fromUtf8(label);
  return key;
}

QString ExportCalendarPageState::oneDecimal(double value) {
  // Ten times a double is exact in long double (64-bit mantissa), so the tie test sees the stored value
  // itself: 0.25 is a tie and goes to 0.3, while 0.35 is stored just below and goes to 0.3 as well.
  const long double tenths = std::roundl(10.0L * static_cast<long double>(value));
  // Past 9e17 tenths the value is left to QString::number's own rounding; below that, the tenths
  // fit a qint64 with room to spare.
  if (std::fabs(tenths) >= 9e17L) return QString::number(value, 'f', 1);
  const qint64 n = static_cast<qint64>(tenths);
  // The digits come from the magnitude, with the sign put in front, because / and % of a negative
  // number give negative parts: -0.25 gives -3 tenths, then "-0.3". A value that rounds to zero
  // tenths, such as -0.04, prints "0.0" without a sign.
  const qint64 magnitude = n < 0 ? -n : n;
  return (n < 0 ? "-" : "") + QString::number(magnitude / 10) + '.' + QString::number(magnitude % 10);
}

QString ExportCalendarPageState::durationText(qint64 seconds) {
  // Seconds under a minute are dropped: 3725 gives "1h 2min", 3600 gives "1h" once trimmed, and 45
  // gives an empty text.
  const qint64 hours = seconds / 3600;
  const qint64 minutes = (seconds % 3600) / 60;
  QString text;
  if (hours > 0) text += QString::number(hours) + "h ";
  if (minutes > 0) text += QString::number(minutes) + "min";
  return text.trimmed();
}

QString ExportCalendarPageState::buildDescription(const ValueMap& data, const QString& unit) {
  QStringList lines;
  if (const auto weight = decimalValue(data.value("poids"))) lines << "Poids : " + oneDecimal(*weight) + ' ' + unit;
  if (const auto fat = decimalValue(data.value("masseGrasse"))) lines << "Masse Grasse : " + oneDecimal(*fat) + " %";
  // Only a positive integer duration gets a line; one under a minute gives an empty text and is
  // left out.
  if (const auto total = integerOf(data.value("totalDuration")); total && *total > 0) {
    const QString duration = durationText(*total);
    if (!duration.isEmpty()) lines << "Durée totale : " + duration;
  }
  if (const auto tonnage = decimalValue(data.value("totalTonnage")); tonnage && *tonnage > 0)
    lines << "Tonnage total : " + oneDecimal(*tonnage) + ' ' + unit;

  const Value& groups = data.value("muscleGroups");
  if (!groups.isNull()) {
    // A value of another type throws, which the export reports as a failure of this workout only.
    if (!groups.isMap()) throw std::runtime_error("\"muscleGroups\" is not a map.");
    QStringList chosen;
    // Only entries holding true are listed, in the map's own order; false and non-boolean values
    // are ignored.
    for (const auto& [key, selected] : groups.toMap())
      if (selected.isBool() && selected.toBool()) chosen << muscleGroupLabel(key);
    // The heading starts with a newline, which leaves a blank line above it once joined, and each
    // label gets a line of its own.
    if (!chosen.isEmpty()) lines << "\nGroupes Musculaires :" << chosen;
  }
  const Value& notes = data.value("notes");
  if (!notes.isNull()) {
    if (!notes.isString()) throw std::runtime_error("\"notes\" is not a text.");
    // Blank notes are left out; kept notes are written as stored, untrimmed.
    if (!notes.toString().trimmed().isEmpty()) lines << "\nNotes :\n" + notes.toString();
  }
  // The final trim removes the leading newline when groups or notes come first.
  return lines.join('\n').trimmed();
}

QJsonObject ExportCalendarPageState::buildEvent(const ValueMap& data, corvane::Timestamp date) const {
  const Value& type = data.value("type");
  // The timestamp becomes a local date and time, so the event falls on the workout's local day.
  const corvane::LocalDateTime start = corvane::LocalDateTime::fromTimestamp(date);
  const corvane::LocalDateTime end =
      corvane::LocalDateTime::fromMicrosSinceEpoch(start.microsSinceEpoch() + kDayMicros);
  // The event is all-day: start and end carry dates only, and a null type is labelled as "custom".
  return QJsonObject{
      {"summary", "💪 Séance " + _getLocalizedWorkoutType(type.isNull() ? "custom" : type.toDisplayString())},
      {"description", buildDescription(data, HolderScope::instance().lookup<UnitProvider>()->getLocalizedUnit())},
      {"start", QJsonObject{{"date", calendarDate(start)}}},
      {"end", QJsonObject{{"date", calendarDate(end)}}},
  };
}
