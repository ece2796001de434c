// The interface language: stored choice or the system's, the locale channel, and the order of save and
// notification.
#include "drain_events.h"
#include "language_provider.h"
#include "locale_host.h"
#include "preferences_folder.h"

#include "holder_scope.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

// These declarations let QFETCH and the data columns carry these types.
Q_DECLARE_METATYPE(corvane::Value)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

const QString kUserLocale = QStringLiteral("user_locale");
const QString kIsSystemLanguage = QStringLiteral("is_system_language");

// The debug line of an unanswered or failed locale call.
void expectLocaleError(const QString& pattern) {
  // The pattern is appended to an anchored regular expression, so ".+" accepts any error text.
  // QtTest fails the test if the expected message never appears.
  QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error getting system locale: ") + pattern));
}

// Waits for the holder's next notification.
bool notified(LanguageProvider& provider) {
  // The spy is created before waiting, so only notifications from now on count; the wait returns
  // false after five seconds.
  QSignalSpy changed(&provider, &LanguageProvider::changed);
  return changed.wait(5000);
}

// A platform error, which _getSystemLocale logs as "unavailable: no locale".
const LocaleHost::Answer kUnavailable = [](corvane::MethodResult& r) { r.error("unavailable", "no locale"); };

}  // namespace

Q_DECLARE_METATYPE(LocaleHost::Answer)

class TestLanguageProvider : public QObject {
  Q_OBJECT

 private slots:
  // Drops the scope created by loaded(), so the next test starts with a new provider.
  void cleanup() { _scope.reset(); }

  void firstStartFollowsTheSystem() {
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    host.answer([](corvane::MethodResult& r) { r.success(QStringLiteral("es_ES")); });
    HolderScope scope_provider;
    LanguageProvider& provider = *scope_provider.lookup<LanguageProvider>();
    // The constructor only starts the load; until the host replies, the default "fr" and the
    // follow-system flag are what is visible.
    QCOMPARE(provider.locale(), QStringLiteral("fr"));  // until the host answers
    QVERIFY(provider.isSystemLanguage());
    QSignalSpy changed(&provider, &LanguageProvider::changed);
    QVERIFY(changed.wait(5000));
    QCOMPARE(provider.locale(), QStringLiteral("es"));
    QVERIFY(provider.isSystemLanguage());
    // Processing the remaining events shows that no second notification follows the first.
    corvane::testing::drainEvents();
    QCOMPARE(changed.count(), 1);
  }

  // What the host answers, or no handler at all (a null answer); the failures keep the fields as they are.
  void systemLocaleReply_data() {
    QTest::addColumn<LocaleHost::Answer>("answer");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("logged");
    const auto text = [](const char* reply) {
      return LocaleHost::Answer([reply](corvane::MethodResult& r) { r.success(reply); });
    };
    QTest::newRow("language and country") << text("es_ES") << "es"
                                          << "";
    QTest::newRow("language only") << text("pt") << "pt"
                                   << "";
    QTest::newRow("more pieces") << text("zh_Hant_TW") << "zh"
                                 << "";
    // Splitting an empty string yields one empty piece, so the code becomes "" and not "fr".
    QTest::newRow("empty text gives an empty code") << text("") << ""
                                                    << "";
    // A success with no value gives no locale and no log, so "fr" stays, but the load still
    // notifies.
    QTest::newRow("no reply") << LocaleHost::Answer([](corvane::MethodResult& r) { r.success(); }) << "fr"
                              << "";
    QTest::newRow("no handler") << LocaleHost::Answer() << "fr"
                                << "no-handler";
    QTest::newRow("platform error") << kUnavailable << "fr"
                                    << "unavailable: no locale";
    // A number where text is expected produces some logged error; any text is accepted.
    QTest::newRow("reply that is no text")
        << LocaleHost::Answer([](corvane::MethodResult& r) { r.success(42); }) << "fr"
        << ".+";
  }
  void systemLocaleReply() {
    QFETCH(LocaleHost::Answer, answer);
    QFETCH(QString, locale);
    QFETCH(QString, logged);
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    // A null answer skips installing the handler, so the call fails as unhandled.
    if (answer) host.answer(answer);
    if (!logged.isEmpty()) expectLocaleError(logged);
    HolderScope scope_provider;
    LanguageProvider& provider = *scope_provider.lookup<LanguageProvider>();
    // Every row notifies, the failing ones included, because the load emits after the system step
    // whatever its outcome.
    QVERIFY(notified(provider));
    QCOMPARE(provider.locale(), locale);
    QVERIFY(provider.isSystemLanguage());
  }

