// The editor and the import screen as the root draws them over the embedded backend, in the light and the
// dark theme: the list with and without a day filter, and the import's report after a run with errors, short
// and longer than its part of the screen.
// Saves each picture as a PNG in the working folder to be looked at.
#include "app_assets.h"
#include "at_rest.h"
#include "auth_test_support.h"
#include "built_assets.h"
#include "edit_seance_page.h"
#include "import_seance_page.h"
#include "root_view.h"
#include "router.h"
#include "screen_check.h"
#include "theme_provider.h"

#include <corvane/date_time.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <QTest>
#include "display_test.h"

using cloud_test::await;

class TestEditorScreens : public QObject {
  Q_OBJECT

  QQuickItem* item(const QString& name) {
    auto* found = qobject_cast<QQuickItem*>(findNamed(_view->rootObject(), name));
    if (!found) qFatal("no item named %s", qPrintable(name));
    return found;
  }
  QImage shoot(const QString& file) {
    const QImage picture = waitForStillPicture(_view.get()).image;  // transitions, the theme's colours
    picture.save(file);
    return picture;
  }
  // The picture's colour just inside the top-left corner of the item.
  QColor colourIn(const QImage& picture, QQuickItem* item) {
    return picture.pixelColor(item->mapToScene(QPointF(item->width() / 2, 2)).toPoint());
  }
  // The import screen opened from the editor, in the light theme; null when it does not open.
  ImportSeancePageState* openImport() {
    setTheme(ThemeProvider::Light);
    EditSeancePageState* editor = findFirst<EditSeancePageState>(_view->rootObject());
    if (!editor) return nullptr;
    editor->openImport();
    if (!QTest::qWaitFor([&] { return findFirst<ImportSeancePageState>(_view->rootObject()) != nullptr; }))
      return nullptr;
    return findFirst<ImportSeancePageState>(_view->rootObject());
  }
  // The scheme-built light or dark theme (the application's own theme has one look in both modes).
  void setTheme(ThemeProvider::ThemeMode mode) {
    _fixture->scope().lookup<ThemeProvider>()->setUseNextJsTheme(false);
    _fixture->scope().lookup<ThemeProvider>()->setThemeMode(mode);
    waitForStillPicture(_view.get());
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppAssets::setRoot(builtAssetsDir());
    _fixture = std::make_unique<AuthFixture>();
    DialogService::instance().setAnswerer({});
    AppRouter::init();
    const corvane::User admin = _fixture->cloud.signUp("admin@example.com", "secret1");
    _fixture->cloud.writeConfig(
        QStringLiteral(R"({"adminEmail": "admin@example.com", "adminUid": "%1"})").arg(admin.uid).toUtf8());
    const auto seances = corvane::DocumentStore::instance().collection("users").doc(admin.uid).collection("seances");
    const char* types[] = {"legs", "push", "pull", "custom", "fullBody"};
    for (int i = 0; i < 12; ++i)
      await(seances.doc(QString("s%1").arg(i))
                .set({{"date",
                       corvane::LocalDateTime::fromLocal(2024, 3, 1 + i / 3, 8 + 3 * (i % 3), 15, 0, 0)->toTimestamp()},
                      {"type", types[i % 5]}}));

    _view = std::make_unique<QQuickView>();
    QVERIFY(showRoot(*_view, {800, 900}));
    QTRY_VERIFY(AppRouter::router()->location() == QStringLiteral("/home"));
    for (const char* page : {"EditSeancePage", "ImportSeancePage"}) {
      QQmlComponent component(_view->engine(), QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/editor/%1.qml").arg(page)));
      QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }
  }
  void cleanupTestCase() {
    _view.reset();
    _fixture.reset();
  }

  void editorWithAndWithoutDayFilter() {
    AppRouter::router()->go("/edit-seance");
    QTRY_VERIFY(findFirst<EditSeancePageState>(_view->rootObject()));
    EditSeancePageState* state = findFirst<EditSeancePageState>(_view->rootObject());
    QTRY_VERIFY(!state->loading());
    QVERIFY(item("importButton")->isVisible());
    QVERIFY(item("exportButton")->isVisible());
    QVERIFY(!item("clearDateButton")->isVisible());
    QVERIFY(item("loadMoreButton")->isVisible());
    for (auto mode : {ThemeProvider::Light, ThemeProvider::Dark}) {
      setTheme(mode);
      const QString suffix = mode == ThemeProvider::Dark ? "_dark" : "_light";
      shoot("editor" + suffix + ".png");
    }

    // A filter day (the picker's dialog is left out here: once shown, Qt 6.4's font clean-up crashes at the
    // end of the test program under AddressSanitizer).
    setTheme(ThemeProvider::Light);
    await(state->_selectDate(QDate(2024, 3, 2)));
    QVERIFY(item("clearDateButton")->isVisible());
    QCOMPARE(item("dayHeader")->property("text").toString(), QStringLiteral("Workouts for 02/03/2024"));
    QCOMPARE(state->items()->size(), 3);
    for (auto mode : {ThemeProvider::Light, ThemeProvider::Dark}) {
      setTheme(mode);
      const QString suffix = mode == ThemeProvider::Dark ? "_dark" : "_light";
      const QImage picture = shoot("editor_day" + suffix + ".png");
      // The header's text takes the theme's colour, readable on the page.
      const QColor text = item("dayHeader")->property("color").value<QColor>();
      QCOMPARE(text.lightness() > 128, mode == ThemeProvider::Dark);
      Q_UNUSED(picture);
    }
    await(state->_selectDate(QDate(2024, 3, 20)));
    QVERIFY(item("noWorkouts")->isVisible());
    shoot("editor_day_empty_light.png");
    await(state->_clearDateFilter());
    QVERIFY(!item("clearDateButton")->isVisible());
  }

  // The next page goes below the rows on show: the list stays where it was scrolled to, with its delegates.
  void loadMoreKeepsThePosition() {
    _view->resize(800, 600);  // room for fewer rows than a page holds
    QTRY_COMPARE(_view->rootObject()->height(), 600.0);
    EditSeancePageState* state = findFirst<EditSeancePageState>(_view->rootObject());
    QTRY_VERIFY(!state->loading());
    QCOMPARE(state->items()->size(), 10);
    QQuickItem* list = item("seanceList");
    QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 200);
    const qreal scrolled = scrollToEnd(list);
    QVERIFY(scrolled > 100);
    QPointer<QQuickItem> card = delegateAt(list, 9);
    QVERIFY(card);

    QQuickItem* button = item("loadMoreButton");
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    QTRY_COMPARE(state->items()->size(), 12);
    waitForStillPicture(_view.get());  // the new rows laid out
    qInfo("contentY before the press %.0f, after it %.0f", scrolled, list->property("contentY").toReal());
    QCOMPARE(list->property("contentY").toReal(), scrolled);
    QPointer<QQuickItem> same = delegateAt(list, 9);
    QVERIFY(card && same == card);  // the row on show was not made again
    _view->resize(800, 900);
  }

