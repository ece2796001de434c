// What a screen says of a failure: the app's words in the interface's language, never the platform's text
// or its code.
#include "app_localizations.h"
#include "failure_message.h"

#include <corvane/auth_client.h>
#include <corvane/document_store.h>
#include <corvane/preferences.h>

#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

using Failure = std::function<void()>;  // throws the failure

// Registers the thrower type with the meta-type system, which QTest::addColumn and QFETCH need
// before a std::function can be a column of test data.
Q_DECLARE_METATYPE(Failure)

namespace {

// The same platform wording is used in every row, so each row also checks that the shown text
// never passes it through, whatever message is expected.
constexpr const char* kPlatformText = "Server method handler threw error collection_id is not supported";

// Returns a thrower, not an exception, so each row throws only when it runs; the code pointer
// points at a literal and stays valid, and a damaged file is set only when one is given.
Failure platform(const char* code, const QString& damagedFile = {}) {
  return [=] {
    corvane::FirestoreException e(QString::fromLatin1(code), QString::fromLatin1(kPlatformText));
    if (!damagedFile.isEmpty()) e.setDamagedFile(damagedFile);
    throw e;
  };
}

}  // namespace

class TestFailureMessage : public QObject {
  Q_OBJECT

 private slots:
  // The first row's language is set here, before any row loads its own.
  void initTestCase() { AppLocalizations::load(nullptr, QLocale("en")); }
  // Each row loads its own language, so English comes back after every row, even one that failed.
  void cleanup() { AppLocalizations::load(nullptr, QLocale("en")); }

  void eachFailureInTheAppsWords_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("message");
    // Shared by two codes: "unavailable" and "deadline-exceeded" both show it.
    const QString connection = "The service cannot be reached. Check your connection and try again.";
    QTest::newRow("no answer") << "en" << platform("unavailable") << connection;
    QTest::newRow("no answer in time") << "en" << platform("deadline-exceeded") << connection;
    QTest::newRow("no answer, French") << "fr" << platform("unavailable")
                                       << "Le service est injoignable. Vérifiez votre connexion et réessayez.";
    QTest::newRow("refused by the rules, Spanish")
        << "es" << platform("permission-denied") << "Esta operación no está permitida";
    QTest::newRow("not signed in") << "en" << platform("unauthenticated") << "You must be logged in";
    QTest::newRow("session ended by the service")
        << "en" << platform("user-token-expired")
        << "You have been signed out: the sign-in has expired or was revoked. Please sign in again.";
    // An authentication failure rather than a document-store one, with the same platform text,
    // read in French.
    QTest::newRow("account disabled meanwhile, French")
        << "fr" << Failure([] { throw corvane::AuthException("user-disabled", kPlatformText); })
        << "Vous avez été déconnecté : le compte a été désactivé. Veuillez vous reconnecter.";
    // A code with no message of its own falls back to the general one.
    QTest::newRow("any other refusal") << "en" << platform("invalid-argument")
                                       << "An error occurred. Please try again.";
    QTest::newRow("any other refusal, Spanish")
        << "es" << platform("internal") << "Ocurrió un error. Por favor, inténtalo de nuevo.";
    // The code is "unavailable", like the connection rows, but the damaged file decides the
    // message; the expected text comes from the same localization function, with the path given to
    // it.
    QTest::newRow("a damaged database") << "en" << platform("unavailable", "/data/cloud.sqlite")
                                        << AppLocalizations::databaseDamaged("/data/cloud.sqlite");
    QTest::newRow("preferences that cannot be written")
        << "en" << Failure([] { throw corvane::PreferencesError("rename failed", "/data/preferences.json"); })
        << AppLocalizations::preferencesNotWritable("/data/preferences.json");
    // A standard exception whose text is the platform's is still not shown: any exception from
    // outside the platform gets the generic message.
    QTest::newRow("a failure outside the platform")
        << "en" << Failure([] { throw std::runtime_error(kPlatformText); }) << "An unexpected error occurred";
    QTest::newRow("a failure outside the platform, French")
        << "fr" << Failure([] { throw std::out_of_range(kPlatformText); }) << "Une erreur inattendue est survenue";
  }
  void eachFailureInTheAppsWords() {
    QFETCH(QString, language);
    QFETCH(Failure, failure);
    QFETCH(QString, message);
    // The language is loaded before the failure is thrown and read.
    AppLocalizations::load(nullptr, QLocale(language));
    try {
      failure();
      // Reached only if the thrower returns normally; a row whose thrower throws something that is
      // not a std::exception is not caught here.
      QFAIL("nothing thrown");
    } catch (const std::exception& e) {
      const QString shown = failureMessage(e);
      QCOMPARE(shown, message);
      // Checked apart from the comparison, so a row whose expected text contains either the
      // platform's text or a bracket fails too.
      QVERIFY(!shown.contains(QLatin1String(kPlatformText)));
      QVERIFY(!shown.contains(u'['));
    }
  }
};

// Runs the tests under a QCoreApplication, with no window system.
QTEST_GUILESS_MAIN(TestFailureMessage)
#include "tst_failure_message.moc"
