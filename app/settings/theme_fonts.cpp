#include "theme_fonts.h"

#include "app_assets.h"
#include "app_logging.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace {

struct FontFiles {
  const char* family;
  const char* pattern;
};

// In the assets' font folder, which the build fills from the font packages.
constexpr FontFiles kRoboto{"Roboto", "Roboto-*.ttf"};
constexpr FontFiles kInter{"Inter", "Inter-*.otf"};

void addFiles(const FontFiles& font) {
  const QDir directory(AppAssets::path(QStringLiteral("assets/fonts")));
  const QStringList files = directory.entryList({QString::fromLatin1(font.pattern)}, QDir::Files);
  int added = 0;
  for (const QString& file : files) {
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
