// The administrator's import in the real `vorbel` program, through the real file dialog: a new user signs
// up and is named the administrator in the deployment settings; after a restart the user opens the editor,
// its import screen and the file dialog, types the path of a small import file into the dialog, starts the
// import and reads its report; the store then holds the file's two workouts, the body weight written with a
// decimal comma read as a number. A screenshot of every step goes to screens/import-<step>.png.
#include "vorbel_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr auto kEmail = "admin.import@example.com";

namespace at {
// The home screen's way to the editor, below its (empty) list of the last workouts.
constexpr QPoint editWorkouts{1205, 421};
// The editor's app bar: the administrator's import button, left of the export and the day buttons.
constexpr QPoint importButton{1136, 28};
// The import screen: the file choice at the top, the start button at the foot of its column.
constexpr QPoint pickButton{640, 92};
constexpr QPoint startButton{640, 618};
}  // namespace at

const QByteArray kImportFile = R"([
  {"date": "2024-03-05T18:30:00", "type": "legs", "poids": "72,5", "masseGrasse": 18,
   "muscleGroups": {"quads": true}, "notes": "imported"},
  {"date": "2024-03-07", "type": "push", "poids": 73, "muscleGroups": {"chest": true}}
])";

}  // namespace

using e2e::Vorbel;

class ImportEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    e2e::checkTheDisplay();
    QVERIFY(_home.isValid());
  }

  void theAdministratorImportsAFileThroughTheFileDialog() {
    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedOut()));
      STEP(vorbel.signUp(kEmail));
      STEP(vorbel.closeWithZero());
    }
    QString uid;
    {
      e2e::ProgramStore store(_home.path());
      QVERIFY2(store.failure().isEmpty(), qPrintable(store.failure()));
      uid = store.uid();
      QCOMPARE(store.workoutIds(), QStringList());
    }
    // The account named the administrator where the program reads its deployment settings.
    QVERIFY(QDir(_home.path()).mkpath(QStringLiteral(".config/vorbel")));
    QFile settings(_home.filePath(QStringLiteral(".config/vorbel/config.json")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QJsonDocument(QJsonObject{{"adminEmail", kEmail}, {"adminUid", uid}}).toJson());
    settings.close();
    const QString file = _home.filePath(QStringLiteral("history.json"));
    QFile importFile(file);
    QVERIFY(importFile.open(QIODevice::WriteOnly));
    importFile.write(kImportFile);
    importFile.close();

    {
      Vorbel vorbel(_home.path());
      STEP(vorbel.start(e2e::signedIn(kEmail)));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "home"));
      STEP(vorbel.clickAndSettle(at::editWorkouts));
      STEP(_screens.shoot(vorbel, "editor"));
      STEP(vorbel.expectLine(QStringLiteral("[EditSeancePage/_loadSeances] 0 seances received"), false));
      STEP(vorbel.clickAndSettle(at::importButton));
      STEP(_screens.shoot(vorbel, "import-screen"));

      // Qt's own file dialog: its path bar takes a typed path (Ctrl+L), and a file's path chooses it.
      STEP(vorbel.clickAndSettle(at::pickButton));
      STEP(_screens.shoot(vorbel, "file-dialog"));
      QVERIFY2(!vorbel.log().contains(QStringLiteral("Failed to load non-native FileDialog")),
               qPrintable(vorbel.log()));
      const QImage withoutPathField = vorbel.picture();
      e2e::pressKey(QStringLiteral("ctrl+l"));
      QVERIFY2(vorbel.waitUntilChanged(withoutPathField), "no path field after Ctrl+L");
      e2e::pressKey(QStringLiteral("ctrl+a"));
      e2e::type(file);
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "path-typed"));
      e2e::pressKey(QStringLiteral("Return"));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "file-chosen"));

      vorbel.click(at::startButton);
      STEP(vorbel.expectLine(QStringLiteral("[ImportSeancePage/_importFiles] processed 2, imported 2, 0 errors")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(_screens.shoot(vorbel, "imported"));
      STEP(vorbel.closeWithZero());
    }

    e2e::ProgramStore store(_home.path());
    const QStringList ids = store.workoutIds();
    QCOMPARE(ids.size(), 2);
    QStringList types;
    for (const QString& id : ids) {
      const std::optional<corvane::ValueMap> saved = store.workout(id);
      QVERIFY(saved);
      QCOMPARE(saved->value("importedFrom").toString(), QStringLiteral("json_import_tool_v1"));
      QCOMPARE(saved->value("utilisateur").toString(), QString::fromLatin1(kEmail));
      QVERIFY(saved->value("date").isTimestamp());
      types << saved->value("type").toString();
      if (saved->value("type").toString() == QLatin1String("legs")) {
        QCOMPARE(saved->value("poids"), corvane::Value(72.5));
        QCOMPARE(saved->value("notes").toString(), QStringLiteral("imported"));
      }
    }
    types.sort();
    QCOMPARE(types, (QStringList{"legs", "push"}));
  }

 private:
  QTemporaryDir _home;
  e2e::Screens _screens{QStringLiteral("import")};
};

QTEST_GUILESS_MAIN(ImportEndToEndTest)
#include "tst_e2e_import.moc"
