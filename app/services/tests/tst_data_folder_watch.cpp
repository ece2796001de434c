// The data folder removed or replaced under the running program: the store's open database, the settings and
// the workout in progress are written back into it, the store goes on in the new file, and the dialog says
// what was written back and what could not be.
#include "auth_test_support.h"
#include "data_folder_watch.h"
#include "file_bytes.h"

#include <corvane/document_store.h>
#include <corvane/preferences.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using cloud_test::await;
using corvane::Preferences;

namespace {

const QString kDatabase = QStringLiteral("your account and your workouts");
const QString kPreferences = QStringLiteral("your settings and your workout in progress");

}  // namespace

class TestDataFolderWatch : public QObject {
  Q_OBJECT

 private slots:
  void whatTheProgramHoldsIsWrittenBack_data() {
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("lost");
    QTest::newRow("removed") << "none" << QStringList{kDatabase, kPreferences} << QStringList{};
    QTest::newRow("replaced by a folder with a database of its own")
        << "database" << QStringList{kPreferences} << QStringList{kDatabase};
    QTest::newRow("a file in its place") << "file" << QStringList{} << QStringList{kDatabase, kPreferences};
  }
  void whatTheProgramHoldsIsWrittenBack() {
    QFETCH(QString, replacement);
    QFETCH(QStringList, written);
    QFETCH(QStringList, lost);
    AuthFixture fixture;
    const QString folder = fixture.cloud.dataDir();
    Preferences::setDirectory(folder);
    const QString uid = fixture.cloud.signUp("ana@example.com", "secret1").uid;
    const auto seances = corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
    await(seances.doc("s1").set({{"notes", "kept"}}));
    Preferences::instance().setString("unit", "lbs");
    Preferences::instance().setString("draft_seance", R"({"notes":"knee"})", corvane::Durability::Synced,
                                      corvane::Placement::OwnFile);
    fixture.confirmations.clear();
    DataFolderWatch::instance().start(folder, std::chrono::milliseconds(50));

    QVERIFY(QDir(folder).removeRecursively());
    const QByteArray theirs("a database of someone else's");
    if (replacement == "database") {
      QVERIFY(QDir().mkpath(folder));
      writeAll(QDir(folder).filePath("cloud.sqlite"), theirs);
    } else if (replacement == "file") {
      writeAll(folder, "not a folder");
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.confirmations.size(), size_t(1), 20000);
    DataFolderWatch::instance().stop();
    const DialogService::Request& told = fixture.confirmations.front();
    QCOMPARE(told.title, QStringLiteral("Your data folder was removed"));
    QCOMPARE(told.content, DataFolderWatch::text(folder, written, lost));
    QVERIFY(told.cancelText.isEmpty());  // it only tells
    if (replacement == "none")
      QCOMPARE(told.content, QStringLiteral("The data folder %1 was removed or replaced while Vorbel was running.\n\n"
                                            "Written back into it: your account and your workouts; your settings "
                                            "and your workout in progress.")
                                 .arg(folder));

    if (replacement == "file") {
      QCOMPARE(readAll(folder), QByteArray("not a folder"));  // left as it is
      return;
    }
    // The settings and the draft are in the folder as they were.
    Preferences::setDirectory(folder);
    QCOMPARE(Preferences::instance().getString("unit"), std::optional<QString>("lbs"));
    QCOMPARE(Preferences::instance().getString("draft_seance"), std::optional<QString>(R"({"notes":"knee"})"));
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("preferences.d")));
    if (replacement == "database") {
      QCOMPARE(readAll(QDir(folder).filePath("cloud.sqlite")), theirs);  // never replaced
      return;
    }
    // The store goes on in the file written back: a later write is there after a restart, with the account
    // still signed in.
    await(seances.doc("s2").set({{"notes", "after"}}));
    fixture.cloud.start();
    QTRY_COMPARE(fixture.auth().currentUser() ? fixture.auth().currentUser()->uid : QString(), uid);
    QCOMPARE(await(seances.doc("s1").get())["notes"], corvane::Value("kept"));
    QCOMPARE(await(seances.doc("s2").get())["notes"], corvane::Value("after"));
    QCOMPARE(QFile::permissions(fixture.cloud.databasePath()) & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
  }
};

QTEST_MAIN(TestDataFolderWatch)
#include "tst_data_folder_watch.moc"
