#include <corvane/file_problem.h>
#include <corvane/preferences.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace corvane;

namespace {

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The file's inode: a new one each time the file is replaced.
ino_t inode(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Drops the cache so that the next read comes from the file, as in a new process.
void reload(const QString& directory) {
  Preferences::setDirectory(QString());
  Preferences::setDirectory(directory);
}

}  // namespace

class TestPreferences : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> _dir;
  Preferences& prefs() { return Preferences::instance(); }
  QString path() const { return _dir->filePath(QStringLiteral("preferences.json")); }

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init() {
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    Preferences::setDirectory(_dir->path());
  }

  void typedValuesSurviveANewInstance() {
    prefs().setString("name", "Séance du soir");
    prefs().setStringList("favourites", {"Squat", "Deadlift"});
    prefs().setStringList("empty", {});
    prefs().setInt("count", 80);
    prefs().setDouble("weight", 80.0);
    prefs().setBool("dark", true);
    QCOMPARE(prefs().filePath(), path());

    reload(_dir->path());
    QCOMPARE(prefs().getString("name"), std::optional<QString>("Séance du soir"));
    QCOMPARE(prefs().getStringList("favourites"), std::optional<QStringList>({"Squat", "Deadlift"}));
    QCOMPARE(prefs().getStringList("empty"), std::optional<QStringList>(QStringList()));
    QCOMPARE(prefs().getInt("count"), std::optional<qint64>(80));
    QCOMPARE(prefs().getDouble("weight"), std::optional<double>(80.0));
    QCOMPARE(prefs().getBool("dark"), std::optional<bool>(true));

    // The file keeps the order of first writes and each value's kind.
    const Value stored = fromJson(readFile(path()));
    QStringList keys;
    for (const auto& entry : stored.toMap()) keys << entry.first;
    QCOMPARE(keys, (QStringList{"name", "favourites", "empty", "count", "weight", "dark"}));
    QVERIFY(stored["weight"].isDouble());
    QVERIFY(stored["count"].isInt());
  }

  void overwriteAndRemovePersist() {
    prefs().setInt("a", 1);
    prefs().setInt("b", 2);
    prefs().setString("a", "now text");
    prefs().remove("b");
    prefs().remove("never set");
    reload(_dir->path());
    QCOMPARE(prefs().getString("a"), std::optional<QString>("now text"));
    QVERIFY(!prefs().getInt("a"));
    QVERIFY(!prefs().containsKey("b"));
    QVERIFY(!prefs().getInt("b"));
  }

