/*
 * Builds the app's fixed dark theme: it fills the given colours and builder settings, passes them
 * to darkTheme, and then overwrites the app bar and card fields of the result directly. Because
 * those assignments come after building, they take precedence over anything darkTheme derived for
 * the same fields.
 */
#include "nextjs_app_theme.h"

#include "theme_builder.h"
#include "theme_fonts.h"

namespace {

constexpr QRgb kOrange = 0xFFFF6A00;
constexpr QRgb kDarkBrown = 0xFF4B362E;
constexpr QRgb kSlate = 0xFF1E2939;
constexpr QRgb kNight = 0xFF101828;
constexpr QRgb kRust = 0xFF7F2500;
constexpr QRgb kTextWhite = 0xFFFAFAFA;

}  // namespace

AppTheme getCustomNextJsTheme() {
  GivenColors colors;
  colors.primary = QColor::fromRgba(kOrange);
  colors.primaryContainer = QColor::fromRgba(kDarkBrown);
  colors.secondary = QColor::fromRgba(kSlate);
  colors.secondaryContainer = QColor::fromRgba(kSlate);
  colors.tertiary = QColor::fromRgba(kOrange);
  colors.error = QColor::fromRgba(kRust);
  colors.background = QColor::fromRgba(kNight);
  colors.scaffoldBackground = QColor::fromRgba(kNight);
  colors.surface = QColor::fromRgba(kSlate);
  colors.appBarBackground = QColor::fromRgba(kSlate);

  ThemeSettings settings;
  settings.surfaceBlendLevel = 10;
  settings.surfaceMode = SurfaceMode::LevelSurfacesLowScaffold;
  settings.subThemes = true;
  // Copies the secondary colour, so the bottom bar uses the same slate as the secondary roles.
  settings.bottomNavigationBarBackground = colors.secondary;
  settings.appBarStyle = AppBarStyle::Custom;
  settings.displayLargeColor = QColor::fromRgba(kTextWhite);
  settings.bodyLargeColor = QColor::fromRgba(kTextWhite);
  settings.fontFamily = interFontFamily();
  settings.visualDensity = VisualDensity::Comfortable;

  // Only the dark variant is built; there is no light counterpart of this theme.
  AppTheme theme = darkTheme(colors, settings);

  // The app bar sets only its title style; its colours fall back to those of the theme's surface.
  theme.appBarBackground = theme.surface;
  theme.appBarForeground = theme.onSurface;
  theme.appBarTitleFontFamily = interFontFamily();
  theme.appBarTitleFontSize = 20;
  theme.appBarTitleFontWeight = 500;
  theme.appBarTitleColor = QColor::fromRgba(kOrange);

  // The card takes the same dark brown given as primaryContainer. Elevation and margin are set
  // explicitly to the AppTheme defaults, so they hold whatever darkTheme left in them.
  theme.cardColor = QColor::fromRgba(kDarkBrown);
  theme.cardElevation = 1;
  theme.cardMargin = 4;
  return theme;
}
