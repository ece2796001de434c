#include "theme_fonts.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

namespace {

struct FontFiles {
  const char* family;
  const char* directory;
  const char* pattern;
};

// Installed by the Debian packages fonts-roboto and fonts-inter.
constexpr FontFiles kRoboto{"Roboto", "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF", "Roboto-*.ttf"};
constexpr FontFiles kInter{"Inter", "/usr/share/fonts/opentype/inter", "Inter-*.otf"};

void addFiles(const FontFiles& font) {
  const QDir directory(QString::fromLatin1(font.directory));
  const QStringList files = directory.entryList({QString::fromLatin1(font.pattern)}, QDir::Files);
  int added = 0;
  for (const QString& file : files) {
    if (QFontDatabase::addApplicationFont(directory.filePath(file)) >= 0) ++added;
  }
  if (added == 0) qWarning() << "[themeFonts] no font files of" << font.family << "in" << font.directory;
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