  void storedChoice_data() {
    QTest::addColumn<std::optional<QString>>("userLocale");
    QTest::addColumn<std::optional<bool>>("isSystem");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("followsSystem");
    QTest::addColumn<int>("systemCalls");
    // In this row no host call is made, and the provider is not awaited: a QCoro task runs
    // eagerly, and with no co_await on this path the load finishes inside the constructor.
    QTest::newRow("chosen language") << std::optional<QString>("en") << std::optional<bool>(false) << "en" << false
                                     << 0;
    QTest::newRow("flag missing asks the system")
        << std::optional<QString>("en") << std::optional<bool>() << "pt" << true << 1;
    QTest::newRow("flag true asks the system")
        << std::optional<QString>("en") << std::optional<bool>(true) << "pt" << true << 1;
    QTest::newRow("language missing asks the system")
        << std::optional<QString>() << std::optional<bool>(false) << "pt" << true << 1;
  }
  void storedChoice() {
    QFETCH(std::optional<QString>, userLocale);
    QFETCH(std::optional<bool>, isSystem);
    QFETCH(QString, locale);
    QFETCH(bool, followsSystem);
    QFETCH(int, systemCalls);
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    if (userLocale) folder.store().setString(kUserLocale, *userLocale);
    if (isSystem) folder.store().setBool(kIsSystemLanguage, *isSystem);
    host.answer([](corvane::MethodResult& r) { r.success(QStringLiteral("pt_BR")); });

    HolderScope scope_provider;

    LanguageProvider& provider = *scope_provider.lookup<LanguageProvider>();
    // Waits only when the host is asked; otherwise the load has already finished.
    if (systemCalls) QVERIFY(notified(provider));
    QCOMPARE(provider.locale(), locale);
    QCOMPARE(provider.isSystemLanguage(), followsSystem);
    QCOMPARE(host.calls, systemCalls);
  }

  // Both keys are written by the time listeners hear of the choice.
  void setLocaleStoresThenNotifies_data() {
    QTest::addColumn<QString>("locale");
    // "fr" is already the default locale, but the provider follows the system, so setLocale must
    // still write and notify.
    QTest::newRow("the current locale stops following the system") << "fr";
    QTest::newRow("another locale") << "en";
  }
  void setLocaleStoresThenNotifies() {
    QFETCH(QString, locale);
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    LanguageProvider& provider = loaded(host);
    QList<QJsonObject> writtenWhenNotified;
    // Captures the file contents at the moment of notification, which shows that the writes come
    // before the emit.
    connect(&provider, &LanguageProvider::changed, this, [&] { writtenWhenNotified << folder.written(); });

    provider.setLocale(locale);

    QCOMPARE(writtenWhenNotified.size(), 1);
    QCOMPARE(writtenWhenNotified.first().value(kUserLocale).toString(), locale);
    QCOMPARE(writtenWhenNotified.first().value(kIsSystemLanguage).toVariant(), QVariant(false));
    QCOMPARE(provider.locale(), locale);
    QVERIFY(!provider.isSystemLanguage());
  }

