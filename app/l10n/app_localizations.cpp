/*
 * Picks a message catalogue for a locale's language and installs it as the application's Qt
 * translators, with English under it as the fallback. It also gives each message that has inserted
 * values a function that looks up its id with qtTrId and fills the values in parameter order. load
 * builds the new translators first, then replaces the set kept in gInstalled and records the
 * language in gLanguage, which language() returns. Because an unsupported locale or a missing
 * catalogue throws before anything is replaced, a failed load leaves the current language in
 * place.
 */
#include "app_localizations.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QTranslator>

#include <stdexcept>
#include <utility>

namespace {

// Compared with the code from QLocale::languageToCode, so the country never matters: es_MX and
// es_AR both give "es".
const QStringList kLanguages{QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr")};

// Starts as "en", so language() has an answer before the first load, even though no translator is
// installed yet.
QString gLanguage = QStringLiteral("en");
// QPointer turns a translator deleted elsewhere into null, and deleting a null pointer does
// nothing, so the loop in load needs no check.
QList<QPointer<QTranslator>> gInstalled;

// Only the language part is used; for example "iw_IL" gives "he".
QString languageCode(const QLocale& locale) { return QLocale::languageToCode(locale.language()); }

// A translator owned by the application, loaded from the compiled catalogue of one language.
QTranslator* catalogue(const QString& language) {
  // Parented to the application object, so one must exist; the parent frees the translator at exit
  // even if load never deletes it.
  auto* translator = new QTranslator(QCoreApplication::instance());
  const QString file = QStringLiteral(":/i18n/app_%1.qm").arg(language);
  // If the resource cannot be loaded, the translator is deleted before the throw, so no half-made
  // translator stays under the application.
  if (!translator->load(file)) {
    delete translator;
    throw std::logic_error("Missing message catalogue " + file.toStdString());
  }
  return translator;
}

}  // namespace

bool AppLocalizations::isSupported(const QLocale& locale) { return kLanguages.contains(languageCode(locale)); }

QString AppLocalizations::lookupLanguage(const QLocale& locale) {
  // For other languages the message shows only the language code, not the full locale name.
  if (isSupported(locale)) return languageCode(locale);
  throw std::runtime_error(
      "AppLocalizations.delegate failed to load unsupported locale \"" + languageCode(locale).toStdString() +
      "\". This is likely an issue with the localizations generation tool. Please file an issue on GitHub "
      "with a reproducible sample app and the gen-l10n configuration that was used.");
}

void AppLocalizations::load(QQmlEngine* engine, const QLocale& locale) {
  const QString language = lookupLanguage(locale);
  // English is always built and installed first; the requested language is added only when it
  // differs, so loading "en" installs one translator.
  QList<QPointer<QTranslator>> translators{catalogue(QStringLiteral("en"))};
  if (language != QLatin1String("en")) translators.append(catalogue(language));

  // Deleting a QTranslator also removes it from the application; the old set goes only after every
  // new catalogue has loaded.
  for (const auto& old : std::as_const(gInstalled)) delete old;  // deleting uninstalls it
  for (const auto& translator : std::as_const(translators)) {
    // Qt asks the most recently installed translator first, so the locale's own catalogue answers
    // and English gives any id it lacks.
    QCoreApplication::installTranslator(translator);  // the last installed is asked first
  }
  gInstalled = translators;
  gLanguage = language;
  // retranslate re-evaluates the engine's qsTrId bindings; with no engine, only lookups made from
  // C++ after this point see the new language.
  if (engine) engine->retranslate();
}

QString AppLocalizations::language() { return gLanguage; }

// Each of these methods fills %1, %2, ... from its parameters in order; last_exercise_date("d",
// "e") in Spanish gives "Último d el e".
QString AppLocalizations::error(const QString& detail) { return qtTrId("error").arg(detail); }
QString AppLocalizations::saveError(const QString& detail) { return qtTrId("saveError").arg(detail); }
QString AppLocalizations::link_account_instruction(const QString& email) {
  return qtTrId("link_account_instruction").arg(email);
}
QString AppLocalizations::cannot_launch_url(const QString& url) { return qtTrId("cannot_launch_url").arg(url); }
QString AppLocalizations::link_account_error(const QString& code) { return qtTrId("link_account_error").arg(code); }
QString AppLocalizations::workoutDate(const QString& date) { return qtTrId("workoutDate").arg(date); }
QString AppLocalizations::totalDurationValue(const QString& duration) {
  return qtTrId("totalDurationValue").arg(duration);
}
QString AppLocalizations::durationValue(const QString& duration) { return qtTrId("durationValue").arg(duration); }
QString AppLocalizations::startAt(const QString& time) { return qtTrId("startAt").arg(time); }
QString AppLocalizations::endAt(const QString& time) { return qtTrId("endAt").arg(time); }
QString AppLocalizations::elapsedTime(const QString& duration) { return qtTrId("elapsedTime").arg(duration); }
QString AppLocalizations::setCount(int count) { return qtTrId("setCount").arg(count); }
QString AppLocalizations::tonnageValueUnit(const QString& value, const QString& unit) {
  return qtTrId("tonnageValueUnit").arg(value, unit);
}
QString AppLocalizations::totalTonnageValueUnit(const QString& value, const QString& unit) {
  return qtTrId("totalTonnageValueUnit").arg(value, unit);
}
QString AppLocalizations::weightWithUnit(const QString& unit) { return qtTrId("weightWithUnit").arg(unit); }
QString AppLocalizations::sets_for_exercise(const QString& exercise) {
  return qtTrId("sets_for_exercise").arg(exercise);
}
QString AppLocalizations::no_data_found(const QString& exercise) { return qtTrId("no_data_found").arg(exercise); }
QString AppLocalizations::last_exercise_date(const QString& date, const QString& exercise) {
  return qtTrId("last_exercise_date").arg(date, exercise);
}
QString AppLocalizations::last_cardio_date(const QString& date, const QString& exercise) {
  return qtTrId("last_cardio_date").arg(date, exercise);
}
QString AppLocalizations::set_number(int number) { return qtTrId("set_number").arg(number); }
QString AppLocalizations::duration_label(const QString& duration) { return qtTrId("duration_label").arg(duration); }
QString AppLocalizations::notes_label(const QString& notes) { return qtTrId("notes_label").arg(notes); }
QString AppLocalizations::minutesCount(int count) { return qtTrId("minutesCount").arg(count); }
QString AppLocalizations::workoutsForDate(const QString& date) { return qtTrId("workoutsForDate").arg(date); }
QString AppLocalizations::deleteSeanceConfirmation(const QString& date) {
  return qtTrId("deleteSeanceConfirmation").arg(date);
}
// Counts are inserted with QString::arg(int), so as plain digits: setsCount(3) in French gives "3
// séries".
QString AppLocalizations::setsCount(int count) { return qtTrId("setsCount").arg(count); }
QString AppLocalizations::databaseDamaged(const QString& file) { return qtTrId("databaseDamaged").arg(file); }
QString AppLocalizations::preferencesNotWritable(const QString& file) {
  return qtTrId("preferencesNotWritable").arg(file);
}
