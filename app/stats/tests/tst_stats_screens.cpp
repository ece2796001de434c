// Both statistics screens as the program draws them, inside the root and the shell, over saved workouts
// of the last month: the cards, the disclaimer (a press beside it does not close it, No closes the
// screen) and the two curves with their tooltip, in a light and a dark theme. Each picture is saved in the
// working folder to be looked at.
#include "at_rest.h"
#include "language_provider.h"
#include "root_view.h"
#include "router.h"
#include "stats_fixture.h"
#include "theme_provider.h"

#include <QApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtCharts/QXYSeries>

#include <functional>

#include "display_test.h"
#include "qml_find.h"

// Ends the test function when a check helper has failed.
#define STEP(call)                          \
  do {                                      \
    call;                                   \
    if (QTest::currentTestFailed()) return; \
  } while (false)

using corvane::ValueMap;
using namespace seance_test;
using namespace stats_test;

namespace {

// Twelve workouts over the last month, every two or three days, the weight and body fat slowly going down.
void saveMonth(const QString& uid) {
  for (int i = 0; i < 12; ++i) {
    const int daysAgo = 29 - i * 5 / 2;
    save(uid, QStringLiteral("w%1").arg(i),
         {{"date", ago(daysAgo * kDay + 3600 * (i % 3))},
          {"type", "push"},
          {"poids", QString::number(82.4 - i * 0.2 + (i % 2) * 0.3)},
          {"masseGrasse", i == 4 ? corvane::Value("") : corvane::Value(19.6 - i * 0.1)},
          {"muscleGroups", ValueMap{{"chest", true}, {"triceps", true}, {"frontDelts", i % 2 == 0}}},
          {"phases", phases()},
          {"totalDuration", 3000 + i * 120},
          {"exercises", entries(4 + i % 3)},
          {"totalTonnage", 4200.0 + i * 150},
          {"cardioExercises", entries(i % 2)}});
  }
}

}  // namespace

class StatsScreensTest : public QObject {
  Q_OBJECT

  QQuickView* _view = nullptr;

  QQuickItem* named(const char* name) const { return qobject_cast<QQuickItem*>(findNamed(_view->rootObject(), name)); }
  QQuickItem* shownNamed(const char* name) const {
    return qobject_cast<QQuickItem*>(findObject(_view->rootObject(), [&](QObject* object) {
      auto* item = qobject_cast<QQuickItem*>(object);
      return object->objectName() == QLatin1String(name) && item && item->isVisible();
    }));
  }
  QPoint centreOf(QQuickItem* item) const {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }
  void shoot(const QString& file) {
    QVERIFY(waitForStillPicture(_view).image.save(file));  // transitions, the dialog's fade
  }
  // The texts of the shown cards, each as title, value, subtitle.
  QList<QStringList> cardTexts() const {
    QList<QStringList> cards;
    QList<QObject*> queue{_view->rootObject()};
    QSet<QObject*> seen;
    while (!queue.isEmpty()) {
      QObject* object = queue.takeFirst();
      if (!object || seen.contains(object)) continue;
      seen.insert(object);
      auto* item = qobject_cast<QQuickItem*>(object);
      if (item && object->objectName() == "statCard" && item->isVisible()) {
        QStringList texts;
        QList<QQuickItem*> inner{item};
        while (!inner.isEmpty()) {
          QQuickItem* child = inner.takeFirst();
          if (child->inherits("QQuickText")) texts << child->property("text").toString();
          inner << child->childItems();
        }
        cards << texts;
        continue;
      }
      if (item) {
        for (QQuickItem* child : item->childItems()) queue << child;
      }
      queue << object->property("contentItem").value<QObject*>();
    }
    return cards;
  }

  // The root in the view over a month of workouts of a new user, at home; the settings are set first.
  void showSignedIn(Environment& env, QQuickView& view, const std::function<void(HolderScope*)>& settings) {
    _view = &view;
    auto* scope = new HolderScope();
    scope->setParent(&view);
    settings(scope);
    AppRouter::init();
    saveMonth(env.signIn());
    QVERIFY(showRoot(view, {900, 720}));
    QTRY_COMPARE(AppRouter::router()->location(), "/home");
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppLocalizations::load(nullptr, QLocale("en"));
  }

