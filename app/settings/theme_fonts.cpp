#include "theme_fonts.h"

#include "app_assets.h"
#include "app_logging.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace {

struct FontFiles {
  const char* family;
  const char* suffix;
};

// In the assets' font folder, which the build fills from the font packages: the styles the interface draws
// (its weights 400, 500 and 700, and the regular italic): every file added is read at start.
constexpr FontFiles kRoboto{"Roboto", ".ttf"};
constexpr FontFiles kInter{"Inter", ".otf"};
constexpr const char* kStyles[] = {"Regular", "Italic", "Medium", "Bold"};

void addFiles(const FontFiles& font) {
  const QDir directory(AppAssets::path(QStringLiteral("assets/fonts")));
  int added = 0;
  for (const char* style : kStyles) {
    const QString file =
        QStringLiteral("%1-%2%3").arg(QLatin1String(font.family), QLatin1String(style), QLatin1String(font.suffix));
    if (QFontDatabase::addApplicationFont(directory.filePath(file)) >= 0) ++added;
  }
  if (added == 0) qCWarning(lcSettings) << "[themeFonts] no font files of" << font.family << "in" << directory.path();
}

QString loadedFamily(const FontFiles& font, bool& loaded) {
  if (!loaded) {
    loaded = true;
    addFiles(font);
  }
  return QString::fromLatin1(font.family);
}

}  // namespace

QString robotoFontFamily() {
  static bool loaded = false;
  return loadedFamily(kRoboto, loaded);
}

QString interFontFamily() {
  static bool loaded = false;
  return loadedFamily(kInter, loaded);
}
