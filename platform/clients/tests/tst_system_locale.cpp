// The system's interface languages as the process's locale environment gives them, read again when the
// application is told the locale changed.
#include <corvane/system_locale.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using corvane::SystemLanguages;

// Tests drive the shared SystemLanguages instance by rewriting the locale variables and sending a
// LocaleChange event to the application; cleanup clears any source a test installed so that it
// does not leak into the next.
class TestSystemLocale : public QObject {
  Q_OBJECT

  static void setEnvironment(const QStringList& assignments) {
    // All four variables are cleared first, so each row starts from its own assignments alone.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) qunsetenv(name);
    // Split at the first '=': the name before it, everything after as the value, so a value may
    // itself contain '='.
    for (const QString& assignment : assignments)
      qputenv(assignment.section(u'=', 0, 0).toLatin1(), assignment.section(u'=', 1).toUtf8());
  }
  static void localeChanged() {
    QEvent event(QEvent::LocaleChange);
    // Sent synchronously to the application object; the tests rely on SystemLanguages reading the
    // environment again on this event.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
  }

 private slots:
  void cleanup() { SystemLanguages::instance().setSource({}); }

  void environmentAsTheToolkitReadsIt_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("languages");
    // The rows show the precedence: LANGUAGE's colon-separated list first, then LC_ALL, then
    // LC_MESSAGES, then LANG, with underscores turned into hyphens and the encoding dropped.
    QTest::newRow("LANG") << QStringList{"LANG=de_DE.UTF-8"} << QStringList{"de-DE"};
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{"LANG=de_DE.UTF-8", "LC_MESSAGES=es_ES.UTF-8"} << QStringList{"es-ES"};
    QTest::newRow("LC_ALL before both") << QStringList{"LANG=de_DE", "LC_MESSAGES=es_ES", "LC_ALL=fr_CA.UTF-8"}
                                        << QStringList{"fr-CA"};
    QTest::newRow("LANGUAGE's list first")
        << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=es_MX:fr:en"} << QStringList{"es-MX", "fr", "en"};
    QTest::newRow("modifier dropped") << QStringList{"LANG=fr_BE.UTF-8@euro"} << QStringList{"fr-BE"};
    // C.UTF-8 yields an empty list, as does an environment with none of the variables set.
    QTest::newRow("the C locale names no language") << QStringList{"LANG=C.UTF-8"} << QStringList{};
    QTest::newRow("nothing set") << QStringList{} << QStringList{};
  }
  void environmentAsTheToolkitReadsIt() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, languages);
    setEnvironment(environment);
    localeChanged();
    QCOMPARE(SystemLanguages::instance().languages(), languages);
  }

  // A notice for each change of the languages, none when the locale changed to the same languages.
  void changeIsNoticedOnLocaleChange() {
    setEnvironment({"LANG=en_GB.UTF-8"});
    localeChanged();
    // The spy starts after the first locale change, so only the later changes are counted.
    QSignalSpy changed(&SystemLanguages::instance(), &SystemLanguages::changed);

    setEnvironment({"LANG=es_ES.UTF-8"});
    QCOMPARE(SystemLanguages::instance().languages(), QStringList{"en-GB"});  // not until the event
    localeChanged();
    QCOMPARE(SystemLanguages::instance().languages(), QStringList{"es-ES"});
    QCOMPARE(changed.count(), 1);

    setEnvironment({"LC_ALL=es_ES"});
    localeChanged();
    // LC_ALL=es_ES gives es-ES again, the same list, so no second notice.
    QCOMPARE(changed.count(), 1);
  }

  void aSourceOfItsOwn() {
    QStringList shown{"fr-FR"};
    QSignalSpy changed(&SystemLanguages::instance(), &SystemLanguages::changed);
    SystemLanguages::instance().setSource([&] { return shown; });
    QCOMPARE(SystemLanguages::instance().languages(), shown);
    shown = {"es-AR"};
    localeChanged();
    QCOMPARE(SystemLanguages::instance().languages(), shown);
    // Only bounded below: installing the source and the later event may each emit.
    QVERIFY(changed.count() >= 1);
  }
};

QTEST_GUILESS_MAIN(TestSystemLocale)
#include "tst_system_locale.moc"
