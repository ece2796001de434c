// The Google sign-in of the real `vorbel` program, end to end: its Google button opens the consent page
// through the URL-launcher plug-in in a "browser" (a script that loads the page and follows its redirect,
// as a browser does), the program's loopback server on port 8080 takes the code, the token exchange goes
// to a loopback stand-in for Google's endpoints, the access token goes to the test's keyring and the
// embedded store signs the Google account in with the configured client.
#include "google_test_support.h"
#include "vorbel_driver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The sign-in screen's Google button, in the 1280 x 720 window.
constexpr QPoint kGoogleButton{640, 300};

// Google's endpoints, served from a thread of their own: the driver's waits block this one.
class GoogleThread : public QThread {
 public:
  ~GoogleThread() override {
    quit();
    wait();
  }
  void startServing() {
    start();
    _ready.acquire();
  }
  QByteArray config;
  int tokenRequests = 0;

 protected:
  void run() override {
    google_test::FakeGoogle google;
    config = google.config();
    _ready.release();
    exec();
    tokenRequests = int(google.tokenRequests.size());
  }

 private:
  QSemaphore _ready;
};

// Waits until the window shows the shell's bottom bar, which the sign-in screen lacks: the bottom edge then
// differs in colour from the page above it. The first drawing of the shell is slow under the sanitizers.
bool showsTheBottomBar(const e2e::Vorbel& vorbel) {
  for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(200)) {
    const QImage picture = vorbel.picture();
    if (!picture.isNull() && picture.pixelColor(300, 705) != picture.pixelColor(300, 560)) return true;
  }
  return false;
}

}  // namespace

class EndToEndGoogleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { e2e::checkTheDisplay(); }

  void googleButtonSignsInThroughTheBrowser() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    GoogleThread google;
    google.startServing();
    QVERIFY(QDir(home.path()).mkpath(".config/vorbel"));
    QFile config(home.filePath(".config/vorbel/config.json"));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write(google.config) > 0);
    config.close();
    // The desktop's browser for the program: loads the page and follows the redirect.
    const QString browser = home.filePath("browser");
    QFile script(browser);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec curl -sS -L --max-time 30 -o \"$0.page\" \"$1\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("BROWSER", browser.toUtf8());

    e2e::Screens screens(QStringLiteral("google"));
    e2e::Vorbel vorbel(home.path());
    STEP(vorbel.start(e2e::signedOut()));
    STEP(screens.shoot(vorbel, "sign-in"));

    vorbel.click(kGoogleButton);
    STEP(vorbel.expectLine(e2e::signedIn(QStringLiteral("gina@example.com"))));
    // The attempt ends once the router has left the sign-in screen for the home screen (slow to draw the
    // first time under the sanitizers).
    STEP(vorbel.expectLine(QStringLiteral("Connexion Google réussie")));
    QVERIFY2(showsTheBottomBar(vorbel), "the home screen never showed");
    QVERIFY(vorbel.waitUntilStill());
    STEP(screens.shoot(vorbel, "home"));
    QFile page(browser + ".page");
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(),
             QByteArray("<html><body>Authentication successful! You can close this window.</body></html>"));
    STEP(vorbel.closeWithZero());
    google.quit();
    google.wait();
    QCOMPARE(google.tokenRequests, 1);
    QVERIFY(!vorbel.log().contains("ya29.access-token-value"));
  }
};

QTEST_GUILESS_MAIN(EndToEndGoogleTest)
#include "tst_e2e_google.moc"
