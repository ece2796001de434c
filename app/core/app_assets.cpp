#include "app_assets.h"

#include <QDir>
#include <QFontDatabase>

namespace {
QString& root() {
  static QString folder;
  return folder;
}
// Copied into the assets by the build from the Material icon font package.
constexpr const char* kIconFontFile = "assets/fonts/MaterialIcons-Regular.ttf";
}  // namespace

void AppAssets::setRoot(const QString& folder) { root() = folder; }

QString AppAssets::path(const QString& asset) { return QDir(root()).filePath(asset); }

QUrl AppAssets::url(const QString& asset) { return QUrl::fromLocalFile(path(asset)); }

QString AppAssets::iconFontFamily() {
  static const QString family = [] {
    const QStringList families = QFontDatabase::applicationFontFamilies(
        QFontDatabase::addApplicationFont(path(QString::fromLatin1(kIconFontFile))));
    return families.value(0, QStringLiteral("Material Icons"));
  }();
  return family;
}
