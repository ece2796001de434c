// The user's interface language, or the choice to follow the system's language.
#pragma once

#include "holder_scope.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <optional>

#include <qcorotask.h>

class LanguageProvider : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  HOLDER_SINGLETON_FACTORY(LanguageProvider)

  // The chosen language code ("fr", "en", "es").
  Q_PROPERTY(QString locale READ locale NOTIFY changed)
  // While true the application takes the system's language, whatever `locale` holds.
  Q_PROPERTY(bool isSystemLanguage READ isSystemLanguage NOTIFY changed)

 public:
  const QString& locale() const { return _locale; }
  bool isSystemLanguage() const { return _isSystemLanguage; }

  Q_INVOKABLE void setLocale(const QString& locale);
  Q_INVOKABLE void resetToSystemLanguage();

 signals:
  void changed();

 private:
  LanguageProvider();  // created by the holder scope only
  QCoro::Task<> _initLocale();
  // The language code of the system's locale, asked of the host; nothing when it does not answer.
  static QCoro::Task<std::optional<QString>> _getSystemLocale();

  QString _locale = QStringLiteral("fr");
  bool _isSystemLanguage = true;
};
