#include "theme_builder.h"

#include "color_schemes.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// CIE L*a*b* (D65), whose lightness L* is the tone: the same tone reads equally light whatever the hue.
struct Lab {
  double l, a, b;
};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double fromLinear(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

constexpr double kWhiteX = 0.95047, kWhiteZ = 1.08883;
constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;

Lab toLab(const QColor& color) {
  const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / kWhiteX;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / kWhiteZ;
  const auto f = [](double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The sRGB colour of a Lab value, or nothing when it lies outside the sRGB gamut.
std::optional<QColor> fromLab(const Lab& lab) {
  const double fy = (lab.l + 16) / 116, fx = fy + lab.a / 500, fz = fy - lab.b / 200;
  const auto inverse = [](double f) { return f * f * f > kEpsilon ? f * f * f : (116 * f - 16) / kKappa; };
  const double x = inverse(fx) * kWhiteX, y = inverse(fy), z = inverse(fz) * kWhiteZ;
  const double linear[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                            0.0557 * x - 0.2040 * y + 1.0570 * z};
  double rgb[3];
  for (int i = 0; i < 3; ++i) {
    if (linear[i] < -1e-4 || linear[i] > 1 + 1e-4) return std::nullopt;
    rgb[i] = std::clamp(fromLinear(std::clamp(linear[i], 0.0, 1.0)), 0.0, 1.0);
  }
  return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

// The tones of one hue at one colourfulness (chroma); tone 0 is black, 100 white. A tone the screen
// cannot show at that chroma gets the most chroma it can show.
struct TonalPalette {
  double hue = 0;  // radians
  double chroma = 0;

  static TonalPalette of(const QColor& key, double chromaScale = 1.0, double hueShift = 0.0) {
    const Lab lab = toLab(key);
    return {std::atan2(lab.b, lab.a) + hueShift, std::hypot(lab.a, lab.b) * chromaScale};
  }
  QColor tone(int t) const {
    const auto at = [&](double c) { return fromLab({double(t), c * std::cos(hue), c * std::sin(hue)}); };
    if (auto color = at(chroma)) return *color;
    double low = 0, high = chroma;
    for (int i = 0; i < 20; ++i) {
      const double mid = (low + high) / 2;
      (at(mid) ? low : high) = mid;
    }
    return at(low).value_or(QColor(Qt::gray));  // chroma 0 is a grey, always in gamut
  }
};

struct Tones {
  int role, onRole, container, onContainer;
};
constexpr Tones kLightTones{40, 100, 90, 10};
constexpr Tones kDarkTones{80, 20, 30, 90};

// The base every theme starts from: a fixed red for errors, whatever the key colour.
constexpr QRgb kErrorKey = 0xFFB3261E;

QColor mix(const QColor& base, const QColor& over, double fraction) {
  const auto channel = [&](double a, double b) { return float(a + (b - a) * fraction); };
  return QColor::fromRgbF(channel(base.redF(), over.redF()), channel(base.greenF(), over.greenF()),
                          channel(base.blueF(), over.blueF()));
}

// White or black, whichever reads better on the colour: an orange such as #ff6a00 takes black (7.3:1), where
// white gives 2.9:1.
QColor contrastingOn(const QColor& color) {
  return contrastRatio(Qt::white, color) >= contrastRatio(Qt::black, color) ? QColor(Qt::white) : QColor(Qt::black);
}

// A role with its "on" colour and its container, derived from a palette unless given.
struct RoleColors {
  QColor role, onRole, container, onContainer;
};

RoleColors roleColors(const TonalPalette& palette, const Tones& tones, const QColor& given,
                      const QColor& givenContainer) {
  RoleColors colors{palette.tone(tones.role), palette.tone(tones.onRole), palette.tone(tones.container),
                    palette.tone(tones.onContainer)};
  if (given.isValid()) {
    colors.role = given;
    colors.onRole = contrastingOn(given);
  }
  if (givenContainer.isValid()) {
    colors.container = givenContainer;
    colors.onContainer = contrastingOn(givenContainer);
  }
  return colors;
}

// Fractions of the primary blended into the scaffold and into the other surfaces.
struct Blend {
  double scaffold, background, surfaces;
};

Blend blendFor(const ThemeSettings& settings) {
  const double level = settings.surfaceBlendLevel / 100.0;
  switch (settings.surfaceMode) {
    case SurfaceMode::HighScaffoldLowSurfaces:
      return {level, level, level / 4};
    case SurfaceMode::LevelSurfacesLowScaffold:
      return {level / 4, level / 2, level / 2};
    case SurfaceMode::Level:
      break;
  }
  return {level / 2, level / 2, level / 2};
}

// A derived colour blended with the primary; a given colour stays as given.
QColor surfaceColor(const QColor& given, const QColor& derived, const QColor& primary, double fraction) {
  return given.isValid() ? given : mix(derived, primary, fraction);
}

AppTheme build(bool dark, const QColor& key, const GivenColors& given, const ThemeSettings& settings) {
  const Tones& tones = dark ? kDarkTones : kLightTones;
  const auto primaryPalette = TonalPalette::of(key);
  const auto neutral = TonalPalette::of(key, 0.08);
  const auto neutralVariant = TonalPalette::of(key, 0.16);
  const auto errorPalette = TonalPalette::of(given.error.isValid() ? given.error : QColor::fromRgba(kErrorKey));

  AppTheme theme;
  theme.dark = dark;
  theme.fontFamily = settings.fontFamily;
  theme.visualDensity = int(settings.visualDensity);

  const auto setRole = [](const RoleColors& colors, QColor& role, QColor& onRole, QColor& container,
                          QColor& onContainer) {
    role = colors.role;
    onRole = colors.onRole;
    container = colors.container;
    onContainer = colors.onContainer;
  };
  setRole(roleColors(primaryPalette, tones, given.primary, given.primaryContainer), theme.primary, theme.onPrimary,
          theme.primaryContainer, theme.onPrimaryContainer);
  setRole(roleColors(TonalPalette::of(key, 0.35), tones, given.secondary, given.secondaryContainer), theme.secondary,
          theme.onSecondary, theme.secondaryContainer, theme.onSecondaryContainer);
  // A given tertiary colour without a container of its own is its own container.
  const QColor tertiaryContainer = given.tertiaryContainer.isValid() ? given.tertiaryContainer : given.tertiary;
  setRole(roleColors(TonalPalette::of(key, 0.6, std::numbers::pi / 3), tones, given.tertiary, tertiaryContainer),
          theme.tertiary, theme.onTertiary, theme.tertiaryContainer, theme.onTertiaryContainer);
  // An error container that is not given comes from the error colour's own hue.
  setRole(roleColors(errorPalette, tones, given.error, given.errorContainer), theme.error, theme.onError,
          theme.errorContainer, theme.onErrorContainer);

  const Blend blend = blendFor(settings);
  const QColor neutralBase = neutral.tone(dark ? 6 : 99);
  theme.background = surfaceColor(given.background, neutralBase, theme.primary, blend.background);
  theme.surface = surfaceColor(given.surface, neutralBase, theme.primary, blend.surfaces);
  theme.scaffoldBackground = surfaceColor(given.scaffoldBackground, neutralBase, theme.primary, blend.scaffold);
  theme.surfaceVariant = mix(neutralVariant.tone(dark ? 30 : 90), theme.primary, blend.surfaces);

  // Error texts are drawn on the surfaces: a given error colour too dark to read on a dark theme's
  // surfaces is shown in the dark tone of its own hue, as a named scheme's is (the given colour itself is
  // what the settings keep).
  if (dark && given.error.isValid()) {
    const bool readable =
        std::ranges::all_of(std::array{theme.background, theme.surface, theme.scaffoldBackground, theme.surfaceVariant},
                            [&](const QColor& under) { return contrastRatio(theme.error, under) >= 4.5; });
    if (!readable) {
      theme.error = errorPalette.tone(tones.role);
      theme.onError = errorPalette.tone(tones.onRole);
    }
  }

  const double onBlend = settings.subThemes ? settings.blendOnLevel / 200.0 : 0.0;
  const auto onSurfaceOf = [&](const QColor& givenSurface, const QColor& derived) {
    return givenSurface.isValid() ? mix(contrastingOn(givenSurface), theme.primary, onBlend)
                                  : mix(derived, theme.primary, onBlend);
  };
  theme.onBackground = onSurfaceOf(given.background, neutral.tone(dark ? 90 : 10));
  theme.onSurface = onSurfaceOf(given.surface, neutral.tone(dark ? 90 : 10));
  theme.onSurfaceVariant = mix(neutralVariant.tone(dark ? 80 : 30), theme.primary, onBlend);
  theme.outline = neutralVariant.tone(dark ? 60 : 50);
  theme.outlineVariant = neutralVariant.tone(dark ? 30 : 80);
  theme.inverseSurface = neutral.tone(dark ? 90 : 20);
  theme.onInverseSurface = neutral.tone(dark ? 20 : 95);
  theme.inversePrimary = primaryPalette.tone(dark ? 40 : 80);

  theme.displayLargeColor = settings.displayLargeColor.isValid() ? settings.displayLargeColor : theme.onSurface;
  theme.bodyLargeColor = settings.bodyLargeColor.isValid() ? settings.bodyLargeColor : theme.onSurface;

  if (settings.appBarStyle == AppBarStyle::Custom) {
    theme.appBarBackground = given.appBarBackground.isValid() ? given.appBarBackground : theme.primary;
    theme.appBarForeground = contrastingOn(theme.appBarBackground);
  } else {
    theme.appBarBackground = theme.surface;
    theme.appBarForeground = theme.onSurface;
  }
  theme.appBarTitleFontFamily = theme.fontFamily;
  theme.appBarTitleColor = theme.appBarForeground;

  theme.cardColor = theme.surface;
  theme.bottomNavigationBarBackground = settings.subThemes && settings.bottomNavigationBarBackground.isValid()
                                            ? settings.bottomNavigationBarBackground
                                            : theme.surface;
  return theme;
}

QColor schemeKey(int scheme) {
  Q_ASSERT(isColorSchemeIndex(scheme));
  return QColor::fromRgba(namedColorSchemes()[std::clamp(scheme, 0, kCustomColorScheme)].seed);
}

}  // namespace

AppTheme lightTheme(int scheme, const ThemeSettings& settings) { return build(false, schemeKey(scheme), {}, settings); }

AppTheme darkTheme(int scheme, const ThemeSettings& settings) { return build(true, schemeKey(scheme), {}, settings); }

AppTheme darkTheme(const GivenColors& colors, const ThemeSettings& settings) {
  Q_ASSERT(colors.primary.isValid());
  return build(true, colors.primary, colors, settings);
}

namespace {

// Relative luminance (sRGB).
double luminanceOf(const QColor& color) {
  const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

}  // namespace

bool isDarkColor(const QColor& color) {
  // The usual estimate of whether dark or light text reads better on it.
  const double luminance = luminanceOf(color);
  return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminanceOf(a), lb = luminanceOf(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
