// A damaged database and a preferences file that cannot be written, as the user meets them: a dialog
// naming the file and saying it was kept, the sign-in and New Workout saying why they fail, and the
// damaged file left byte for byte as it was.
#include "auth_screen.h"
#include "auth_test_support.h"
#include "drain_events.h"
#include "file_bytes.h"
#include "home_page.h"
#include "storage_alert.h"
#include "unit_provider.h"

#include <corvane/document_store.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using cloud_test::await;
using corvane::FileProblem;

namespace {

constexpr int kPageSize = 4096;  // SQLite's default

}  // namespace

class TestStorageAlert : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    StorageAlert::instance().install();
    StorageAlert::instance().start();
  }

  // How the file is damaged while the program is closed.
  void aDamagedDatabaseIsToldAndKept_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("garbage in a page") << "page";
    QTest::newRow("garbage in the header") << "header";
    QTest::newRow("garbage in a workout's page, found after the start") << "last page";
  }
  void aDamagedDatabaseIsToldAndKept() {
    QFETCH(QString, damage);
    AuthFixture fixture;
    const corvane::User user = fixture.cloud.signUp("ana@example.com", "secret1");
    for (int i = 0; i < 40; ++i)  // a few pages of workouts
      await(corvane::DocumentStore::instance()
                .doc(QStringLiteral("users/%1/seances/s%2").arg(user.uid).arg(i))
                .set({{"notes", QString(300, QLatin1Char('a' + i % 26))}}));
    fixture.cloud.stop();
    const QString path = fixture.cloud.databasePath();
    QVERIFY(!QFile::exists(path + "-wal"));  // closed: everything is in the file

    QByteArray bytes = readAll(path);
    QVERIFY(bytes.size() > 4 * kPageSize);
    if (damage == "truncated")
      bytes.truncate(bytes.size() / 2);
    else if (damage == "page")
      bytes.replace(kPageSize, kPageSize, QByteArray(kPageSize, '\xA5'));
    else if (damage == "last page")
      bytes.replace(bytes.size() - kPageSize, kPageSize, QByteArray(kPageSize, '\xA5'));
    else
      bytes.replace(0, 16, QByteArray("no database here"));
    writeAll(path, bytes);
    fixture.confirmations.clear();

    fixture.cloud.start();  // the signed-in user cannot be read, or is signed out once the damage is found
    QTRY_COMPARE(fixture.confirmations.size(), size_t(1));
    const DialogService::Request& told = fixture.confirmations.front();
    QCOMPARE(told.title, QStringLiteral("Your data cannot be read"));
    QCOMPARE(told.content, AppLocalizations::databaseDamaged(path));
    QVERIFY(told.content.contains(path));
    QVERIFY(told.content.contains(QStringLiteral("kept as it is")));
    QVERIFY(told.cancelText.isEmpty());  // one button: it only tells
    QVERIFY(!fixture.auth().currentUser());

    // Signing in says what is wrong, not "try again"; the dialog is not shown twice. The user signed out
    // once the damage was found meets the reason on the sign-in screen at once.
    // Garbage in the second page is met by the first read of the signed-in user or first by the check that
    // runs after the start, which signs the user out with its reason: either may come first.
    AuthScreenState signIn;
    if (damage == "page")
      QVERIFY2(signIn.errorMessage().isEmpty() || signIn.errorMessage() == AppLocalizations::databaseDamaged(path),
               qPrintable(signIn.errorMessage()));
    else
      QCOMPARE(signIn.errorMessage(), damage == "last page" ? AppLocalizations::databaseDamaged(path) : QString());
    signIn.setEmail("ana@example.com");
    signIn.setPassword("secret1");
    await(signIn._handleFormSubmit());
    QCOMPARE(signIn.errorMessage(), AppLocalizations::databaseDamaged(path));
    corvane::testing::drainEvents();
    QCOMPARE(fixture.confirmations.size(), size_t(1));

    fixture.cloud.stop();
    QCOMPARE(readAll(path), bytes);
  }

  // Something SQLite cannot open in the database's place is told as a damaged file, and left as it is.
  void aStoreThatCannotBeOpenedIsToldAndKept_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a named pipe") << "pipe";
  }
  void aStoreThatCannotBeOpenedIsToldAndKept() {
    QFETCH(QString, kind);
    AuthFixture fixture;
    fixture.cloud.signUp("ana@example.com", "secret1");
    fixture.cloud.stop();
    const QString path = fixture.cloud.databasePath();
    for (const QString& file : {path, path + "-wal", path + "-shm"}) QFile::remove(file);
    if (kind == "folder") {
      QVERIFY(QDir().mkpath(path));
      writeAll(path + "/kept.txt", "mine");
    } else {
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    }
    const QFile::Permissions mode = QFileInfo(path).permissions();
    fixture.confirmations.clear();

    fixture.cloud.start();
    QTRY_COMPARE(fixture.confirmations.size(), size_t(1));
    QCOMPARE(fixture.confirmations.front().content, AppLocalizations::databaseDamaged(path));
    QVERIFY(!fixture.auth().currentUser());

    AuthScreenState signIn;
    signIn.setEmail("ana@example.com");
    signIn.setPassword("secret1");
    await(signIn._handleFormSubmit());
    QCOMPARE(signIn.errorMessage(), AppLocalizations::databaseDamaged(path));

    fixture.cloud.stop();
    QCOMPARE(QFileInfo(path).permissions(), mode);
    if (kind == "folder")
      QCOMPARE(readAll(path + "/kept.txt"), QByteArray("mine"));
    else
      QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
  }

  // A setting that cannot be stored opens the dialog once; New Workout, which needs the file, says why
  // it does nothing.
  void preferencesThatCannotBeWrittenAreTold() {
    AuthFixture fixture;
    fixture.cloud.signUp("ana@example.com", "secret1");
    PreferencesFolder folder;
    folder.makeWritesFail();
    const QString path = corvane::Preferences::instance().filePath();
    fixture.confirmations.clear();

    fixture.scope().lookup<UnitProvider>()->setUnit(QStringLiteral("lbs"));
    QTRY_COMPARE(fixture.confirmations.size(), size_t(1));
    QCOMPARE(fixture.confirmations.front().title, QStringLiteral("Your settings cannot be saved"));
    QCOMPARE(fixture.confirmations.front().content, AppLocalizations::preferencesNotWritable(path));
    QVERIFY(fixture.confirmations.front().content.contains(QStringLiteral("kept as it is")));

    HomePageState home;
    home.startNewSeance();
    QTRY_VERIFY(fixture.messages.contains(AppLocalizations::preferencesNotWritable(path)));
    QCOMPARE(fixture.confirmations.size(), size_t(1));
    QVERIFY(!QFile::exists(path));
  }
};

QTEST_MAIN(TestStorageAlert)
#include "tst_storage_alert.moc"