  // A deferred write changes the values at once and the file soon after, as atomically as a synced one;
  // its failure is logged, keeps the values in memory and leaves the file whole, and the next write takes
  // them to the file.
  void deferredWriteReplacesTheFileLater() {
    prefs().setString("draft", "kept");
    prefs().setInt("tick", 1, Durability::Deferred);
    prefs().setBool("running", true, Durability::Deferred);
    prefs().remove("draft", Durability::Deferred);
    QCOMPARE(prefs().getInt("tick"), std::optional<qint64>(1));
    prefs().flush();
    reload(_dir->path());
    QCOMPARE(prefs().getInt("tick"), std::optional<qint64>(1));
    QCOMPARE(prefs().getBool("running"), std::optional<bool>(true));
    QVERIFY(!prefs().containsKey("draft"));
    QCOMPARE(QDir(_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"});

    // A folder where the temporary file goes: the writer thread cannot replace the file.
    QVERIFY(QDir(_dir->path()).mkdir("preferences.json.new"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("deferred write failed.*preferences.json.new"));
    prefs().setInt("tick", 2, Durability::Deferred);
    prefs().flush();
    QCOMPARE(prefs().getInt("tick"), std::optional<qint64>(2));
    QCOMPARE(fromJson(readFile(path()))["tick"], Value(1));
    QVERIFY(QDir(_dir->path()).rmdir("preferences.json.new"));
    prefs().setBool("running", false, Durability::Deferred);
    prefs().flush();
    reload(_dir->path());
    QCOMPARE(prefs().getInt("tick"), std::optional<qint64>(2));
    QCOMPARE(prefs().getBool("running"), std::optional<bool>(false));
  }

  // Many deferred writes and synced ones between them: the file ends with the newest values.
  void syncedAndDeferredWritesEndWithTheNewest() {
    for (int i = 0; i < 200; ++i) {
      prefs().setInt("tick", i, Durability::Deferred);
      if (i % 50 == 49) prefs().setInt("synced", i);
    }
    prefs().flush();
    reload(_dir->path());
    QCOMPARE(prefs().getInt("tick"), std::optional<qint64>(199));
    QCOMPARE(prefs().getInt("synced"), std::optional<qint64>(199));
  }

  // A background write gives the new text at once and ends its future once the files hold it: here two
  // files, as the text leaves the shared file for its own. Writes of the same file in a row, background,
  // deferred or synced, all end, each with its text or a newer one on the disk.
  void backgroundWriteEndsOnceTheFilesHoldIt() {
    const QString draftFile = _dir->filePath("preferences.d/draft.txt");
    prefs().setString("draft", "shared");
    QFuture<void> moved = prefs().setStringInBackground("draft", "own", Placement::OwnFile);
    QCOMPARE(prefs().getString("draft"), std::optional<QString>("own"));
    moved.waitForFinished();
    QCOMPARE(readFile(draftFile), QByteArray("own"));
    QVERIFY(!fromJson(readFile(path())).toMap().contains("draft"));

    std::vector<QFuture<void>> writes;
    for (int i = 0; i < 30; ++i) {
      writes.push_back(prefs().setStringInBackground("draft", QString::number(i), Placement::OwnFile));
      if (i % 7 == 3) prefs().setString("draft", "deferred", Durability::Deferred);
      if (i % 7 == 5) prefs().setString("draft", "synced");
    }
    writes.push_back(prefs().setStringInBackground("draft", "last", Placement::OwnFile));
    for (QFuture<void>& write : writes) write.waitForFinished();  // throws a failure
    QCOMPARE(readFile(draftFile), QByteArray("last"));
    reload(_dir->path());
    QCOMPARE(prefs().getString("draft"), std::optional<QString>("last"));
  }

  // A background write that fails ends its future with the PreferencesError, naming the file, and reports
  // the file problem; the file is kept as it was and the text stays in memory until a later write takes it
  // to the file. One that fails before the writer thread has it (no folder can be made) changes nothing.
  void failedBackgroundWriteIsReportedAndKeepsTheFile() {
    const QString draftFile = _dir->filePath("preferences.d/draft.txt");
    prefs().setString("draft", "kept", Durability::Synced, Placement::OwnFile);
    QStringList problems;
    setFileProblemListener([&problems](const FileProblem& problem) { problems << problem.path; });
    const auto stopListening = qScopeGuard([] { setFileProblemListener({}); });
    QVERIFY(QDir(_dir->path()).mkpath("preferences.d/draft.txt.new"));  // the writer cannot make the new file
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("background write failed.*draft.txt.new"));
    QFuture<void> failed = prefs().setStringInBackground("draft", "new", Placement::OwnFile);
    try {
      failed.waitForFinished();
      QFAIL("no PreferencesError");
    } catch (const PreferencesError& e) {
      QCOMPARE(e.unwritableFile(), draftFile);
    }
    QCOMPARE(problems, QStringList{draftFile});
    QCOMPARE(readFile(draftFile), QByteArray("kept"));
    QCOMPARE(prefs().getString("draft"), std::optional<QString>("new"));
    QVERIFY(QDir(_dir->path()).rmdir("preferences.d/draft.txt.new"));
    prefs().setStringInBackground("draft", "newer", Placement::OwnFile).waitForFinished();
    QCOMPARE(readFile(draftFile), QByteArray("newer"));

    const QString plain = _dir->filePath("plain");
    writeFile(plain, "x");
    Preferences::setDirectory(plain + "/sub");
    QFuture<void> refused = prefs().setStringInBackground("draft", "lost", Placement::OwnFile);
    QVERIFY_THROWS_EXCEPTION(PreferencesError, refused.waitForFinished());
    QVERIFY(!prefs().containsKey("draft"));
  }

  // A text in a file of its own: its writes replace only that file, which holds the text's bytes as they
  // are, and the other writes leave it alone; it reads back as any other key until it is removed.
  void textInAFileOfItsOwn() {
    const QString draftKey = "draft", oddKey = "a/b%c é";
    const QString draft = R"({"notes": "séance", "sets": [1, 2]})";
    const QString draftFile = _dir->filePath("preferences.d/draft.txt");
    prefs().setString("unit", "kg");
    prefs().setString(draftKey, draft, Durability::Synced, Placement::OwnFile);
    prefs().setString(oddKey, "odd", Durability::Deferred, Placement::OwnFile);
    prefs().flush();
    QCOMPARE(readFile(draftFile), draft.toUtf8());
    QCOMPARE(readFile(_dir->filePath("preferences.d/a%2Fb%25c%20%C3%A9.txt")), QByteArray("odd"));
    QVERIFY(!fromJson(readFile(path())).toMap().contains(draftKey));

    const ino_t shared = inode(path()), own = inode(draftFile);
    prefs().setString(draftKey, draft + " ");  // stays in its own file
    QCOMPARE(inode(path()), shared);
    const ino_t ownNow = inode(draftFile);
    QVERIFY(ownNow != own);
    prefs().setString("unit", "lbs");
    QCOMPARE(inode(draftFile), ownNow);

    reload(_dir->path());
    QCOMPARE(prefs().getString(draftKey), std::optional<QString>(draft + " "));
    QCOMPARE(prefs().getString(oddKey), std::optional<QString>("odd"));
    QCOMPARE(prefs().getString("unit"), std::optional<QString>("lbs"));
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs().setInt(draftKey, 1));
    QCOMPARE(prefs().getString(draftKey), std::optional<QString>(draft + " "));

    prefs().remove(draftKey);
    prefs().remove(oddKey, Durability::Deferred);
    prefs().flush();
    QVERIFY(!prefs().containsKey(draftKey));
    reload(_dir->path());
    QVERIFY(!prefs().containsKey(draftKey));
    QVERIFY(!prefs().containsKey(oddKey));
    QCOMPARE(QDir(_dir->filePath("preferences.d")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(prefs().getString("unit"), std::optional<QString>("lbs"));
  }

  // A text that an earlier version kept in the shared file is read from there and moves to its own file on
  // its first write there; a key left in both files by a crash during that move reads from its own file.
  void textMovesToItsOwnFileOnce_data() {
    QTest::addColumn<bool>("leftInBoth");
    QTest::newRow("in the shared file") << false;
    QTest::newRow("in both, after a crash") << true;
  }
  void textMovesToItsOwnFileOnce() {
    QFETCH(bool, leftInBoth);
    writeFile(path(), "{\"unit\": \"kg\", \"draft\": \"{\\\"notes\\\": \\\"old\\\"}\", \"dark\": true}");
    if (leftInBoth) {
      QVERIFY(QDir(_dir->path()).mkdir("preferences.d"));
      writeFile(_dir->filePath("preferences.d/draft.txt"), R"({"notes": "moved"})");
    }
    reload(_dir->path());
    const QString before = leftInBoth ? R"({"notes": "moved"})" : R"({"notes": "old"})";
    QCOMPARE(prefs().getString("draft"), std::optional<QString>(before));

    const auto sharedKeys = [this] {
      const Value stored = fromJson(readFile(path()));
      QStringList keys;
      for (const auto& entry : stored.toMap()) keys << entry.first;
      return keys;
    };
    prefs().setString("draft", R"({"notes": "new"})", Durability::Synced, Placement::OwnFile);
    if (!leftInBoth) QCOMPARE(sharedKeys(), (QStringList{"unit", "dark"}));
    prefs().setBool("dark", true);  // the next write of the shared file leaves a stale copy out
    QCOMPARE(sharedKeys(), (QStringList{"unit", "dark"}));
    reload(_dir->path());
    QCOMPARE(prefs().getString("draft"), std::optional<QString>(R"({"notes": "new"})"));
    QCOMPARE(prefs().getString("unit"), std::optional<QString>("kg"));
    QCOMPARE(prefs().getBool("dark"), std::optional<bool>(true));
  }

  void getterOfAnotherTypeGivesNone() {
    writeFile(path(), R"({"int": 80, "double": 80.0, "text": "80", "mixed": ["a", 1], "map": {"x": 1}})");
    reload(_dir->path());
    QVERIFY(!prefs().getDouble("int"));
    QVERIFY(!prefs().getInt("double"));
    QVERIFY(!prefs().getInt("text"));
    QVERIFY(!prefs().getBool("int"));
    QVERIFY(!prefs().getStringList("mixed"));
    QVERIFY(!prefs().getString("map"));
    QVERIFY(prefs().containsKey("map"));
    // Values no getter reads are kept through later writes.
    prefs().setBool("new", false);
    QCOMPARE(fromJson(readFile(path()))["map"], Value(ValueMap{{"x", 1}}));
  }

  // The files hold a person's settings and workout draft: each file and folder the store makes is its
  // owner's only, and so is a corrupt file it keeps aside, also when an older version left it readable.
  void filesAndFoldersAreTheOwnersOnly() {
    const QString folder = _dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/preferences.json"), "{not json");
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/preferences.json"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    reload(folder);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("corrupt"));
    prefs().setString("name", "shared");
    prefs().setString("draft", "own", Durability::Synced, Placement::OwnFile);
    prefs().setStringInBackground("later", "own too", Placement::OwnFile).waitForFinished();

    QStringList entries;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
      const QString entry = it.next();
      struct stat info {};
      QCOMPARE(::stat(QFile::encodeName(entry).constData(), &info), 0);
      QCOMPARE(info.st_mode & 0777, it.fileInfo().isDir() ? 0700u : 0600u);
      entries << QDir(folder).relativeFilePath(entry);
    }
    entries.sort();
    QCOMPARE(entries.size(), 5);
    QVERIFY2(entries.filter(QRegularExpression("^preferences.json.corrupt-")).size() == 1,
             qPrintable(entries.join(' ')));
    QVERIFY2(entries.contains("preferences.d/draft.txt"), qPrintable(entries.join(' ')));
  }

  void corruptFileIsKeptAsideAndTheStoreStartsEmpty_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("not JSON") << QByteArray("{\"name\": \"cut off");
    QTest::newRow("a list") << QByteArray("[\"name\"]");
    QTest::newRow("empty file") << QByteArray();
  }
  void corruptFileIsKeptAsideAndTheStoreStartsEmpty() {
    QFETCH(QByteArray, contents);
    writeFile(path(), contents);
    reload(_dir->path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(path()) + ".*corrupt"));
    QVERIFY(!prefs().getString("name"));

    const QStringList aside = QDir(_dir->path()).entryList({"preferences.json.corrupt-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(_dir->filePath(aside.first())), contents);

    prefs().setString("name", "fresh");
    reload(_dir->path());
    QCOMPARE(prefs().getString("name"), std::optional<QString>("fresh"));
  }

  void failedWriteChangesNothing() {
    const QString folder = _dir->filePath("store");
    const QString away = _dir->filePath("away");
    Preferences::setDirectory(folder);
    prefs().setInt("kept", 1);
    // The folder moves away and a regular file takes its place: nothing can be written there, even by root.
    QVERIFY(QDir().rename(folder, away));
    writeFile(folder, "a file where the folder was");

    try {
      prefs().setInt("kept", 2);
      QFAIL("no PreferencesError");
    } catch (const PreferencesError& e) {
      QVERIFY2(QString::fromUtf8(e.what()).contains(folder), e.what());
    }
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs().setString("added", "x"));
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs().remove("kept"));
    QCOMPARE(prefs().getInt("kept"), std::optional<qint64>(1));
    QVERIFY(!prefs().containsKey("added"));

    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(away, folder));
    reload(folder);
    QCOMPARE(prefs().getInt("kept"), std::optional<qint64>(1));
    QVERIFY(!prefs().containsKey("added"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"preferences.json"});
  }

  void folderUnderARegularFileFailsOnWrite() {
    const QString file = _dir->filePath("plain");
    writeFile(file, "x");
    Preferences::setDirectory(file + "/sub");
    QVERIFY(!prefs().getString("a"));
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs().setString("a", "b"));
    QVERIFY(!prefs().containsKey("a"));
  }

  void unreadableFileFailsOnRead() {
    QVERIFY(QDir().mkpath(path()));  // a folder where the file should be
    reload(_dir->path());
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs().getString("a"));
  }

  void valueJsonCannotHoldIsRefused() {
    prefs().setDouble("weight", 62.5);
    QVERIFY_THROWS_EXCEPTION(PreferencesError, prefs().setDouble("weight", std::nan("")));
    QCOMPARE(prefs().getDouble("weight"), std::optional<double>(62.5));
  }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
