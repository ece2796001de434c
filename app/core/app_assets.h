// The application's assets (the engine's assets folder, holding "assets/...") and the icon font.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

class AppAssets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

 public:
  // The folder the engine copied the assets to; set at start (tests set the build's folder).
  static void setRoot(const QString& folder);
  // The file of an asset named by its path under the root, such as "assets/bodybuilder6.svg".
  static QString path(const QString& asset);
  Q_INVOKABLE static QUrl url(const QString& asset);

  // The Material Design icon font (ligature names such as "home"), added to the application on first use.
  static QString iconFontFamily();
};
