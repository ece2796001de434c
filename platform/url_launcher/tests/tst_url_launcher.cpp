// Opening addresses through the client and the plug-in; the desktop's handlers are replaced by a recorder.
#include "plugin_test_engine.h"

#include <corvane/url_launcher.h>

#include <QDesktopServices>
#include <QTest>

// Defined by the plug-in library linked into this test.
extern "C" void UrlLauncherPluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);

using corvane::testing::await;

namespace {
// Refused schemes get a handler too, so a refused address that reached openUrl would show up in
// the recorder instead of reaching the desktop.
const char* const kSchemes[] = {"http", "https", "mailto", "file", "javascript", "vorbel"};
}

class Recorder : public QObject {
  Q_OBJECT
 public slots:
  // QDesktopServices calls this slot by the name "open" passed to setUrlHandler.
  void open(const QUrl& url) { opened.push_back(url); }

 public:
  std::vector<QUrl> opened;
};

class UrlLauncherTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, &_recorder, "open");
  }
  void cleanupTestCase() {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
  }

  void opensOnlyWebAndMailAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("launchable");
    QTest::newRow("https") << "https://example.com/privacy?x=1" << true;
    QTest::newRow("http") << "http://example.com" << true;
    QTest::newRow("mailto") << "mailto:someone@example.com?subject=Hello%20there" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "vorbel://open" << false;
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("not an address") << "example.com" << false;
  }
  void opensOnlyWebAndMailAddresses() {
    QFETCH(QString, url);
    QFETCH(bool, launchable);
    // A fresh engine per row registers the plug-in anew.
    corvane::testing::PluginTestEngine engine({{"UrlLauncherPlugin", UrlLauncherPluginRegisterWithRegistrar}});
    // The recorder outlives the rows, so its list is emptied before each one.
    _recorder.opened.clear();
    QCOMPARE(await(corvane::canLaunchUrl(QUrl(url))), launchable);
    QCOMPARE(await(corvane::launchUrl(QUrl(url))), launchable);
    // canLaunch must open nothing, so a launchable row records exactly one open, from launch.
    QCOMPARE(_recorder.opened.size(), size_t(launchable ? 1 : 0));
    if (launchable) QCOMPARE(_recorder.opened[0], QUrl(url));
  }

 private:
  Recorder _recorder;
};

QTEST_MAIN(UrlLauncherTest)
#include "tst_url_launcher.moc"