  void setLocaleWithTheChosenLocaleDoesNothing() {
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    folder.store().setString(kUserLocale, QStringLiteral("en"));
    folder.store().setBool(kIsSystemLanguage, false);
    HolderScope scope_provider;
    LanguageProvider& provider = *scope_provider.lookup<LanguageProvider>();
    // Removes the preferences file after the load; any write by setLocale would recreate it.
    QVERIFY(QFile::remove(corvane::Preferences::instance().filePath()));
    QSignalSpy changed(&provider, &LanguageProvider::changed);
    provider.setLocale(QStringLiteral("en"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!folder.fileExists());
  }

  void failedSetLocaleChangesTheFieldsWithoutNotifying() {
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    LanguageProvider& provider = loaded(host);
    // With writes failing, setLocale logs a warning and changes the fields but does not emit.
    folder.makeWritesFail();
    QSignalSpy changed(&provider, &LanguageProvider::changed);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[LanguageProvider/setLocale\\]")));
    provider.setLocale(QStringLiteral("es"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(provider.locale(), QStringLiteral("es"));
    QVERIFY(!provider.isSystemLanguage());
  }

  void resetRemovesTheChoiceAndAsksTheSystem_data() {
    QTest::addColumn<LocaleHost::Answer>("answer");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("logged");
    QTest::newRow("system answers") << LocaleHost::Answer([](corvane::MethodResult& r) { r.success("pt_PT"); }) << "pt"
                                    << "";
    // The stored "en" stays as the locale, even though the provider now follows the system.
    QTest::newRow("system unreadable keeps the last choice") << kUnavailable << "en"
                                                             << "unavailable";
  }
  void resetRemovesTheChoiceAndAsksTheSystem() {
    QFETCH(LocaleHost::Answer, answer);
    QFETCH(QString, locale);
    QFETCH(QString, logged);
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    folder.store().setString(kUserLocale, QStringLiteral("en"));
    folder.store().setBool(kIsSystemLanguage, false);
    HolderScope scope_provider;
    LanguageProvider& provider = *scope_provider.lookup<LanguageProvider>();
    QCOMPARE(provider.locale(), QStringLiteral("en"));
    // Installed only now, because a stored explicit choice makes the first load skip the host.
    host.answer(answer);
    if (!logged.isEmpty()) expectLocaleError(logged);
    QSignalSpy changed(&provider, &LanguageProvider::changed);

    provider.resetToSystemLanguage();

    QVERIFY(provider.isSystemLanguage());
    // The reply comes back over the channel asynchronously, so the reset itself emits nothing; the
    // coroutine is suspended on the host call.
    QCOMPARE(changed.count(), 0);  // the load that follows notifies
    QVERIFY(!folder.written().contains(kUserLocale));
    QCOMPARE(folder.written().value(kIsSystemLanguage).toVariant(), QVariant(true));
    QVERIFY(changed.wait(5000));
    QCOMPARE(provider.locale(), locale);
    QVERIFY(provider.isSystemLanguage());
  }

  void holderGoneBeforeTheReplyIsSafe() {
    PreferencesFolder folder;
    LocaleHost host;
    QVERIFY(host.ready());
    host.answer([](corvane::MethodResult& r) { r.success(QStringLiteral("en_GB")); });
    {
      // The scope, and the provider with it, are destroyed while the host call is still pending;
      // the QPointer check makes the resumed coroutine return without touching the fields.
      HolderScope scope;
      scope.lookup<LanguageProvider>();
    }
    // The reply arrives for a holder that no longer exists.
    QTRY_COMPARE(host.calls, 1);
    corvane::testing::drainEvents();
  }

 private:
  // A holder whose first load has ended (the system's locale unreadable: it stays at "fr").
  LanguageProvider& loaded(LocaleHost& host) {
    // A null value gives no locale, so the first load ends at "fr" with the provider still
    // following the system.
    host.answer([](corvane::MethodResult& r) { r.success(corvane::Value()); });
    _scope = std::make_unique<HolderScope>();
    LanguageProvider& provider = *_scope->lookup<LanguageProvider>();
    notified(provider);
    return provider;
  }

  LocaleHost _host;
  std::unique_ptr<HolderScope> _scope;
};

QTEST_MAIN(TestLanguageProvider)
#include "tst_language_provider.moc"