  void bothScreens_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }
  void bothScreens() {
    QFETCH(bool, dark);
    const QString suffix = dark ? "dark" : "light";
    Environment env;
    QQuickView view;
    STEP(showSignedIn(env, view, [&](HolderScope* scope) {
      ThemeProvider* theme = scope->lookup<ThemeProvider>();
      theme->setUseNextJsTheme(false);
      theme->setThemeMode(dark ? ThemeProvider::Dark : ThemeProvider::Light);
    }));

    AppRouter::router()->go("/stats");
    QTRY_VERIFY(shownNamed("cardGrid"));
    QObject* page = AppRouter::router()->shellNavigator()->top()->item();
    QMetaObject::invokeMethod(page->property("state").value<QObject*>(), "selectPeriod", Q_ARG(QString, "30days"));
    QTRY_COMPARE(cardTexts().size(), 6);
    // 12 workouts; exercises 4,5,6 repeated (60) over 12; groups 2 or 3 (30); cardio 6; durations 3000 +
    // 120 i (43920, average 3660 s); tonnage 4200 + 150 i (60300, average 5025).
    QCOMPARE(cardTexts(), (QList<QStringList>{{"Workouts", "12", "0.4/day"},
                                              {"Exercises", "60", "5.0/Workout"},
                                              {"Muscle Groups", "30", "2.5/Workout"},
                                              {"Cardio", "6", "0.2/day"},
                                              {"Average Duration", "1h01", "Total duration: 12h12"},
                                              {"Total Tonnage", "5025 kg/Workout", "Total Tonnage: 60300 kg"}}));
    shoot("stats_" + suffix + ".png");

    // The disclaimer over the weight statistics; a press beside it leaves it open.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(named("weightStatsButton")));
    QTRY_VERIFY(shownNamed("confirmButton"));
    QCOMPARE(AppRouter::router()->shellNavigator()->depth(), 2);
    shoot("disclaimer_" + suffix + ".png");
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 360));
    QCoreApplication::processEvents();
    QVERIFY(popupOpened(view.rootObject()));  // closing would have begun its exit at once
    QVERIFY(shownNamed("confirmButton"));
    if (!dark) {  // No closes the screen; the statistics keep their period and cards
      QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(shownNamed("cancelButton")));
      QTRY_COMPARE(AppRouter::router()->shellNavigator()->depth(), 1);
      QTRY_COMPARE(cardTexts().size(), 6);
      QTRY_VERIFY(!navigatorBusy(view.rootObject()));
      QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(named("weightStatsButton")));
      QTRY_VERIFY(shownNamed("confirmButton"));
    }
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(shownNamed("confirmButton")));
    QTRY_VERIFY(shownNamed("charts"));
    QTRY_VERIFY(shownNamed("fatChart"));

    // The weight curve: its axis title, and its points drawn in the primary colour.
    QQuickItem* chart = shownNamed("weightChart");
    QVERIFY(chart);
    QObject* series = chart->property("series").value<QObject*>();
    QCOMPARE(series->property("count").toInt(), 12);
    QCOMPARE(series->property("name").toString(), "Weight (kg)");
    shoot("weight_stats_" + suffix + ".png");

    // A tap on the last point shows its tooltip.
    const QPointF last = qobject_cast<QXYSeries*>(series)->at(11);
    QPointF at;
    QMetaObject::invokeMethod(chart, "mapToPosition", Q_RETURN_ARG(QPointF, at), Q_ARG(QPointF, last),
                              Q_ARG(QAbstractSeries*, qobject_cast<QAbstractSeries*>(series)));
    QTest::mouseClick(&view, Qt::LeftButton, {}, chart->mapToScene(at).toPoint());
    QObject* tip = chart->property("tip").value<QObject*>();
    QTRY_VERIFY(tip->property("visible").toBool());
    QVERIFY(tip->property("text").toString().startsWith("Weight (kg)\n"));
    QVERIFY(tip->property("text").toString().endsWith(" : 80.5"));
    shoot("weight_stats_tooltip_" + suffix + ".png");

    // Back to the statistics, which kept their period.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(shownNamed("backButton")));
    QTRY_COMPARE(AppRouter::router()->shellNavigator()->depth(), 1);
    QTRY_COMPARE(cardTexts().value(0), (QStringList{"Workouts", "12", "0.4/day"}));
    _view = nullptr;
  }

  // In every language the two curves' plot areas start at the same x, though a value axis' title may take
  // two lines (the French body-fat one does) and so more room than the other.
  void plotAreasShareTheirLeftEdge_data() {
    QTest::addColumn<QString>("locale");
    for (const char* locale : {"en", "es", "fr"}) QTest::newRow(locale) << QString::fromLatin1(locale);
  }
  void plotAreasShareTheirLeftEdge() {
    QFETCH(QString, locale);
    Environment env;
    QQuickView view;
    STEP(showSignedIn(env, view, [&](HolderScope* scope) { scope->lookup<LanguageProvider>()->setLocale(locale); }));
    AppRouter::router()->go("/stats");
    QTRY_VERIFY(shownNamed("weightStatsButton"));
    QTRY_COMPARE(cardTexts().size(), 6);  // loaded: the way to the curves opens only then
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(named("weightStatsButton")));
    QTRY_VERIFY(shownNamed("confirmButton"));
    QTRY_VERIFY(popupOpened(view.rootObject()));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centreOf(shownNamed("confirmButton")));
    QTRY_VERIFY(shownNamed("fatChart") && shownNamed("weightChart"));
    const auto plotLeft = [&](const char* chart) {
      QQuickItem* shown = shownNamed(chart);
      return shown->mapToScene(shown->property("plotArea").toRectF().topLeft()).x();
    };
    // Drawn: both curves hold their points and the picture stands still (an axis takes its title and its
    // room after the first layout, when both plots still start alike).
    const auto points = [&](const char* chart) {
      return shownNamed(chart)->property("series").value<QObject*>()->property("count").toInt();
    };
    QTRY_VERIFY(points("weightChart") > 0 && points("fatChart") > 0);
    QVERIFY(waitForStillPicture(&view).still);
    QVERIFY2(
        qAbs(plotLeft("weightChart") - plotLeft("fatChart")) < 1,
        qPrintable(
            QStringLiteral("weight from %1, body fat from %2").arg(plotLeft("weightChart")).arg(plotLeft("fatChart"))));
    shoot("weight_stats_" + locale + ".png");
    _view = nullptr;
  }
};

VORBEL_DISPLAY_TEST_MAIN_WITH(QApplication, StatsScreensTest)
#include "tst_stats_screens.moc"
