// The application's assets (the engine's assets folder, holding "assets/...") and the icon font.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>

class QJSEngine;
class QQmlEngine;

class AppAssets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

 public:
  // The QML engine's instance; it gives that engine the tinted pictures' image provider.
  static AppAssets* create(QQmlEngine* engine, QJSEngine*);

  // The folder the engine copied the assets to; set at start (tests set the build's folder).
  static void setRoot(const QString& folder);
  // The file of an asset named by its path under the root, such as "assets/bodybuilder6.svg".
  static QString path(const QString& asset);
  Q_INVOKABLE static QUrl url(const QString& asset);
  // A picture drawn in one colour (its shape kept by its alpha), made when it is loaded: an Image shows it
  // without an effect pass. The colour's alpha is not applied (as a tint overlay with an opaque colour).
  Q_INVOKABLE static QUrl tinted(const QString& asset, const QColor& color);

  // The Material Design icon font (ligature names such as "home"), added to the application on first use.
  static QString iconFontFamily();

 private:
  AppAssets() = default;
};
