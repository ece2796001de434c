// The root's state: the router, the title, the theme on show and the interface language, following
// ThemeProvider, LanguageProvider and the system's brightness and language (also when the system's
// language changes while it runs).
#pragma once

#include "app_theme.h"
#include "path_router.h"

#include <QtQml/qqmlregistration.h>
#include <QLocale>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>

#include <optional>

class LanguageProvider;
class ThemeProvider;

class MyApp : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(PathRouter* router READ router CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  // The theme of the slot on show: the light one or the dark one.
  Q_PROPERTY(AppTheme theme READ theme NOTIFY themeChanged)
  Q_PROPERTY(QLocale locale READ locale NOTIFY localeChanged)

 public:
  explicit MyApp(QObject* parent = nullptr);

  PathRouter* router() const;
  QString title() const { return QStringLiteral("VorBel"); }
  AppTheme theme() const;
  const QLocale& locale() const { return _locale; }

  // The interface languages, in order; the first one is taken when no other matches.
  static const QStringList& supportedLocales();
  // The supported locale whose language is that of `preferred`, or the first supported one.
  static QLocale resolveLocale(const QLocale& preferred);
  // The locale of the interface: the chosen one, or the system's preferred one while following it.
  static QLocale effectiveLocale(std::optional<QLocale> chosen, const QStringList& systemLanguages);

  void classBegin() override;
  void componentComplete() override {}

 signals:
  void themeChanged();
  void localeChanged();

 private:
  void updateLocale();

  LanguageProvider* _languageProvider = nullptr;
  ThemeProvider* _themeProvider = nullptr;
  QLocale _locale;
  bool _localeLoaded = false;
};