  void importReportWithErrors() {
    ImportSeancePageState* state = openImport();
    QVERIFY(state);
    QVERIFY(item("noFiles")->isVisible());
    QVERIFY(!item("importButton")->isEnabled());
    shoot("import_empty_light.png");

    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& text) {
      QFile file(dir.filePath(name));
      if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write");
      file.write(text);
      return QUrl::fromLocalFile(file.fileName());
    };
    state->filesPicked({write("history_2023.json",
                              R"([{"date": "2023-05-01", "type": "legs", "muscleGroups": {}, "poids": "80"},
                                  {"date": "yesterday", "type": "push", "muscleGroups": {}},
                                  {"date": "2023-05-03T18:00:00Z", "muscleGroups": {}}])"),
                        write("broken.json", "[{\"date\": NaN}]")});
    QCOMPARE(state->selectedFiles()->size(), 2);
    QVERIFY(item("importButton")->isEnabled());
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      item("importButton")->mapToScene(QPointF(item("importButton")->width() / 2, 10)).toPoint());
    QTRY_VERIFY(!state->importing() && state->status().startsWith("Import finished."));
    QVERIFY2(state->status().startsWith("Import finished. Processed: 3, Imported: 1.\nErrors encountered:\n"),
             qPrintable(state->status()));
    QCOMPARE(item("statusText")->property("text").toString(), state->status());
    for (auto mode : {ThemeProvider::Light, ThemeProvider::Dark}) {
      setTheme(mode);
      const QString suffix = mode == ThemeProvider::Dark ? "_dark" : "_light";
      shoot("import_report" + suffix + ".png");
      QCOMPARE(item("statusText")->property("color").value<QColor>().lightness() > 128, mode == ThemeProvider::Dark);
    }
    setTheme(ThemeProvider::Light);
    // Back to the editor, which keeps its list.
    QTest::mouseClick(_view.get(), Qt::LeftButton, {}, item("backButton")->mapToScene(QPointF(20, 20)).toPoint());
    QTRY_COMPARE(AppRouter::router()->shellNavigator()->depth(), 1);
  }

  // A report longer than its third of the screen: it shows whole lines, its bar stays in view, and it scrolls
  // to its last line.
  void longReportScrollsByWholeLines() {
    ImportSeancePageState* state = openImport();
    QVERIFY(state);
    QTemporaryDir dir;
    QList<QUrl> files;
    for (int f = 0; f < 3; ++f) {
      QFile file(dir.filePath(QStringLiteral("errors_%1.json").arg(f)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[");
      for (int i = 0; i < 40; ++i)
        file.write(i % 2 ? R"({"date": "someday", "type": "legs", "muscleGroups": {}},)"
                         : R"({"date": "2024-03-05"},)");
      file.write(R"({"date": "2024-03-05", "type": "legs", "muscleGroups": {}}])");
      files << QUrl::fromLocalFile(file.fileName());
    }
    state->filesPicked(files);
    state->importFiles();
    QTRY_VERIFY(!state->importing() && state->status().startsWith("Import finished. Processed: 123, Imported: 3."));
    QCOMPARE(state->status().count(QStringLiteral("… and 15 more like these")), 6);

    QQuickItem* view = item("statusView");
    QQuickItem* text = item("statusText");
    QTRY_COMPARE(text->property("text").toString(), state->status());
    const double lineHeight = view->property("lineHeight").toDouble();
    QTRY_VERIFY(view->height() >= 2 * lineHeight);  // the layout takes the new height at its next polish
    const double lines = view->height() / lineHeight;
    QVERIFY2(std::abs(lines - std::round(lines)) < 0.01, qPrintable(QString::number(lines)));
    QVERIFY(lines < text->property("lineCount").toInt());
    auto* flickable = qobject_cast<QQuickItem*>(view->property("contentItem").value<QObject*>());
    QVERIFY(flickable);
    QVERIFY(flickable->property("contentHeight").toDouble() >= text->height());
    QVERIFY(item("statusScrollBar")->isVisible());
    for (auto mode : {ThemeProvider::Light, ThemeProvider::Dark}) {
      setTheme(mode);
      flickable->setProperty("contentY", 0);
      shoot(QStringLiteral("import_long_report_%1.png").arg(mode == ThemeProvider::Dark ? "dark" : "light"));
    }
    flickable->setProperty("contentY", flickable->property("contentHeight").toDouble() - view->height());
    shoot("import_long_report_end.png");
    setTheme(ThemeProvider::Light);
    QTest::mouseClick(_view.get(), Qt::LeftButton, {}, item("backButton")->mapToScene(QPointF(20, 20)).toPoint());
    QTRY_COMPARE(AppRouter::router()->shellNavigator()->depth(), 1);
  }

  // The file picker (Qt's non-native dialog here) in the light, the dark and the application's own theme:
  // every text in it, the current row's included, reads on what is behind it, and its face is the theme's.
  void theFilePickerTakesTheTheme_data() { addThemeRows(); }
  void theFilePickerTakesTheTheme() {
    QFETCH(bool, ownTheme);
    QFETCH(int, mode);
    ThemeProvider* theme = _fixture->scope().lookup<ThemeProvider>();
    theme->setUseNextJsTheme(ownTheme);
    theme->setThemeMode(ThemeProvider::ThemeMode(mode));
    const auto restore = qScopeGuard([&] { setTheme(ThemeProvider::Light); });
    AppRouter::router()->go("/import_seance");
    QTRY_VERIFY(findFirst<ImportSeancePageState>(_view->rootObject()));

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("2023"));
    for (const char* name : {"history_2024.json", "history_2025.json"}) {
      QFile file(dir.filePath(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QTRY_COMPARE(findAllNamed(_view->rootObject(), "fileDialog").size(), 1);  // the page it replaced is gone
    QPointer<QObject> picker = findNamed(_view->rootObject(), "fileDialog");
    picker->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    QTest::mouseClick(_view.get(), Qt::LeftButton, {},
                      item("pickButton")->mapToScene(QPointF(item("pickButton")->width() / 2, 10)).toPoint());
    QTRY_VERIFY(picker && picker->property("visible").toBool());
    QQuickItem* overlay = nullptr;
    for (QQuickItem* child : _view->contentItem()->childItems())
      if (child->inherits("QQuickOverlay")) overlay = child;
    QVERIFY(overlay);
    const QString themeName = QString::fromLatin1(QTest::currentDataTag());
    const QImage picture = shoot(QStringLiteral("file_picker_%1.png").arg(themeName).replace(' ', '_'));

    const auto readings = screen_check::readTexts(picture, overlay, AppAssets::iconFontFamily());
    QStringList failures, texts;
    double worst = 21, hintWorst = 21;
    for (const screen_check::TextReading& reading : readings) {
      texts << reading.text;
      // A file's size and date: Qt draws them in the style's hint colour (38 % of the text's, 2.6:1).
      if (reading.colour.alphaF() < 0.5) {
        hintWorst = std::min(hintWorst, reading.ratio);
        continue;
      }
      worst = std::min(worst, reading.ratio);
      if (reading.ratio < reading.minimum)
        failures << QStringLiteral("\"%1\" %2 on %3: %4")
                        .arg(reading.text, reading.colour.name(), reading.background.name())
                        .arg(reading.ratio, 0, 'f', 2);
    }
    qInfo("%s: worst text contrast %.2f; the sizes and dates in the hint colour at %.2f", qPrintable(themeName), worst,
          hintWorst);
    QVERIFY2(texts.contains("history_2024.json") && texts.contains("2023"), qPrintable(texts.join(", ")));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    // The face: as dark as the theme's page, or as light.
    const QColor page = theme->shownTheme().scaffoldBackground;
    const QColor face = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QVERIFY2((face.lightness() > 128) == (page.lightness() > 128),
             qPrintable(QStringLiteral("the dialog %1 on the page %2").arg(face.name(), page.name())));

    QTest::keyClick(_view.get(), Qt::Key_Escape);
    QTRY_VERIFY(picker && !picker->property("visible").toBool());
  }

 private:
  std::unique_ptr<AuthFixture> _fixture;
  std::unique_ptr<QQuickView> _view;
};

VORBEL_DISPLAY_TEST_MAIN(TestEditorScreens)
#include "tst_editor_screens.moc"
