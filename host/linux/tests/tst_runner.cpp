// The real `vorbel` program, started from a temporary folder laid out like the bundle (the program and its
// libraries, and "data" holding the test application library as app.so): exit codes, the error line, the
// window and the arguments reaching the entry point as UTF-8, in order.
#include "build_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Lays out a bundle: every file beside the built program (the program and its libraries) and, unless told
// otherwise, data/app.so from the test application library.
bool layOutBundle(const QString& root, bool withApplication) {
  const QDir bundle(corvane::testing::inBuildFolder(VORBEL_BUNDLE_DIR));
  for (const QFileInfo& file : bundle.entryInfoList(QDir::Files)) {
    if (!QFile::copy(file.absoluteFilePath(), root + u'/' + file.fileName())) return false;
    QFile::setPermissions(root + u'/' + file.fileName(), file.permissions());
  }
  if (!QDir(root).mkpath(QStringLiteral("data/corvane_assets"))) return false;
  return !withApplication ||
         QFile::copy(corvane::testing::inBuildFolder(TEST_APP_PATH), root + QStringLiteral("/data/app.so"));
}

struct Run {
  int exit_code = -1;
  QProcess::ExitStatus status = QProcess::CrashExit;
  QByteArray standard_error;
};

Run runVorbel(const QString& root, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProgram(root + QStringLiteral("/vorbel"));
  process.setArguments(arguments);
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(QDir::tempPath());  // not the bundle: "data" goes by the program's folder
  process.start();
  Run run;
  if (!process.waitForStarted(10000)) return run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
  }
  run.exit_code = process.exitCode();
  run.status = process.exitStatus();
  run.standard_error = process.readAllStandardError();
  return run;
}

QProcessEnvironment displayEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // A data folder of this test's own: the program runs once per data folder, and other runs may share HOME.
  static const QTemporaryDir data;
  environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
  // The real window wants a display (the test command runs under Xvfb); without one, the offscreen platform.
  if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  return environment;
}

QMap<QString, QStringList> readRecord(const QString& path) {
  QMap<QString, QStringList> record;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return record;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals > 0) record[QString::fromUtf8(line.left(equals))] << QString::fromUtf8(line.mid(equals + 1));
  }
  return record;
}

}  // namespace

class RunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void endsWithZeroWhenTheWindowIsClosed() {
    QTemporaryDir root;
    QVERIFY(layOutBundle(root.path(), true));
    const QString record = root.filePath(QStringLiteral("record.txt"));
    const QStringList arguments{QStringLiteral("--record=") + record, QStringLiteral("héllo wörld"),
                                QStringLiteral("日本語 テキスト"), QString(),
                                QStringLiteral("--close-after-first-frame")};
    const Run run = runVorbel(root.path(), arguments, displayEnvironment());
    QVERIFY2(run.status == QProcess::NormalExit, run.standard_error.constData());
    QVERIFY2(run.exit_code == 0, run.standard_error.constData());
    QVERIFY(!run.standard_error.contains("Failed to create view controller."));

    const QMap<QString, QStringList> seen = readRecord(record);
    QCOMPARE(seen.value(QStringLiteral("arg")), arguments);  // UTF-8, in order, the empty one included
    QCOMPARE(seen.value(QStringLiteral("title")), QStringList{QStringLiteral("vorbel")});
    QCOMPARE(seen.value(QStringLiteral("visible")), QStringList{QStringLiteral("true")});
    QCOMPARE(seen.value(QStringLiteral("geometry")), QStringList{QStringLiteral("10,10 1280x720")});
    QCOMPARE(seen.value(QStringLiteral("view")), QStringList{QStringLiteral("1280x720")});
    QCOMPARE(seen.value(QStringLiteral("locale-error")), QStringList{QStringLiteral("no-handler")});
  }

  void windowScalesWithTheScreensDpi() {
    QTemporaryDir root;
    QVERIFY(layOutBundle(root.path(), true));
    const QString record = root.filePath(QStringLiteral("record.txt"));
    QProcessEnvironment environment = displayEnvironment();
    environment.insert(QStringLiteral("CORVANE_TEST_DPI"), QStringLiteral("120"));  // 125 %
    const Run run = runVorbel(
        root.path(), {QStringLiteral("--record=") + record, QStringLiteral("--close-after-first-frame")}, environment);
    QVERIFY2(run.exit_code == 0, run.standard_error.constData());
    // 10 x 1.25 = 12.5 and 720 x 1.25 = 900, truncated.
    QCOMPARE(readRecord(record).value(QStringLiteral("geometry")), QStringList{QStringLiteral("12,12 1600x900")});
  }

  // Whatever backend runs behind it, the data folder that the program finds readable by others becomes its
  // owner's only.
  void dataFolderBecomesItsOwnersOnly() {
    QTemporaryDir root;
    QVERIFY(layOutBundle(root.path(), true));
    QTemporaryDir dataHome;
    const QString folder = dataHome.filePath(QStringLiteral("vorbel"));
    constexpr auto kOwner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    constexpr auto kOthers = QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, kOwner | kOthers));
    QProcessEnvironment environment = displayEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    const Run run = runVorbel(root.path(), {QStringLiteral("--close-after-first-frame")}, environment);
    QVERIFY2(run.exit_code == 0, run.standard_error.constData());
    const QFile::Permissions permissions = QFileInfo(folder).permissions();
    QCOMPARE(permissions & kOthers, QFile::Permissions());
    QCOMPARE(permissions & kOwner, kOwner);
  }

  // The application fails its start through the engine: its reason in a message window, which the test
  // application closes as a user does, then 1. The data folder is free again for the next start.
  void failedStartShowsItsReasonAndEndsWithOne() {
    QTemporaryDir root;
    QVERIFY(layOutBundle(root.path(), true));
    const QString record = root.filePath(QStringLiteral("record.txt"));
    const Run run = runVorbel(root.path(), {QStringLiteral("--record=") + record, QStringLiteral("--fail-start")},
                              displayEnvironment());
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exit_code == 1, run.standard_error.constData());
    const QMap<QString, QStringList> seen = readRecord(record);
    QCOMPARE(seen.value(QStringLiteral("message-text")),
             QStringList{QStringLiteral("The start failed: /srv/vorbel/config.json is not a JSON object.")});
    QCOMPARE(seen.value(QStringLiteral("message-title")), QStringList{QStringLiteral("vorbel")});

    const Run next = runVorbel(root.path(), {QStringLiteral("--close-after-first-frame")}, displayEnvironment());
    QVERIFY2(next.exit_code == 0, next.standard_error.constData());
    QVERIFY2(!next.standard_error.contains("already running"), next.standard_error.constData());
  }

  void endsWithOneAndTheErrorLineWithoutTheApplication() {
    QTemporaryDir root;
    QVERIFY(layOutBundle(root.path(), false));
    const Run run = runVorbel(root.path(), {QStringLiteral("--close-after-first-frame")}, displayEnvironment());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exit_code, 1);
    QVERIFY2(run.standard_error.endsWith("Failed to create view controller.\n"), run.standard_error.constData());
  }
};

QTEST_GUILESS_MAIN(RunnerTest)
#include "tst_runner.moc"
