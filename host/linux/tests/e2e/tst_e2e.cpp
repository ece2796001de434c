// The real `vorbel` program in its window, driven as a user drives it: xdotool moves the pointer, clicks and
// types, and the window is closed with the window manager's close request. Each scenario runs on a fresh
// home folder; the outcome is read from the program's log and its preferences file, and a screenshot of
// every step goes to screens/<scenario>-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96 keeps it at that size whatever the screen), so
// the controls are at fixed places in it.
#include "vorbel_driver.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Where the controls are in the window.
namespace at {
using namespace e2e::sign_in_form;
using namespace e2e::home_screen;
// The account screen, its app bar's language and unit buttons, and the rows of their dialogs.
constexpr QPoint languageButton{1150, 24};
constexpr QPoint unitButton{1203, 24};
constexpr QPoint spanishRow{640, 436};
constexpr QPoint poundsRow{640, 380};
constexpr QPoint signOutButton{640, 314};
}  // namespace at

}  // namespace

using e2e::localDraft;
using e2e::signedIn;
using e2e::signedOut;
using e2e::Vorbel;

class EndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { e2e::checkTheDisplay(); }
  void init() {
    _home = std::make_unique<QTemporaryDir>();
    QVERIFY(_home->isValid());
    _screens = e2e::Screens(QString::fromLatin1(QTest::currentTestFunction()));
  }

  void signedOutStartShowsTheSignInScreenAndClosesWithZero() {
    Vorbel vorbel(home());
    STEP(vorbel.start(signedOut()));
    STEP(_screens.shoot(vorbel, "sign-in"));
    STEP(vorbel.closeWithZero());
  }

  // A second start on the same data folder opens no window of its own: it has the running program raise its
  // window, and ends.
  void aSecondStartOnTheSameFolderRaisesTheFirst() {
    Vorbel first(home());
    STEP(first.start(signedOut()));
    Vorbel second(home());
    QCOMPARE(second.waitForExit(), 0);
    QVERIFY2(second.log().contains(QStringLiteral("already running")), qPrintable(second.log()));
    STEP(first.expectLine(QStringLiteral("Another start on this data folder: raising the window")));
    STEP(first.closeWithZero());

    Vorbel again(home());  // the folder is free once the first has ended
    STEP(again.start(signedOut()));
    STEP(again.closeWithZero());
  }

  // A data folder the program cannot write: a dialog at once, naming the folder and why, and the exit code
  // 1; no other copy runs, so it never says that one does.
  void aDataFolderThatCannotBeWrittenIsNamed_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("problem");
    QTest::newRow("read-only") << true << "Permission denied";
    QTest::newRow("a file where it goes") << false << "it cannot be created";
  }
  void aDataFolderThatCannotBeWrittenIsNamed() {
    QFETCH(bool, readOnly);
    QFETCH(QString, problem);
    if (readOnly && ::geteuid() == 0) QSKIP("the superuser writes in a read-only folder");
    const QString folder = home() + QStringLiteral("/.local/share/vorbel");
    if (readOnly) {
      QVERIFY(QDir().mkpath(folder));
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else {
      QVERIFY(QDir().mkpath(home() + QStringLiteral("/.local/share")));
      QFile file(folder);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Vorbel vorbel(home());
    STEP(vorbel.expectLine(
        QStringLiteral("Vorbel cannot start: its data folder %1 cannot be written: %2").arg(folder, problem)));
    QVERIFY2(vorbel.waitForWindow(e2e::kLineTimeout), qPrintable(vorbel.log()));  // the dialog
    STEP(_screens.shoot(vorbel, "dialog"));
    QCOMPARE(vorbel.close(), 1);
    QVERIFY2(!vorbel.log().contains(QStringLiteral("already running")), qPrintable(vorbel.log()));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // Every file and folder the program makes under its data folder is its owner's only, also where an older
  // folder or file was readable by others: listed after a whole session that moves a corrupt preferences
  // file aside, signs up, starts a workout and writes its draft over an older one.
  void dataFolderIsItsOwnersOnly() {
    const QString folder = home() + QStringLiteral("/.local/share/vorbel");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    {
      QFile corrupt(folder + QStringLiteral("/preferences.json"));
      QVERIFY(corrupt.open(QIODevice::WriteOnly));
      corrupt.write("{not json");
    }
    {
      Vorbel vorbel(home());
      STEP(vorbel.start(signedOut()));
      STEP(vorbel.signIn(kEmail, true));
      STEP(vorbel.closeWithZero());
    }
    {
      QVERIFY(QDir().mkpath(folder + QStringLiteral("/preferences.d")));
      QFile draft(folder + QStringLiteral("/preferences.d/draft_seance.txt"));
      QVERIFY(draft.open(QIODevice::WriteOnly));
      draft.write("not a draft");
    }
    // "mode path" lines, listed while the program runs (its lock file is there) and again once it has ended.
    const auto list = [&](const QString& when) {
      QStringList paths{folder};
      for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
           it.hasNext();)
        paths << it.next();
      QStringList listing;
      for (const QString& path : paths)
        listing
            << QStringLiteral("%1 %2").arg(mode(path), 4, 8, QLatin1Char('0')).arg(QDir(folder).relativeFilePath(path));
      listing.sort();
      qInfo().noquote() << "The data folder" << when << ":\n" + listing.join(u'\n');
      return listing;
    };
    const auto ownerOnly = [](const QStringList& listing) {
      return std::all_of(listing.begin(), listing.end(), [](const QString& line) { return line.mid(2, 2) == "00"; });
    };
    {
      Vorbel vorbel(home());
      STEP(vorbel.start(signedIn(kEmail)));
      vorbel.click(at::newWorkout);
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore."), false));
      const QStringList running = list(QStringLiteral("while the program runs"));
      QVERIFY2(ownerOnly(running), qPrintable(running.join(u'\n')));
      QCOMPARE(running.filter(QStringLiteral(" vorbel.lock")).size(), 1);
      STEP(vorbel.closeWithZero());
    }
    const QStringList ended = list(QStringLiteral("after the session"));
    QVERIFY2(ownerOnly(ended), qPrintable(ended.join(u'\n')));
    for (const char* name : {" preferences.json", " preferences.d", " preferences.d/draft_seance.txt",
                             " preferences.json.corrupt-", " cloud.sqlite"})
      QVERIFY2(!ended.filter(QLatin1String(name)).isEmpty(), name);
  }

  // A settings file that is not a JSON object: the reason shows in a window instead of the program's, and
  // closing it ends the program with 1. The data folder's lock goes with it (a killed program leaves it).
  void brokenSettingsShowTheirReasonAndEndWithOne() {
    QVERIFY(QDir(home()).mkpath(".config/vorbel"));
    QFile config(QDir(home()).filePath(".config/vorbel/config.json"));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write("{\"projectId\": \"demo\"") > 0);
    config.close();

    Vorbel broken(home());
    QVERIFY2(broken.waitForWindow(e2e::kStartTimeout), qPrintable(broken.log()));
    STEP(broken.expectLine(
        QStringLiteral("Start-up failed: [invalid-config] %1 is not a JSON object").arg(config.fileName())));
    QVERIFY(broken.waitUntilStill());
    const QImage message = broken.picture();
    QVERIFY2(message.width() < 1000 && message.height() < 500, "the program's own window showed");
    const QString lock = QDir(home()).filePath(".local/share/vorbel/vorbel.lock");
    QVERIFY(QFile::exists(lock));
    QCOMPARE(broken.close(), 1);
    QVERIFY(!QFile::exists(lock));
  }

  void signUpLandsOnHomeAndTheSessionOutlastsARestart() {
    {
      Vorbel vorbel(home());
      STEP(vorbel.start(signedOut()));
      STEP(vorbel.signIn(kEmail, true));
      STEP(_screens.shoot(vorbel, "home"));
      STEP(vorbel.closeWithZero());
    }
    Vorbel vorbel(home());
    STEP(vorbel.start(signedIn(kEmail)));
    STEP(_screens.shoot(vorbel, "home-again"));
    STEP(vorbel.closeWithZero());
  }

  // "New Workout" leaves the in-progress marker and an empty draft; after a restart the engine finds that
  // draft in the cloud store (it is created on the first use, here the next "New Workout"), then starts the
  // new workout, and the marker and the local draft name the same workout.
  void draftOfANewWorkoutSurvivesARestart() {
    QString firstId;
    {
      Vorbel vorbel(home());
      STEP(vorbel.start(signedOut()));
      STEP(vorbel.signIn(kEmail, true));
      const qint64 pressed = QDateTime::currentMSecsSinceEpoch();
      vorbel.click(at::newWorkout);
      STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
      STEP(_screens.shoot(vorbel, "workout-route"));  // the workout screen
      STEP(vorbel.closeWithZero());

      const QJsonObject stored = e2e::preferences(home());
      QCOMPARE(stored.value("seance_in_progress"), QJsonValue(true));
      QVERIFY(stored.value("seance_timestamp").toInteger() >= pressed);
      firstId = stored.value("current_seance_id").toString();
      QVERIFY(!firstId.isEmpty());
      const QJsonObject draft = localDraft(stored);
      QCOMPARE(draft.value("seanceId").toString(), firstId);
      QCOMPARE(draft.value("exercises"), QJsonValue(QJsonArray()));
      QCOMPARE(draft.value("selectedPreset"), QJsonValue(QJsonValue::Null));
      const QJsonObject groups = draft.value("muscleGroupStates").toObject();
      QCOMPARE(groups.size(), 17);
      for (const QJsonValue chosen : groups) QCOMPARE(chosen, QJsonValue(false));
    }

    Vorbel vorbel(home());
    STEP(vorbel.start(QStringLiteral("Utilisateur ")));  // the first sign-in state, whichever it is
    QVERIFY2(vorbel.log().contains(signedIn(kEmail)), qPrintable(vorbel.log()));
    vorbel.click(at::newWorkout);  // an empty draft asks for no confirmation
    STEP(vorbel.expectLine(QStringLiteral("Current seanceId: ") + firstId));
    STEP(vorbel.expectLine(QStringLiteral("Seance reset. New ID: ")));
    STEP(vorbel.expectLine(QStringLiteral("Draft saved to Firestore.")));
    // The start-up load runs beside the reset: its end may come before or after the reset's lines.
    STEP(vorbel.expectLine(QStringLiteral("Draft loaded from Firestore."), false));
    STEP(vorbel.expectLine(QStringLiteral("=== End _initSeanceState ==="), false));
    STEP(_screens.shoot(vorbel, "workout-route-again"));
    STEP(vorbel.closeWithZero());
    QVERIFY2(!vorbel.log().contains(QStringLiteral("No draft found in any source.")), qPrintable(vorbel.log()));

    const QJsonObject stored = e2e::preferences(home());
    const QString secondId = stored.value("current_seance_id").toString();
    QVERIFY(!secondId.isEmpty() && secondId != firstId);
    const QJsonObject draft = localDraft(stored);
    QCOMPARE(draft.value("seanceId").toString(), secondId);
  }

  // A new user picks Spanish and pounds on the account screen, signs out and in again, and finds both kept.
  void settingsOutlastSigningOutAndIn() {
    Vorbel vorbel(home());
    STEP(vorbel.start(signedOut()));
    STEP(vorbel.signIn(kEmail, true));
    STEP(vorbel.clickAndSettle(at::accountTab));
    STEP(_screens.shoot(vorbel, "account"));
    STEP(vorbel.clickAndSettle(at::languageButton));
    STEP(_screens.shoot(vorbel, "language-dialog"));
    STEP(vorbel.clickAndSettle(at::spanishRow));
    STEP(vorbel.clickAndSettle(at::unitButton));
    STEP(_screens.shoot(vorbel, "unit-dialog"));
    STEP(vorbel.clickAndSettle(at::poundsRow));
    STEP(_screens.shoot(vorbel, "account-spanish"));
    QCOMPARE(e2e::preferences(home()).value("user_locale"), QJsonValue("es"));
    QCOMPARE(e2e::preferences(home()).value("unit"), QJsonValue("lbs"));

    vorbel.click(at::signOutButton);
    STEP(vorbel.expectLine(signedOut()));
    STEP(vorbel.signIn(kEmail, false));
    STEP(vorbel.clickAndSettle(at::accountTab));
    STEP(_screens.shoot(vorbel, "account-after-sign-in"));
    STEP(vorbel.closeWithZero());

    const QJsonObject stored = e2e::preferences(home());
    QCOMPARE(stored.value("user_locale"), QJsonValue("es"));
    QCOMPARE(stored.value("is_system_language"), QJsonValue(false));
    QCOMPARE(stored.value("unit"), QJsonValue("lbs"));
  }

 private:
  static constexpr auto kEmail = "ana.e2e@example.com";

  QString home() const { return _home->path(); }
  // The mode bits of a file or folder, as ls shows them in octal.
  static uint mode(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 07777;
  }

  std::unique_ptr<QTemporaryDir> _home;
  e2e::Screens _screens{QString()};
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
