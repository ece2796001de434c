// The tools page as it is drawn, each tool running, in a light scheme and in the app's own dark theme:
// the colours come from the theme on show, the overtime turns red with its "+", and a picture of each is
// saved in the working folder (tools_<tool>_<theme>.png) to be looked at.
#include "app_assets.h"
#include "app_localizations.h"
#include "at_rest.h"
#include "built_assets.h"
#include "display_test.h"
#include "holder_scope.h"
#include "outils_page.h"
#include "preferences_folder.h"
#include "qml_engine_setup.h"
#include "qml_find.h"
#include "rest_timer_provider.h"
#include "theme_provider.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The page under a root that themes the Material style as the application's root does.
constexpr auto kRoot = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vorbel

Rectangle {
    id: root
    required property bool dark
    readonly property appTheme theme: dark && !ThemeProvider.themeData.dark ? ThemeProvider.darkThemeData
                                                                          : ThemeProvider.themeData
    readonly property alias page: page
    Material.theme: theme.dark ? Material.Dark : Material.Light
    Material.primary: theme.primary
    Material.accent: theme.secondary
    Material.background: theme.scaffoldBackground
    Material.foreground: theme.onSurface
    color: theme.scaffoldBackground
    Control {
        anchors.fill: parent
        font.family: root.theme.fontFamily
        contentItem: OutilsPage { id: page }
    }
}
)";

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
         std::abs(a.blue() - b.blue()) <= 24;
}

}  // namespace

class ToolsScreensTest : public QObject {
  Q_OBJECT

