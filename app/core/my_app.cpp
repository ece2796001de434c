/*
 * Sets up the root state when QML begins building it. It fetches the language and theme holders
 * from the scope and relays the theme's change signal. It recomputes the interface locale whenever
 * the chosen language or the system languages change, and loads translations only when that locale
 * actually differs.
 */
#include "my_app.h"

#include "app_localizations.h"
#include "holder_scope.h"
#include "language_provider.h"
#include "popup_wheel.h"
#include "router.h"
#include "theme_provider.h"

#include <corvane/system_locale.h>

#include <QQmlEngine>

MyApp::MyApp(QObject* parent) : QObject(parent) {}

void MyApp::classBegin() {
  PopupWheelDelivery::install();
  HolderScope& scope = HolderScope::instance();
  _languageProvider = scope.lookup<LanguageProvider>();
  _themeProvider = scope.lookup<ThemeProvider>();
  connect(_languageProvider, &LanguageProvider::changed, this, &MyApp::updateLocale);
  connect(&corvane::SystemLanguages::instance(), &corvane::SystemLanguages::changed, this, &MyApp::updateLocale);
  connect(_themeProvider, &ThemeProvider::themeDataChanged, this, &MyApp::themeChanged);
  // Loads the first locale at once, so locale holds a supported value from the start.
  updateLocale();
}

PathRouter* MyApp::router() const { return AppRouter::router(); }

AppTheme MyApp::theme() const { return _themeProvider->shownTheme(); }

const QStringList& MyApp::supportedLocales() {
  static const QStringList locales = {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr")};
  return locales;
}

QLocale MyApp::resolveLocale(const QLocale& preferred) {
  for (const QString& supported : supportedLocales()) {
    // Matches by language only: a preferred fr_CA picks fr, while de matches none and falls
    // through to en.
    if (QLocale(supported).language() == preferred.language()) return QLocale(supported);
  }
  return QLocale(supportedLocales().first());
}

QLocale MyApp::effectiveLocale(std::optional<QLocale> chosen, const QStringList& systemLanguages) {
  if (chosen) return resolveLocale(*chosen);
  // With no system languages, the first supported locale is used.
  return resolveLocale(QLocale(systemLanguages.value(0, supportedLocales().first())));
}

void MyApp::updateLocale() {
  const std::optional<QLocale> chosen =
      _languageProvider->isSystemLanguage() ? std::nullopt : std::optional(QLocale(_languageProvider->locale()));
  const QLocale locale = effectiveLocale(chosen, corvane::SystemLanguages::instance().languages());
  // _localeLoaded forces the first load even when the default QLocale equals the computed one.
  if (_localeLoaded && locale == _locale) return;
  _locale = locale;
  _localeLoaded = true;
  AppLocalizations::load(qmlEngine(this), _locale);
  emit localeChanged();
}
