// The named schemes, the themes built from them and the app's own theme.
#include "app_assets.h"
#include "built_assets.h"
#include "color_schemes.h"
#include "nextjs_app_theme.h"
#include "preferences_folder.h"
#include "theme_builder.h"
#include "theme_fonts.h"
#include "theme_provider.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include "holder_scope.h"

#include <QTest>

#include <cmath>

class TestThemeBuilder : public QObject {
  Q_OBJECT

 private slots:
  // Names are compared as a set to catch duplicates: a repeated name would make the set smaller
  // than 53. The index check is probed at both ends and just outside them, so the valid range is
  // exactly 0 to 52.
  void fiftyThreeNamedSchemesWithGreyAndCustom() {
    const auto& schemes = namedColorSchemes();
    QCOMPARE(int(schemes.size()), 53);
    QCOMPARE(QString::fromLatin1(schemes[16].name), QStringLiteral("Grey"));
    QCOMPARE(QString::fromLatin1(schemes[52].name), QStringLiteral("Custom"));
    const QStringList names = colorSchemeNames();
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 53);
    QVERIFY(isColorSchemeIndex(0) && isColorSchemeIndex(52));
    QVERIFY(!isColorSchemeIndex(-1) && !isColorSchemeIndex(53));
  }

  void greySchemeHasNoHue() {
    // The three colours come from three different palettes in build: the primary, the neutral, and
    // the tertiary, which is turned by pi/3 at 0.6 chroma. Turning the hue of a colour with no
    // chroma changes nothing, so all three should still come out grey.
    for (const QColor& color : {lightTheme(kGreyColorScheme).primary, darkTheme(kGreyColorScheme).surface,
                                darkTheme(kGreyColorScheme).tertiaryContainer}) {
      // Channels may differ by one, to allow for rounding when the Lab tone is turned into 8-bit
      // sRGB channels.
      QVERIFY2(qAbs(color.red() - color.green()) <= 1 && qAbs(color.green() - color.blue()) <= 1,
               qPrintable(color.name()));
    }
  }

  // Text and icons stay readable on every role of every scheme, in the themes the settings select.
  void everySchemeIsReadable_data() {
    QTest::addColumn<int>("scheme");
    // There is one data row per scheme index, and each row is named after its scheme so that a
    // failure points at the scheme.
    for (int i = 0; i < kColorSchemeCount; ++i) QTest::newRow(namedColorSchemes()[i].name) << i;
  }
  void everySchemeIsReadable() {
    QFETCH(int, scheme);
    PreferencesFolder folder;
    // The custom theme is switched off first. With it on, both slots hold the custom theme, and
    // the stored scheme would never be built.
    folder.store().setBool(QStringLiteral("useNextJsTheme"), false);
    folder.store().setInt(QStringLiteral("colorScheme"), scheme);
    HolderScope scope_provider;
    ThemeProvider& provider = *scope_provider.lookup<ThemeProvider>();
    // The theme on show and the dark slot are both checked. The mode label comes from each theme's
    // own dark flag, not from its position in the list.
    for (const AppTheme& theme : {provider.themeData(), provider.darkThemeData()}) {
      const char* mode = theme.dark ? "dark" : "light";
      const struct {
        const char* name;
        QColor on, under;
        // The minimums follow the WCAG contrast levels: 4.5 for text, 7 for the main text on the
        // surface and scaffold, and 3 for the primary used on the surface.
        double minimum;
      } pairs[] = {
          {"primary", theme.onPrimary, theme.primary, 4.5},
          {"primary container", theme.onPrimaryContainer, theme.primaryContainer, 4.5},
          {"secondary", theme.onSecondary, theme.secondary, 4.5},
          {"secondary container", theme.onSecondaryContainer, theme.secondaryContainer, 4.5},
          {"tertiary", theme.onTertiary, theme.tertiary, 4.5},
          {"error", theme.onError, theme.error, 4.5},
          {"error container", theme.onErrorContainer, theme.errorContainer, 4.5},
          {"surface", theme.onSurface, theme.surface, 7},
          {"scaffold", theme.onBackground, theme.scaffoldBackground, 7},
          {"surface variant", theme.onSurfaceVariant, theme.surfaceVariant, 4.5},
          {"app bar title", theme.appBarTitleColor, theme.appBarBackground, 4.5},
          {"primary on surface", theme.primary, theme.surface, 3},
          {"error text on surface", theme.error, theme.surface, 4.5},
          {"error text on scaffold", theme.error, theme.scaffoldBackground, 4.5},
      };
      for (const auto& pair : pairs) {
        const double ratio = contrastRatio(pair.on, pair.under);
        QVERIFY2(ratio >= pair.minimum, qPrintable(QStringLiteral("%1 %2: %3 on %4 has contrast %5")
                                                       .arg(mode, pair.name, pair.on.name(), pair.under.name())
                                                       .arg(ratio)));
      }
      // The dark flag must agree with the surface. isDarkColor holds when (L + 0.05)² ≤ 0.15,
      // which means a relative luminance L below about 0.337.
      QCOMPARE(isDarkColor(theme.surface), theme.dark);
    }
  }

  void customThemeTakesItsColours_data() {
    QTest::addColumn<QColor>("actual");
    QTest::addColumn<QRgb>("expected");
    const AppTheme t = getCustomNextJsTheme();
    QTest::newRow("primary") << t.primary << QRgb(0xFFFF6A00);
    QTest::newRow("primary container") << t.primaryContainer << QRgb(0xFF4B362E);
    QTest::newRow("secondary") << t.secondary << QRgb(0xFF1E2939);
    QTest::newRow("secondary container") << t.secondaryContainer << QRgb(0xFF1E2939);
    QTest::newRow("tertiary") << t.tertiary << QRgb(0xFFFF6A00);
    // build uses the given tertiary as its own container when no tertiary container is given; this
    // row pins that fallback down.
    QTest::newRow("tertiary container is the tertiary") << t.tertiaryContainer << QRgb(0xFFFF6A00);
    QTest::newRow("background") << t.background << QRgb(0xFF101828);
    QTest::newRow("scaffold background") << t.scaffoldBackground << QRgb(0xFF101828);
    QTest::newRow("surface") << t.surface << QRgb(0xFF1E2939);
    QTest::newRow("bottom navigation bar") << t.bottomNavigationBarBackground << QRgb(0xFF1E2939);
    QTest::newRow("display large") << t.displayLargeColor << QRgb(0xFFFAFAFA);
    QTest::newRow("body large") << t.bodyLargeColor << QRgb(0xFFFAFAFA);
    QTest::newRow("app bar title") << t.appBarTitleColor << QRgb(0xFFFF6A00);
    // Outside the Custom app bar style, build gives the app bar the surface colour and the
    // surface's on colour.
    QTest::newRow("app bar background falls back to the surface") << t.appBarBackground << QRgb(0xFF1E2939);
    QTest::newRow("card") << t.cardColor << QRgb(0xFF4B362E);
  }
  void customThemeTakesItsColours() {
    QFETCH(QColor, actual);
    QFETCH(QRgb, expected);
    // The full ARGB values are compared, so alpha must match as well as every channel.
    QCOMPARE(actual.rgba(), expected);
  }

  void customThemeSettings() {
    const AppTheme t = getCustomNextJsTheme();
    QVERIFY(t.dark);
    QCOMPARE(t.fontFamily, QStringLiteral("Inter"));
    QCOMPARE(t.visualDensity, -1);
    QCOMPARE(t.appBarTitleFontFamily, QStringLiteral("Inter"));
    QCOMPARE(t.appBarTitleFontSize, 20);
    QCOMPARE(t.appBarTitleFontWeight, 500);
    QCOMPARE(t.cardElevation, 1.0);
    QCOMPARE(t.cardMargin, 4.0);
    // The error container is derived from the error colour: a darker shade of the same red.
    QVERIFY(t.errorContainer != t.error);
    // hslHue is -1 for a colour without hue, so a grey container next to a red error would fail
    // this 12-degree check.
    QVERIFY(qAbs(t.errorContainer.hslHue() - t.error.hslHue()) <= 12);
    QVERIFY(contrastRatio(t.onErrorContainer, t.errorContainer) >= 4.5);
  }

  // The given rust (#7f2500) reads at about 1.5:1 on the dark surfaces: error texts are drawn in a lighter
  // tone of its hue that reads on all of them, the cards included.
  void customThemeErrorTextReadsOnItsSurfaces() {
    const AppTheme t = getCustomNextJsTheme();
    const QColor given = QColor::fromRgba(0xFF7F2500);
    // The rust is under 2:1 on the surface. In a dark theme this makes build's readability check
    // fail, so build replaces the error with tone 80 of the rust's own palette.
    QVERIFY(contrastRatio(given, t.surface) < 2);
    // The replacement tone is built in Lab at the rust's hue. Its HSL hue can still drift a
    // little, which is why the hue check allows 12 degrees.
    QVERIFY(t.error.lightness() > given.lightness());
    QVERIFY2(qAbs(t.error.hslHue() - given.hslHue()) <= 12, qPrintable(t.error.name()));
    // build checks the error colour against the background, surface, scaffold and surface variant,
    // but not the card, so the card is verified here on its own.
    for (const QColor& under : {t.background, t.surface, t.scaffoldBackground, t.cardColor})
      QVERIFY2(contrastRatio(t.error, under) >= 4.5, qPrintable(t.error.name() + " on " + under.name()));
    // When build replaces the error, onError is replaced along with it by the palette's tone 20.
    QVERIFY(contrastRatio(t.onError, t.error) >= 4.5);
  }

  void themeFontsAreAvailable() {
    AppAssets::setRoot(builtAssetsDir());  // the fonts travel in the assets
    for (const QString& family : {interFontFamily(), robotoFontFamily()}) {
      QFont font(family);
      // QFontInfo reports the family that was actually matched. A font that is missing would
      // resolve to a substitute, and this comparison would fail.
      QCOMPARE(QFontInfo(font).family(), family);
      // Its own faces for the weights the interface draws and for italic, none made up by the renderer.
      const QStringList styles = QFontDatabase::styles(family);
      for (const char* style : {"Regular", "Italic", "Medium", "Bold"})
        QVERIFY2(styles.contains(QLatin1String(style)), qPrintable(family + ": " + styles.join(", ")));
    }
  }
};

// QTEST_MAIN supplies main and the application object that the font database needs.
QTEST_MAIN(TestThemeBuilder)
#include "tst_theme_builder.moc"
