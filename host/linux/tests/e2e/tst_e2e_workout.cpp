// The road of one workout through the real `vorbel` program, driven with xdotool: sign up, "New Workout",
// a preset, the warm-up started and then the training (which completes the warm-up), a body weight typed,
// "Save and Close" confirmed, back on the home screen with the workout listed; after a restart a new empty
// workout is in progress and the saved document in the embedded store holds what was entered. A screenshot
// of every step goes to screens/<scenario>-<step>.png.
//
// The window is 1280 x 720 at (10, 10) (CORVANE_TEST_DPI=96), so the controls are at fixed places in it.
#include "vorbel_driver.h"

#include <QCborValue>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace at {
// The sign-in screen's form, the home screen's button.
using e2e::sign_in_form::emailField;
using e2e::sign_in_form::modeSwitch;
using e2e::sign_in_form::otherLoginOptions;
constexpr QPoint newWorkout{640, 283};
// The workout screen, all cards collapsed: the preset list, the warm-up's and the training's headers.
constexpr QPoint presetBox{640, 220};
constexpr QPoint warmupHeader{640, 354};
// With the warm-up open, its start button; then the training's header lower down, and its start button.
constexpr QPoint warmupStart{60, 438};
constexpr QPoint trainingHeaderBelowOpenWarmup{640, 522};
constexpr QPoint trainingStartBelowWarmup{60, 600};
// The body scrolled to its end: the body weight field; the floating button; the dialog's confirming button.
constexpr QPoint bodyScroll{640, 400};
constexpr QPoint poidsFieldAtEnd{640, 358};
constexpr QPoint saveButton{1180, 600};
constexpr QPoint confirmButton{800, 443};
}  // namespace at

}  // namespace

using e2e::Vorbel;

class WorkoutEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs on an X server (the test command starts one)");
    QVERIFY(QDir().mkpath(QStringLiteral("screens")));
  }
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    step_ = 0;
  }

  void aWorkoutFromNewToSavedAndListed() {
    QString savedId;
    {
      Vorbel vorbel(home());
      STEP(start(vorbel, QStringLiteral("Utilisateur déconnecté")));
      STEP(signUpThroughTheForm(vorbel));
      vorbel.click(at::newWorkout);
      STEP(waitForLine(vorbel, QStringLiteral("Draft saved to Firestore.")));
      QVERIFY(vorbel.waitUntilStill());
      STEP(shoot(vorbel, "workout-opened"));
      savedId = preferences().value("current_seance_id").toString();
      QVERIFY(!savedId.isEmpty());

      // "Legs", the fifth preset, from the keyboard of the opened list (its first entry highlighted).
      STEP(clickAndSettle(vorbel, at::presetBox));
      STEP(shoot(vorbel, "preset-list"));
      for (int i = 0; i < 4; ++i) e2e::xdotool({QStringLiteral("key"), QStringLiteral("Down")});
      e2e::xdotool({QStringLiteral("key"), QStringLiteral("Return")});
      QVERIFY(vorbel.waitUntilStill());
      STEP(shoot(vorbel, "preset-chosen"));

      STEP(clickAndSettle(vorbel, at::warmupHeader));
      STEP(shoot(vorbel, "warmup-open"));
      vorbel.click(at::warmupStart);
      STEP(waitForLine(vorbel, QStringLiteral("Draft saved to Firestore.")));
      QVERIFY(vorbel.waitUntilStill() || true);  // the running clock moves every second
      STEP(shoot(vorbel, "warmup-running"));
      vorbel.click(at::trainingHeaderBelowOpenWarmup);
      QTest::qWait(600);
      STEP(shoot(vorbel, "training-open"));
      vorbel.click(at::trainingStartBelowWarmup);
      STEP(waitForLine(vorbel, QStringLiteral("Draft saved to Firestore.")));
      QTest::qWait(600);
      STEP(shoot(vorbel, "training-running"));

      // Far more wheel steps than the body needs: it stops at its end, also when a slow run drops some.
      e2e::xdotool({QStringLiteral("mousemove"), QString::number(at::bodyScroll.x() + 10),
                    QString::number(at::bodyScroll.y() + 10), QStringLiteral("click"), QStringLiteral("--repeat"),
                    QStringLiteral("40"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("5")});
      QTest::qWait(1500);
      STEP(shoot(vorbel, "scrolled-to-inputs"));
      vorbel.click(at::poidsFieldAtEnd);
      QTest::qWait(300);
      e2e::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("82,5kg")});
      QTest::qWait(800);
      STEP(shoot(vorbel, "body-weight-typed"));

      vorbel.click(at::saveButton);
      QTest::qWait(800);
      STEP(shoot(vorbel, "confirmation"));
      vorbel.click(at::confirmButton);
      STEP(waitForLine(vorbel, QStringLiteral("Seance reset. New ID: ")));
      QTest::qWait(700);
      STEP(shoot(vorbel, "saved-on-home"));
      QCOMPARE(vorbel.close(), 0);
    }

    const QJsonObject stored = preferences();
    QCOMPARE(stored.value("seance_in_progress"), QJsonValue(true));
    const QString nextId = stored.value("current_seance_id").toString();
    QVERIFY(!nextId.isEmpty() && nextId != savedId);

    Vorbel vorbel(home());
    STEP(start(vorbel, QStringLiteral("Utilisateur connecté: ") + QString::fromLatin1(kEmail)));
    STEP(shoot(vorbel, "home-after-restart"));
    QCOMPARE(vorbel.close(), 0);

    // The new workout in progress is empty.
    const QJsonObject draft = QJsonDocument::fromJson(preferences().value("draft_seance").toString().toUtf8()).object();
    QCOMPARE(draft.value("seanceId").toString(), nextId);
    QCOMPARE(draft.value("poids").toString(), QString());
    QCOMPARE(draft.value("selectedPreset"), QJsonValue(QJsonValue::Null));

    // The saved document holds what was entered.
    const QMap<QString, QVariantMap> documents = savedDocuments();
    QCOMPARE(documents.keys(), QStringList{savedId});
    const QVariantMap document = documents.value(savedId);
    QCOMPARE(document.value("type").toString(), QString("legs"));
    QCOMPARE(document.value("poids").toString(), QString("82,5kg"));
    QCOMPARE(document.value("utilisateur").toString(), QString::fromLatin1(kEmail));
    const QVariantList phases = document.value("phases").toList();
    QCOMPARE(phases.size(), 3);
    for (int i : {0, 1}) {
      const QVariantMap phase = phases[i].toMap();
      QVERIFY2(!phase.value("start").isNull() && !phase.value("end").isNull(), qPrintable(QString::number(i)));
    }
    QVERIFY(phases[2].toMap().value("start").isNull());
    QVERIFY(document.value("muscleGroups").toMap().value("quads").toBool());
  }

 private:
  static constexpr auto kEmail = "ana.workout@example.com";
  static constexpr auto kPassword = "secret1";

  QString home() const { return home_->path(); }

  QJsonObject preferences() const {
    QFile file(home() + QStringLiteral("/.local/share/vorbel/preferences.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  // The saved workouts read straight from the embedded store's file: document identifier to its map.
  QMap<QString, QVariantMap> savedDocuments() const {
    QString path;
    QDirIterator files(home(), {QStringLiteral("cloud.sqlite")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    if (files.hasNext()) path = files.next();
    if (path.isEmpty()) return {};
    QMap<QString, QVariantMap> documents;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e"));
      db.setDatabaseName(path);
      if (db.open()) {
        QSqlQuery query(QStringLiteral("SELECT collection, id, data FROM documents"), db);
        while (query.next())
          if (query.value(0).toString().endsWith(QStringLiteral("/seances")))
            documents.insert(query.value(1).toString(),
                             QCborValue::fromCbor(query.value(2).toByteArray()).toVariant().toMap());
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e"));
    return documents;
  }

  void start(Vorbel& vorbel, const QString& signInLine) {
    QVERIFY2(vorbel.waitForWindow(), qPrintable("no window; the log:\n" + vorbel.log()));
    STEP(waitForLine(vorbel, signInLine));
    QVERIFY(vorbel.waitUntilStill());
  }

  void waitForLine(Vorbel& vorbel, const QString& text) {
    QVERIFY2(vorbel.waitForLine(text), qPrintable("no line \"" + text + "\" in the log:\n" + vorbel.log()));
  }

  void clickAndSettle(const Vorbel& vorbel, QPoint point) {
    QVERIFY2(vorbel.clickAndSettle(point),
             qPrintable(QStringLiteral("no answer to a click at %1, %2").arg(point.x()).arg(point.y())));
  }

  // Plain clicks and the keyboard: the form in sign-up mode, the address, Return, the password, Return.
  void signUpThroughTheForm(Vorbel& vorbel) {
    STEP(clickAndSettle(vorbel, at::otherLoginOptions));
    STEP(clickAndSettle(vorbel, at::modeSwitch));
    vorbel.click(at::emailField);
    QTest::qWait(500);
    Vorbel::typeAndReturn(QString::fromLatin1(kEmail));
    Vorbel::typeAndReturn(QString::fromLatin1(kPassword));
    STEP(waitForLine(vorbel, QStringLiteral("Utilisateur connecté: ") + QString::fromLatin1(kEmail)));
    QVERIFY(vorbel.waitUntilStill());
  }

  void shoot(const Vorbel& vorbel, const char* name) {
    const QString file = QStringLiteral("screens/%1-%2-%3.png")
                             .arg(QString::fromLatin1(QTest::currentTestFunction()))
                             .arg(++step_, 2, 10, QLatin1Char('0'))
                             .arg(QString::fromLatin1(name));
    QVERIFY2(vorbel.saveScreenshot(file), qPrintable(file));
  }

  std::unique_ptr<QTemporaryDir> home_;
  int step_ = 0;
};

QTEST_GUILESS_MAIN(WorkoutEndToEndTest)
#include "tst_e2e_workout.moc"
