// A built theme: the colour roles, the font and the few component settings the screens read.
// A value type: every read of a holder's theme property builds a new one.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>

// Exposed to QML as the `appTheme` value type: each MEMBER property reads and writes its field
// directly and has no notify signal, so a screen holds a copy that later changes to the holder
// never update.
struct AppTheme {
  Q_GADGET
  QML_VALUE_TYPE(appTheme)

  Q_PROPERTY(bool dark MEMBER dark)
  Q_PROPERTY(QString fontFamily MEMBER fontFamily)
  Q_PROPERTY(int visualDensity MEMBER visualDensity)

  Q_PROPERTY(QColor primary MEMBER primary)
  Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
  Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
  Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer)
  Q_PROPERTY(QColor secondary MEMBER secondary)
  Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
  Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer)
  Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer)
  Q_PROPERTY(QColor tertiary MEMBER tertiary)
  Q_PROPERTY(QColor onTertiary MEMBER onTertiary)
  Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer)
  Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer)
  Q_PROPERTY(QColor error MEMBER error)
  Q_PROPERTY(QColor onError MEMBER onError)
  Q_PROPERTY(QColor errorContainer MEMBER errorContainer)
  Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer)
  Q_PROPERTY(QColor background MEMBER background)
  Q_PROPERTY(QColor onBackground MEMBER onBackground)
  Q_PROPERTY(QColor surface MEMBER surface)
  Q_PROPERTY(QColor onSurface MEMBER onSurface)
  Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant)
  Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
  Q_PROPERTY(QColor outline MEMBER outline)
  Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
  Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface)
  Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface)
  Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary)
  Q_PROPERTY(QColor scaffoldBackground MEMBER scaffoldBackground)

  Q_PROPERTY(QColor displayLargeColor MEMBER displayLargeColor)
  Q_PROPERTY(QColor bodyLargeColor MEMBER bodyLargeColor)

  Q_PROPERTY(QColor appBarBackground MEMBER appBarBackground)
  Q_PROPERTY(QColor appBarForeground MEMBER appBarForeground)
  Q_PROPERTY(QString appBarTitleFontFamily MEMBER appBarTitleFontFamily)
  Q_PROPERTY(int appBarTitleFontSize MEMBER appBarTitleFontSize)
  Q_PROPERTY(int appBarTitleFontWeight MEMBER appBarTitleFontWeight)
  Q_PROPERTY(QColor appBarTitleColor MEMBER appBarTitleColor)

  Q_PROPERTY(QColor cardColor MEMBER cardColor)
  Q_PROPERTY(qreal cardElevation MEMBER cardElevation)
  Q_PROPERTY(qreal cardMargin MEMBER cardMargin)

  Q_PROPERTY(QColor bottomNavigationBarBackground MEMBER bottomNavigationBarBackground)

 public:
  bool dark = false;
  QString fontFamily;
  // Steps below the standard control size: 0 standard, -1 comfortable, -2 compact.
  int visualDensity = 0;

  // A default-constructed QColor is invalid, so any role that the building code leaves unset
  // reaches QML as an invalid colour, not as black or transparent.
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor background, onBackground, surface, onSurface, surfaceVariant, onSurfaceVariant;
  QColor outline, outlineVariant, inverseSurface, onInverseSurface, inversePrimary;
  QColor scaffoldBackground;

  // Text colours of the large display and large body styles.
  QColor displayLargeColor, bodyLargeColor;

  QColor appBarBackground, appBarForeground;
  QString appBarTitleFontFamily;
  // These are the title defaults unless a builder overrides them; getCustomNextJsTheme sets 20 and
  // 500. On Qt 6's 100–900 weight scale, 400 is QFont::Normal and 500 is QFont::Medium.
  int appBarTitleFontSize = 22;
  int appBarTitleFontWeight = 400;
  QColor appBarTitleColor;

  QColor cardColor;
  // qreal rather than int, so the builders and QML may use fractional values; no unit is fixed
  // here.
  qreal cardElevation = 1;
  qreal cardMargin = 4;

  QColor bottomNavigationBarBackground;

  // The defaulted comparison checks every field in declaration order, so two themes are equal only
  // when every colour, font, density and component setting matches. A role left invalid in one
  // theme and set in the other makes them unequal.
  bool operator==(const AppTheme&) const = default;
};
