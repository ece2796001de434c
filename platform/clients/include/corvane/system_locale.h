// The system's locale: as the host reports it over the engine's locale channel, and the interface
// languages the system prefers as this process sees them, with a notice when they change.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcorotask.h>

namespace corvane {

// The host's locale in its text form ("en_US", "fr"), or nothing when the host reports none. Throws the
// channel's error when nothing answers on the channel.
QCoro::Task<std::optional<QString>> getSystemLocale();

// The system's interface languages, best first ("de-DE", "fr"). Read again whenever the application
// receives QEvent::LocaleChange (the window system sends it when the user changes the system's language;
// on Linux, where nothing does, whoever changes the process's locale environment sends it).
class SystemLanguages : public QObject {
  Q_OBJECT

 public:
  using Source = std::function<QStringList()>;

  static SystemLanguages& instance();

  const QStringList& languages() const { return _languages; }

  // Where the languages come from; none: the system's own (on Linux the locale environment, LANGUAGE and
  // then LC_ALL, LC_MESSAGES or LANG, as the toolkit reads it at start). Reads them at once.
  void setSource(Source source);

 signals:
  // The languages differ from the last ones read.
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SystemLanguages();
  void refresh();

  Source _source;
  QStringList _languages;
};

}  // namespace corvane
