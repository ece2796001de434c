#include <corvane/channels.h>
#include <corvane/messenger.h>
#include <corvane/system_locale.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace corvane {

namespace {

// The toolkit reads the system's locale once per process; on Linux it comes from the environment, which
// is read here again so that a later change is seen.
QStringList systemLanguages() {
#ifdef Q_OS_LINUX
  QString messages;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    messages = qEnvironmentVariable(name);
    if (!messages.isEmpty()) break;
  }
  QStringList names = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
  if (names.isEmpty() && !messages.isEmpty()) names << messages;
  QStringList languages;
  for (QString name : std::as_const(names)) {
    name = name.section(u'.', 0, 0).section(u'@', 0, 0);  // "de_DE.UTF-8@euro" is "de_DE"
    if (name.isEmpty() || name == u"C" || name == u"POSIX") continue;
    languages << name.replace(u'_', u'-');
  }
  return languages;
#else
  return QLocale::system().uiLanguages();
#endif
}

}  // namespace

QCoro::Task<std::optional<QString>> getSystemLocale() {
  const MethodChannel channel(messenger(), QStringLiteral("corvane/locale"));
  const Value reply = co_await channel.invoke(QStringLiteral("getSystemLocale"));
  if (reply.isNull()) co_return std::nullopt;
  co_return reply.toString();
}

SystemLanguages::SystemLanguages() : _languages(systemLanguages()) {
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

SystemLanguages& SystemLanguages::instance() {
  static SystemLanguages* languages = new SystemLanguages();  // lives for the process, like the application
  return *languages;
}

void SystemLanguages::setSource(Source source) {
  _source = std::move(source);
  refresh();
}

void SystemLanguages::refresh() {
  QStringList languages = _source ? _source() : systemLanguages();
  if (languages == _languages) return;
  _languages = std::move(languages);
  emit changed();
}

bool SystemLanguages::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) refresh();
  return false;
}

}  // namespace corvane
