/*
 * Holds the three appearance settings, read from the preferences store when the provider is built
 * and written back on every setter that changes one. It also follows the platform's brightness by
 * watching application palette changes. Each change follows the same order: snapshot the
 * properties with _shown, update the fields, save if needed, then emit a signal only for each
 * property whose value differs from the snapshot. Themes are rebuilt on every read, either from
 * the named scheme with fixed settings or as the app's own theme in both slots.
 */
#include "theme_provider.h"

#include "app_logging.h"
#include "nextjs_app_theme.h"
#include "theme_builder.h"
#include "theme_fonts.h"

#include <corvane/preferences.h>

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString kThemeModeKey = QStringLiteral("themeMode");
const QString kColorSchemeKey = QStringLiteral("colorScheme");
const QString kUseNextJsThemeKey = QStringLiteral("useNextJsTheme");

}  // namespace

ThemeProvider::ThemeProvider() {
  _platformDark = platformIsDark();
  // Without an application object there is no palette to watch, and platformIsDark also returns
  // false, so _platformDark stays false.
  if (qApp) qApp->installEventFilter(this);
  _loadPreferences();
}

// themeMode is an int so that stored or raw values can be passed; any value other than Dark or
// System gives false.
bool ThemeProvider::showsDarkSlot(bool useNextJsTheme, int themeMode, bool platformDark) {
  if (useNextJsTheme) return false;
  switch (themeMode) {
    case Dark:
      return true;
    case System:
      return platformDark;
    default:
      return false;
  }
}

bool ThemeProvider::platformIsDark() {
  // lightness runs from 0 to 255, so a window colour of #202020 (lightness 32) counts as dark and
  // #f0f0f0 (240) as light.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
         QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool ThemeProvider::eventFilter(QObject* watched, QEvent* event) {
  if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
    const bool dark = platformIsDark();
    // A palette change that keeps the same brightness class changes nothing shown, so nothing is
    // signalled.
    if (dark != _platformDark) {
      const Shown before = _shown();
      _platformDark = dark;
      _notifyChangesSince(before);
    }
  }
  // The event is passed on, not consumed.
  return QObject::eventFilter(watched, event);
}

AppTheme ThemeProvider::shownTheme() const {
  return showsDarkSlot(_useNextJsTheme, _themeMode, _platformDark) ? darkThemeData() : themeData();
}

ThemeProvider::Shown ThemeProvider::_shown() const {
  return {_themeMode, _colorScheme, _useNextJsTheme, shownTheme(), themeData(), darkThemeData()};
}

void ThemeProvider::_notifyChangesSince(const Shown& before) {
  if (before.themeMode != _themeMode) emit themeModeChanged();
  if (before.colorScheme != _colorScheme) emit colorSchemeChanged();
  if (before.useNextJsTheme != _useNextJsTheme) emit useNextJsThemeChanged();
  // The shown theme can change while both slots stay the same: in System mode a platform turning
  // dark emits only themeDataChanged.
  if (!(before.themeData == shownTheme())) emit themeDataChanged();
  if (!(before.lightThemeData == themeData())) emit lightThemeDataChanged();
  if (!(before.darkThemeData == darkThemeData())) emit darkThemeDataChanged();
}

void ThemeProvider::_loadPreferences() {
  const Shown before = _shown();
  // A failing store ends the load where it fails: the fields keep what was read before.
  try {
    auto& preferences = corvane::Preferences::instance();
    // A mode index the app never writes falls back to the default, like the scheme index.
    const qint64 mode = preferences.getInt(kThemeModeKey).value_or(Light);
    // A stored mode outside System to Dark, such as 7, becomes Light.
    _themeMode = mode >= System && mode <= Dark ? ThemeMode(mode) : Light;
    const qint64 scheme = preferences.getInt(kColorSchemeKey).value_or(kGreyColorScheme);
    _colorScheme = isColorSchemeIndex(scheme) ? int(scheme) : kGreyColorScheme;
    // A missing key means the app's own theme, matching the field's default.
    _useNextJsTheme = preferences.getBool(kUseNextJsThemeKey).value_or(true);
  } catch (const corvane::PreferencesError& error) {
    qCWarning(lcSettings) << "[ThemeProvider/_loadPreferences]" << error.what();
    return;
  }
  _notifyChangesSince(before);
}

void ThemeProvider::_savePreferences() {
  // Nobody waits for the save: a failure is logged and the settings shown stay those of the fields.
  try {
    // The three keys in one write: a change costs one rewrite of the file, not three.
    corvane::Preferences::instance().setValues({{kThemeModeKey, qint64(_themeMode)},
                                                {kColorSchemeKey, qint64(_colorScheme)},
                                                {kUseNextJsThemeKey, _useNextJsTheme}});
  } catch (const corvane::PreferencesError& error) {
    qCWarning(lcSettings) << "[ThemeProvider/_savePreferences]" << error.what();
  }
}

void ThemeProvider::setThemeMode(ThemeMode mode) {
  // An unchanged value returns early, so nothing is written to the store or signalled.
  if (mode == _themeMode) return;
  const Shown before = _shown();
  _themeMode = mode;
  // The fields are set before the save, so listeners see the new values whether or not the write
  // succeeds.
  _savePreferences();
  _notifyChangesSince(before);
}

void ThemeProvider::setColorScheme(int scheme) {
  // An index outside the named schemes is dropped without saving or signalling.
  if (scheme == _colorScheme || !isColorSchemeIndex(scheme)) return;
  const Shown before = _shown();
  _colorScheme = scheme;
  _savePreferences();
  _notifyChangesSince(before);
}

void ThemeProvider::setUseNextJsTheme(bool use) {
  if (use == _useNextJsTheme) return;
  const Shown before = _shown();
  _useNextJsTheme = use;
  _savePreferences();
  _notifyChangesSince(before);
}

AppTheme ThemeProvider::themeData() const {
  // With the app's own theme both slots return the same theme, and showsDarkSlot picks the light
  // one.
  if (_useNextJsTheme) return getCustomNextJsTheme();
  ThemeSettings settings;
  settings.fontFamily = robotoFontFamily();
  settings.visualDensity = VisualDensity::Comfortable;
  return lightTheme(_colorScheme, settings);
}

AppTheme ThemeProvider::darkThemeData() const {
  if (_useNextJsTheme) return getCustomNextJsTheme();
  ThemeSettings settings;
  // Only the dark slot blends the primary into its surfaces: 15 on the scaffold side, weaker on
  // surfaces, and 20 on the colours drawn on them.
  settings.surfaceBlendLevel = 15;
  settings.surfaceMode = SurfaceMode::HighScaffoldLowSurfaces;
  settings.subThemes = true;
  settings.blendOnLevel = 20;
  settings.fontFamily = robotoFontFamily();
  settings.visualDensity = VisualDensity::Comfortable;
  return darkTheme(_colorScheme, settings);
}

QStringList ThemeProvider::colorSchemeNames() const { return ::colorSchemeNames(); }