  void click(QQuickWindow& window, QObject* item) {
    auto* quick = qobject_cast<QQuickItem*>(item);
    QVERIFY(quick && quick->isVisible());
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      quick->mapToScene(QPointF(quick->width() / 2, quick->height() / 2)).toPoint());
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppAssets::setRoot(builtAssetsDir());
    AppLocalizations::load(nullptr, QLocale("en"));
  }

  void toolsRunning_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void toolsRunning() {
    QFETCH(bool, dark);
    PreferencesFolder preferences;
    HolderScope scope;
    ThemeProvider* themes = scope.lookup<ThemeProvider>();
    themes->setUseNextJsTheme(dark);  // the app's own theme is the dark one
    themes->setThemeMode(ThemeProvider::Light);
    const AppTheme theme = themes->themeData();
    QCOMPARE(theme.dark, dark);
    const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");

    QQmlEngine engine;
    prepareQmlEngine(engine);
    QQmlComponent component(&engine);
    component.setData(kRoot, QUrl());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    std::unique_ptr<QQuickItem> root(
        qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"dark", dark}})));
    QVERIFY2(root, qPrintable(component.errorString()));
    QQuickWindow window;
    window.resize(720, 900);
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QObject* page = root->property("page").value<QObject*>();
    auto* pageState = page->property("state").value<OutilsPageState*>();
    QCOMPARE(pageState->selectedTool(), Outil::repos);  // the rest timer first
    QCOMPARE(findNamed(page, "toolTitle")->property("text").toString(), QString("Rest Timer"));

    // The rest timer: five seconds, then into the overtime.
    QTRY_COMPARE(findNamed(page, "restTime")->property("text").toString(), QString("01:30"));
    QTRY_COMPARE(findNamed(page, "minuteWheel")->property("currentIndex").toInt(), 1);  // the wheels show it
    QTRY_COMPARE(findNamed(page, "secondWheel")->property("currentIndex").toInt(), 30);
    QVERIFY(near(findNamed(page, "restTime")->property("color").value<QColor>(), theme.onSurface));
    findNamed(page, "minuteWheel")->setProperty("currentIndex", 0);
    findNamed(page, "secondWheel")->setProperty("currentIndex", 2);
    QTRY_COMPARE(findNamed(page, "restTime")->property("text").toString(), QString("00:02"));
    click(window, findNamed(page, "restStart"));
    RestTimerProvider* timer = scope.lookup<RestTimerProvider>();
    QTRY_VERIFY(timer->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(findNamed(page, "restTime")->property("text").toString().startsWith("+"), 5000);
    const QColor overtime = findNamed(page, "restTime")->property("color").value<QColor>();
    QVERIFY(overtime.red() > 200 && overtime.green() < 100);
    QVERIFY(!findNamed(page, "restStart")->property("enabled").toBool());
    const QImage picture = waitForStillPicture(&window).image;
    picture.save(QStringLiteral("tools_rest_timer_%1.png").arg(suffix));
    QVERIFY(near(picture.pixelColor(5, picture.height() - 5), theme.scaffoldBackground));

    // The stopwatch: running for a second and a half.
    click(window, findNamed(page, "stopwatchButton"));
    QCOMPARE(findNamed(page, "toolTitle")->property("text").toString(), QString("Stopwatch"));
    QTRY_VERIFY(findNamed(page, "chronoToggle"));
    click(window, findNamed(page, "chronoToggle"));
    QTRY_COMPARE(findNamed(page, "chronoToggle")->property("text").toString(), QString("Pause"));
    QTRY_VERIFY(findNamed(page, "chronoTime")->property("text").toString() >= QString("00:00:01.4"));
    QVERIFY(near(findNamed(page, "chronoTime")->property("color").value<QColor>(), theme.onSurface));
    window.grabWindow().save(QStringLiteral("tools_stopwatch_%1.png").arg(suffix));

    // The calculator: a result, the load section and the plan open.
    click(window, findNamed(page, "calculatorButton"));
    QCOMPARE(findNamed(page, "toolTitle")->property("text").toString(), QString("1RM Calculator"));
    QTRY_VERIFY(findNamed(page, "weightField"));
    findNamed(page, "weightField")->setProperty("text", "100");
    QMetaObject::invokeMethod(findNamed(page, "weightField"), "textEdited");
    findNamed(page, "repsField")->setProperty("text", "5");
    QMetaObject::invokeMethod(findNamed(page, "repsField"), "textEdited");
    click(window, findNamed(page, "calculateButton"));
    QTRY_VERIFY(findNamed(page, "resultCard")->property("visible").toBool());
    QCOMPARE(findNamed(page, "oneRepMax")->property("text").toString(), QString("112.51"));
    QCOMPARE(findNamed(page, "formulaUsed")->property("text").toString(),
             QString("Formula Used: 1RM = Weight / (1.0278 - 0.0278 × Reps)"));
    QCOMPARE(findNamed(page, "weightLabel")->property("text").toString(), QString("Weight Lifted (kg)"));
    findNamed(page, "loadSection")->setProperty("expanded", true);
    findNamed(page, "progressionSection")->setProperty("expanded", true);
    waitForStillPicture(&window).image.save(QStringLiteral("tools_calculator_%1.png").arg(suffix));

    // Brzycki refuses 37 repetitions under the field; the result shown before stays as it was.
    findNamed(page, "repsField")->setProperty("text", "37");
    QMetaObject::invokeMethod(findNamed(page, "repsField"), "textEdited");
    click(window, findNamed(page, "calculateButton"));
    QTRY_VERIFY(findNamed(page, "repsError")->property("visible").toBool());
    QCOMPARE(findNamed(page, "repsError")->property("text").toString(),
             QString("Brzycki works up to 36 repetitions: choose another formula"));
    QVERIFY(findNamed(page, "resultCard")->property("visible").toBool());
    const QColor error = findNamed(page, "repsError")->property("color").value<QColor>();
    QVERIFY(dark ? error.red() > 200 && error.green() < 150 : near(error, theme.error));
    window.grabWindow().save(QStringLiteral("tools_calculator_refused_%1.png").arg(suffix));

    // Back on the rest timer: still in its overtime, counted by the holder meanwhile.
    click(window, findNamed(page, "restTimerButton"));
    QTRY_VERIFY(findNamed(page, "restTime"));
    // However long the steps above took on a loaded machine.
    QVERIFY(findNamed(page, "restTime")->property("text").toString().startsWith("+"));
    root.reset();  // the stopwatch saved its state when it went; the scope ends next
  }
};

VORBEL_DISPLAY_TEST_MAIN(ToolsScreensTest)
#include "tst_tools_screens.moc"
