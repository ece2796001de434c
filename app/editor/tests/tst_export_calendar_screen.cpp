// The calendar export as the root draws it, in the light and the dark theme, over the embedded store.
// Saves each picture as a PNG in the working folder to be looked at.
#include "app_assets.h"
#include "at_rest.h"
#include "auth_test_support.h"
#include "built_assets.h"
#include "display_test.h"
#include "export_calendar_page.h"
#include "root_view.h"
#include "router.h"
#include "theme_provider.h"

#include <corvane/date_time.h>

#include <QQmlEngine>
#include <QQuickView>
#include <QTest>

using cloud_test::await;

class TestExportCalendarScreen : public QObject {
  Q_OBJECT

  // The visible item of that name, the index-th from the top.
  QQuickItem* item(const QString& name, int index = 0) {
    QList<QQuickItem*> found;
    for (QObject* candidate : findAllNamed(_view->rootObject(), name))
      if (auto* visual = qobject_cast<QQuickItem*>(candidate); visual && visual->isVisible()) found << visual;
    std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    if (found.size() <= index) qFatal("no visible item named %s", qPrintable(name));
    return found[index];
  }
  void click(QQuickItem* target) {
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
  }
  QImage shoot(const QString& file) {
    const QImage picture = waitForStillPicture(_view.get()).image;  // transitions, the theme's colours
    picture.save(file);
    return picture;
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppAssets::setRoot(builtAssetsDir());
    _fixture = std::make_unique<AuthFixture>();
    const QString uid = _fixture->cloud.signUp("admin@example.com").uid;
    const auto seances = corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
    const char* types[] = {"pull", "legs", "push", "custom", "fullBody"};
    for (int day = 1; day <= 16; ++day)
      await(seances.doc(QStringLiteral("s%1").arg(day))
                .set({{"date", corvane::LocalDateTime::fromLocal(2024, 3, day, 18, 30)->toTimestamp()},
                      {"type", types[day % 5]}}));
    AppRouter::init();

    _view = std::make_unique<QQuickView>();
    QVERIFY(showRoot(*_view, {700, 900}));
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/home"));
    AppRouter::router()->push("/export_calendar");
    QTRY_VERIFY(findFirst<ExportCalendarPageState>(_view->rootObject()));
    QTRY_VERIFY(!findFirst<ExportCalendarPageState>(_view->rootObject())->loading());
    // The push transition has ended before anything is clicked.
    QTRY_VERIFY_WITH_TIMEOUT(!navigatorBusy(_view->rootObject()), 10000);
  }
  void cleanupTestCase() {
    _view.reset();
    _fixture.reset();
  }

  void listWithTwoTickedWorkouts_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("file");
    QTest::newRow("light") << int(ThemeProvider::Light) << "export_calendar_light.png";
    QTest::newRow("dark") << int(ThemeProvider::Dark) << "export_calendar_dark.png";
  }
  void listWithTwoTickedWorkouts() {
    QFETCH(int, mode);
    QFETCH(QString, file);
    ThemeProvider* themes = _fixture->scope().lookup<ThemeProvider>();
    themes->setUseNextJsTheme(false);  // the app's own theme has no light and dark slots
    themes->setThemeMode(ThemeProvider::ThemeMode(mode));
    auto* state = findFirst<ExportCalendarPageState>(_view->rootObject());
    for (const SavedSeanceRow& row : state->rows()->rows()) state->setSelected(row.id, false);

    click(item("seanceCheck", 0));
    click(item("seanceRow", 2));
    QTRY_COMPARE(state->selectedCount(), 2);
    QCOMPARE(item("exportLabel")->property("text").toString(), QStringLiteral("Exporter 2 séance(s)"));
    const QImage picture = shoot(file);

    // The rows' text stands out from the page in either theme.
    const AppTheme theme = mode == ThemeProvider::Dark ? themes->darkThemeData() : themes->themeData();
    const QColor page = picture.pixelColor(_view->width() - 4, _view->height() / 2);
    QCOMPARE(page.lightnessF() < 0.5, mode == ThemeProvider::Dark);
    QVERIFY(std::abs(theme.onSurface.lightnessF() - page.lightnessF()) > 0.4);
  }

  // A ticked box changes its row alone: the list stays where it was scrolled to, with its delegates.
  void tickingKeepsThePosition() {
    _view->resize(700, 600);  // room for fewer rows than a page holds
    QTRY_COMPARE(_view->rootObject()->height(), 600.0);
    auto* state = findFirst<ExportCalendarPageState>(_view->rootObject());
    QQuickItem* list = item("seanceList");
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 200);
    const qreal scrolled = scrollToEnd(list);
    QVERIFY(scrolled > 100);
    QPointer<QQuickItem> row = delegateAt(list, 13);
    QVERIFY(row);
    const bool ticked = state->rows()->at(13).selected;

    click(findChildNamed(row, "seanceCheck"));
    QTRY_COMPARE(state->rows()->at(13).selected, !ticked);
    waitForStillPicture(_view.get());  // the row redrawn
    qInfo("contentY before the tick %.0f, after it %.0f", scrolled, list->property("contentY").toReal());
    QCOMPARE(list->property("contentY").toReal(), scrolled);
    QPointer<QQuickItem> same = delegateAt(list, 13);
    QVERIFY(row && same == row);
    QCOMPARE(findChildNamed(row, "seanceCheck")->property("checked").toBool(), !ticked);
    _view->resize(700, 900);
  }

 private:
  QQuickItem* findChildNamed(QQuickItem* root, const QString& name) {
    auto* found = qobject_cast<QQuickItem*>(findNamed(root, name));
    if (!found) qFatal("no item named %s", qPrintable(name));
    return found;
  }

  std::unique_ptr<AuthFixture> _fixture;
  std::unique_ptr<QQuickView> _view;
};

VORBEL_DISPLAY_TEST_MAIN(TestExportCalendarScreen)
#include "tst_export_calendar_screen.moc"
