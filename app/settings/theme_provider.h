// The user's appearance settings: theme mode, named colour scheme and the switch to the app's own theme.
#pragma once

#include "app_theme.h"
#include "color_schemes.h"
#include "holder_scope.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

class ThemeProvider : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  HOLDER_SINGLETON_FACTORY(ThemeProvider)

  Q_PROPERTY(ThemeMode themeMode READ themeMode NOTIFY themeModeChanged)
  Q_PROPERTY(int colorScheme READ colorScheme NOTIFY colorSchemeChanged)
  Q_PROPERTY(bool useNextJsTheme READ useNextJsTheme NOTIFY useNextJsThemeChanged)
  // To QML, themeData is the theme on show, so every screen binding to it follows the mode and the system's
  // brightness; the two slots stay readable by name.
  Q_PROPERTY(AppTheme themeData READ shownTheme NOTIFY themeDataChanged)
  Q_PROPERTY(AppTheme lightThemeData READ themeData NOTIFY lightThemeDataChanged)
  Q_PROPERTY(AppTheme darkThemeData READ darkThemeData NOTIFY darkThemeDataChanged)
  Q_PROPERTY(QStringList colorSchemeNames READ colorSchemeNames CONSTANT)

 public:
  // Stored by index: keep the order.
  enum ThemeMode { System, Light, Dark };
  Q_ENUM(ThemeMode)

  ThemeMode themeMode() const { return _themeMode; }
  int colorScheme() const { return _colorScheme; }  // index into the builder's named schemes
  bool useNextJsTheme() const { return _useNextJsTheme; }
  // Each read builds the theme anew.
  AppTheme themeData() const;
  AppTheme darkThemeData() const;
  QStringList colorSchemeNames() const;
  // The slot on show: the dark one when showsDarkSlot says so for the settings and the platform.
  AppTheme shownTheme() const;
  bool platformDark() const { return _platformDark; }

  // Whether the dark slot shows: never with the app's own theme or in light mode, always in dark mode,
  // and with a dark platform while following the system.
  static bool showsDarkSlot(bool useNextJsTheme, int themeMode, bool platformDark);
  // The platform's brightness, estimated from the application palette's window colour.
  static bool platformIsDark();

  Q_INVOKABLE void setThemeMode(ThemeMode mode);
  // An index outside the named schemes is ignored.
  Q_INVOKABLE void setColorScheme(int scheme);
  Q_INVOKABLE void setUseNextJsTheme(bool use);

 signals:
  void themeModeChanged();
  void colorSchemeChanged();
  void useNextJsThemeChanged();
  void themeDataChanged();
  void lightThemeDataChanged();
  void darkThemeDataChanged();

 private:
  ThemeProvider();  // created by the holder scope only
  // What the properties held before a change, to signal only those that differ once it is done.
  struct Shown {
    ThemeMode themeMode;
    int colorScheme;
    bool useNextJsTheme;
    AppTheme themeData, lightThemeData, darkThemeData;
  };
  Shown _shown() const;
  void _notifyChangesSince(const Shown& before);
  void _loadPreferences();
  void _savePreferences();
  bool eventFilter(QObject* watched, QEvent* event) override;

  ThemeMode _themeMode = Light;
  int _colorScheme = kGreyColorScheme;
  bool _useNextJsTheme = true;
  bool _platformDark = false;
};
