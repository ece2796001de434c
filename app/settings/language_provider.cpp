/*
 * Loads the language choice from preferences when the provider is built, asks the host for the
 * system's locale when the stored flag is true or missing or no language is stored, and writes
 * explicit choices back. The load is a detached coroutine that emits `changed` once it finishes,
 * even when the system gave no answer; a failed preference read ends it silently. setLocale
 * notifies only after both writes succeed. resetToSystemLanguage removes the stored language and
 * reruns the load, which does the notifying.
 */
#include "language_provider.h"

#include "app_logging.h"
#include "detached_task.h"

#include <corvane/preferences.h>
#include <corvane/system_locale.h>

#include <QDebug>
#include <QPointer>

namespace {

const QString kUserLocaleKey = QStringLiteral("user_locale");
const QString kIsSystemLanguageKey = QStringLiteral("is_system_language");

}  // namespace

LanguageProvider::LanguageProvider() {
  startDetached(this, _initLocale(), lcSettings, "[LanguageProvider] reading the locale");
}

QCoro::Task<> LanguageProvider::_initLocale() {
  // Taken before the first co_await, so that on resumption the coroutine can tell whether the
  // provider was destroyed while the host was being asked.
  QPointer<LanguageProvider> self(this);
  std::optional<QString> userLocale;
  std::optional<bool> isSystemLanguage;
  try {
    auto& preferences = corvane::Preferences::instance();
    userLocale = preferences.getString(kUserLocaleKey);
    isSystemLanguage = preferences.getBool(kIsSystemLanguageKey);
  } catch (const corvane::PreferencesError& error) {
    qCWarning(lcSettings) << "[LanguageProvider/_initLocale]" << error.what();
    co_return;
  }

  // For example, a stored "en" with no stored flag still asks the system; only a stored language
  // together with an explicit false flag skips the host.
  if (isSystemLanguage.value_or(true) || !userLocale) {
    const std::optional<QString> systemLocale = co_await _getSystemLocale();
    if (!self) co_return;  // the scope went away while the host was asked
    // With no answer, the fields keep their values (the "fr" default, or the previous choice after
    // a reset), yet `changed` is still emitted below.
    if (systemLocale) {
      _locale = *systemLocale;
      _isSystemLanguage = true;
    }
  } else {
    _locale = *userLocale;
    _isSystemLanguage = false;
  }
  emit changed();
}

QCoro::Task<std::optional<QString>> LanguageProvider::_getSystemLocale() {
  try {
    const std::optional<QString> locale = co_await corvane::getSystemLocale();
    if (!locale) co_return std::nullopt;
    // "en_US" gives "en"; a reply without "_" is the language code as a whole.
    co_return locale->split(QLatin1Char('_')).first();
  } catch (const std::exception& error) {
    qCDebug(lcSettings).noquote() << QStringLiteral("Error getting system locale: ") + QString::fromUtf8(error.what());
    co_return std::nullopt;
  }
}

void LanguageProvider::setLocale(const QString& locale) {
  // Returns early only when this is already the explicit choice; passing the current locale while
  // following the system still writes both keys and notifies, so the app stops following the
  // system.
  if (locale == _locale && !_isSystemLanguage) return;
  _locale = locale;
  _isSystemLanguage = false;
  try {
    auto& preferences = corvane::Preferences::instance();
    preferences.setString(kUserLocaleKey, locale);
    preferences.setBool(kIsSystemLanguageKey, false);
  } catch (const corvane::PreferencesError& error) {
    // The fields hold the choice already; without the writes nobody is told.
    qCWarning(lcSettings) << "[LanguageProvider/setLocale]" << error.what();
    return;
  }
  emit changed();
}

void LanguageProvider::resetToSystemLanguage() {
  // The flag is set before the writes, so a failed write leaves the provider following the system
  // without any notification; `_locale` is kept until the reload replaces it.
  _isSystemLanguage = true;
  try {
    auto& preferences = corvane::Preferences::instance();
    preferences.remove(kUserLocaleKey);
    preferences.setBool(kIsSystemLanguageKey, true);
  } catch (const corvane::PreferencesError& error) {
    qCWarning(lcSettings) << "[LanguageProvider/resetToSystemLanguage]" << error.what();
    return;
  }
  // Its notification ends the change; when the system's locale cannot be read, `locale` stays.
  startDetached(this, _initLocale(), lcSettings, "[LanguageProvider] reading the locale");
}
