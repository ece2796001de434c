// The interface texts in English, Spanish and French.
//
// Every message is a Qt Linguist message whose id is its key, written by hand in app_en.ts, app_es.ts and
// app_fr.ts beside this file and compiled into the library under :/i18n. How a text is read:
//  - a message without inserted values: qtTrId("key") in C++, qsTrId("key") in QML;
//  - a message with inserted values: in C++ the method of that name below, whose parameters are the
//    values in the order %1, %2, ...; in QML qsTrId("key").arg(...) with the values in the same order,
//    so that the binding follows a change of language.
// English is installed first and answers every message, so it is also the fallback.
#pragma once

#include <QLocale>
#include <QString>

class QQmlEngine;

class AppLocalizations {
 public:
  AppLocalizations() = delete;

  // Whether the locale's language ("en", "es" or "fr" in its canonical form) has a catalogue, whatever
  // the country.
  static bool isSupported(const QLocale& locale);

  // The catalogue's language for the locale: "en", "es" or "fr". Throws std::runtime_error for any other
  // language.
  static QString lookupLanguage(const QLocale& locale);

  // Makes the locale's catalogue the current one: installs English, then the locale's own language,
  // in place of the catalogues installed before, and retranslates the engine's bindings when an engine
  // is given. Needs the application object. Throws as lookupLanguage does, and then changes nothing.
  static void load(QQmlEngine* engine, const QLocale& locale);

  // The language of the current catalogue ("en" until the first load).
  static QString language();

  static QString error(const QString& detail);
  static QString saveError(const QString& detail);
  static QString link_account_instruction(const QString& email);
  static QString cannot_launch_url(const QString& url);
  static QString link_account_error(const QString& code);
  static QString workoutDate(const QString& date);
  static QString totalDurationValue(const QString& duration);
  static QString durationValue(const QString& duration);
  static QString startAt(const QString& time);
  static QString endAt(const QString& time);
  static QString elapsedTime(const QString& duration);
  static QString setCount(int count);
  static QString tonnageValueUnit(const QString& value, const QString& unit);
  static QString totalTonnageValueUnit(const QString& value, const QString& unit);
  static QString weightWithUnit(const QString& unit);
  static QString sets_for_exercise(const QString& exercise);
  static QString no_data_found(const QString& exercise);
  static QString last_exercise_date(const QString& date, const QString& exercise);
  static QString last_cardio_date(const QString& date, const QString& exercise);
  static QString set_number(int number);
  static QString duration_label(const QString& duration);
  static QString notes_label(const QString& notes);
  static QString minutesCount(int count);
  static QString workoutsForDate(const QString& date);
  static QString deleteSeanceConfirmation(const QString& date);
  static QString setsCount(int count);
  static QString databaseDamaged(const QString& file);
  static QString preferencesNotWritable(const QString& file);
};
