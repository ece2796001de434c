// Builds light and dark themes from a named colour scheme or from colours the app gives.
//
// Every colour role is derived from one key colour by tones of its hue (HSL lightness); given colours
// replace the roles they name, and roles left unset are derived from the given primary.
#pragma once

#include "app_theme.h"

// How strongly the primary colour is blended into the derived background colours.
enum class SurfaceMode {
  Level,                     // the same blend everywhere
  HighScaffoldLowSurfaces,   // strong on the scaffold and background, weak on surfaces
  LevelSurfacesLowScaffold,  // the blend level on surfaces and background, weaker on the scaffold
};

enum class AppBarStyle {
  Standard,  // the surface colour
  Custom,    // the given app-bar background
};

enum class VisualDensity { Standard = 0, Comfortable = -1, Compact = -2 };

// Colours an app gives in place of a named scheme; an invalid colour means "derive it".
struct GivenColors {
  QColor primary, primaryContainer, secondary, secondaryContainer, tertiary, tertiaryContainer;
  QColor error, errorContainer;
  QColor background, surface, scaffoldBackground;
  QColor appBarBackground;
};

struct ThemeSettings {
  int surfaceBlendLevel = 0;  // 0 to 40
  SurfaceMode surfaceMode = SurfaceMode::Level;
  // Component sub-themes: blend the primary into the colours drawn on surfaces, and let the bottom
  // navigation bar take its own background.
  bool subThemes = false;
  int blendOnLevel = 0;
  QColor bottomNavigationBarBackground;  // invalid: the surface colour
  AppBarStyle appBarStyle = AppBarStyle::Standard;
  QColor displayLargeColor, bodyLargeColor;  // invalid: the on-surface colour
  QString fontFamily;
  VisualDensity visualDensity = VisualDensity::Standard;
};

// `scheme` is an index into namedColorSchemes().
AppTheme lightTheme(int scheme, const ThemeSettings& settings = {});
AppTheme darkTheme(int scheme, const ThemeSettings& settings = {});
// Needs at least the primary colour.
AppTheme darkTheme(const GivenColors& colors, const ThemeSettings& settings = {});

// Whether text on this colour should be light (the colour reads as dark).
bool isDarkColor(const QColor& color);

// WCAG's contrast ratio of two colours: 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
