#include "app_assets.h"

#include <QDir>
#include <QFontDatabase>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>

#include <utility>

namespace {
QString& root() {
  static QString folder;
  return folder;
}
// Copied into the assets by the build from the Material icon font package.
constexpr const char* kIconFontFile = "assets/fonts/MaterialIcons-Regular.ttf";
constexpr const char* kTintedProvider = "tinted";

// The size a picture of `natural` size is read at for an Image's source size: fitted into both sides when
// both are given, the other side following the picture's proportions when one is.
QSize readSize(const QSize& natural, const QSize& requested) {
  if (natural.isEmpty() || (requested.width() <= 0 && requested.height() <= 0)) return natural;
  if (requested.width() > 0 && requested.height() > 0) return natural.scaled(requested, Qt::KeepAspectRatio);
  if (requested.width() > 0)
    return {requested.width(), qMax(1, qRound(natural.height() * qreal(requested.width()) / natural.width()))};
  return {qMax(1, qRound(natural.width() * qreal(requested.height()) / natural.height())), requested.height()};
}

// Ids are "AARRGGBB/assets/...": the picture read at the asked size, each pixel the colour at its alpha.
// The last picture made is kept (requests come from the interface thread and the image reader's): a screen
// can have it read ahead asynchronously, and the next screen's synchronous read then finds it.
class TintedImageProvider : public QQuickImageProvider {
 public:
  TintedImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
    const std::pair<QString, QSize> key(id, requestedSize);
    {
      QMutexLocker lock(&_lastMutex);
      if (key == _lastKey) {
        if (size) *size = _last.size();
        return _last;
      }
    }
    QImage image = make(id, requestedSize);
    if (size) *size = image.size();
    QMutexLocker lock(&_lastMutex);
    _lastKey = key;
    _last = image;
    return image;
  }

 private:
  static QImage make(const QString& id, const QSize& requestedSize) {
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QColor color = QColor::fromString(QLatin1Char('#') + id.left(slash));
    QImageReader reader(AppAssets::path(id.mid(slash + 1)));
    reader.setScaledSize(readSize(reader.size(), requestedSize));
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || !color.isValid()) return image;
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor(color.red(), color.green(), color.blue()));
    return image;
  }

  QMutex _lastMutex;
  std::pair<QString, QSize> _lastKey;
  QImage _last;
};
}  // namespace

AppAssets* AppAssets::create(QQmlEngine* engine, QJSEngine*) {
  if (!engine->imageProvider(QLatin1String(kTintedProvider)))
    engine->addImageProvider(QLatin1String(kTintedProvider), new TintedImageProvider);
  return new AppAssets;
}

void AppAssets::setRoot(const QString& folder) { root() = folder; }

QString AppAssets::path(const QString& asset) { return QDir(root()).filePath(asset); }

QUrl AppAssets::url(const QString& asset) { return QUrl::fromLocalFile(path(asset)); }

QUrl AppAssets::tinted(const QString& asset, const QColor& color) {
  return QUrl(QStringLiteral("image://%1/%2/%3")
                  .arg(QLatin1String(kTintedProvider), color.name(QColor::HexArgb).mid(1), asset));
}

QString AppAssets::iconFontFamily() {
  static const QString family = [] {
    const QStringList families = QFontDatabase::applicationFontFamilies(
        QFontDatabase::addApplicationFont(path(QString::fromLatin1(kIconFontFile))));
    return families.value(0, QStringLiteral("Material Icons"));
  }();
  return family;
}
