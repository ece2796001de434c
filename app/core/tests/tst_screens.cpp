// The root and the shell page as they are drawn: signed out (the top-level sign-in route) and signed in
// (the shell with its bar), in the app's own dark theme and in a light scheme. Saves each picture as a
// PNG in the working folder to be looked at.
#include "app_assets.h"
#include "at_rest.h"
#include "built_assets.h"
#include "dialog_service.h"
#include "fake_sign_in.h"
#include "holder_scope.h"
#include "preferences_folder.h"
#include "root_view.h"
#include "test_routes.h"
#include "theme_builder.h"
#include "theme_provider.h"

#include <corvane/preferences.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

#include <QTest>
#include "display_test.h"

#include <optional>

namespace {
QCoro::Task<> confirmInto(std::optional<bool>& answer, QString confirmText, bool dismissible = true) {
  answer =
      co_await DialogService::instance().confirm(QStringLiteral("Delete?"), QStringLiteral("This cannot be undone."),
                                                 QStringLiteral("Cancel"), std::move(confirmText), false, dismissible);
}
}  // namespace

class TestScreens : public QObject {
  Q_OBJECT

  FakeSignIn _signIn;
  PreferencesFolder _preferences;

  static bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppAssets::setRoot(builtAssetsDir());
    AppRouter::setRoutes(testRoutes());
    AppRouter::init(_signIn.stream());
  }

  void rootAndShell_data() {
    QTest::addColumn<bool>("ownTheme");
    QTest::newRow("own dark theme") << true;
    QTest::newRow("light scheme") << false;
  }
  void rootAndShell() {
    QFETCH(bool, ownTheme);
    _signIn.signOut();
    QQuickView view;
    auto* scope = new HolderScope();
    scope->setParent(&view);
    ThemeProvider* theme = scope->lookup<ThemeProvider>();
    theme->setUseNextJsTheme(ownTheme);
    theme->setThemeMode(ThemeProvider::Light);
    theme->setColorScheme(4);

    QVERIFY(showRoot(view, {900, 640}));
    QCOMPARE(view.title(), "VorBel");

    const AppTheme shown = theme->themeData();
    const QString suffix = ownTheme ? QStringLiteral("dark") : QStringLiteral("light");
    const QImage signedOut = waitForStillPicture(&view).image;  // the theme's colours animate
    signedOut.save(QStringLiteral("root_signed_out_%1.png").arg(suffix));
    QVERIFY(near(signedOut.pixelColor(5, 5), shown.scaffoldBackground));

    _signIn.signIn("ana@example.com");
    const QImage shell = waitForStillPicture(&view).image;  // the bar moves in
    shell.save(QStringLiteral("scaffold_signed_in_%1.png").arg(suffix));
    const int itemWidth = shell.width() / 5;
    // The bar in the surface colour, the raised button over the home item in the primary colour.
    QVERIFY(near(shell.pixelColor(itemWidth * 3 + itemWidth / 2, shell.height() - 5), shown.surface));
    QVERIFY(near(shell.pixelColor(itemWidth / 2 + 12, shell.height() - 60), shown.primary));

    // A short message stands above the bar and its raised button, and leaves the bar usable.
    DialogService::instance().showMessage(QStringLiteral("Workout saved successfully"));
    auto* message = view.contentItem()->findChild<QQuickItem*>(QStringLiteral("shortMessage"));
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    const QImage withMessage = waitForStillPicture(&view).image;
    const QRectF messageRect = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()));
    withMessage.save(QStringLiteral("scaffold_message_%1.png").arg(suffix));
    // The raised button's top: up its middle from just above the icon, as far as its colour goes.
    int raisedTop = shell.height() - 60 - 17;
    QVERIFY(near(withMessage.pixelColor(itemWidth / 2, raisedTop), shown.primary));
    while (raisedTop > 0 && near(withMessage.pixelColor(itemWidth / 2, raisedTop - 1), shown.primary)) --raisedTop;
    QVERIFY2(messageRect.bottom() < raisedTop,
             qPrintable(QStringLiteral("message down to %1, button from %2").arg(messageRect.bottom()).arg(raisedTop)));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(itemWidth * 3 + itemWidth / 2, shell.height() - 30));
    QCOMPARE(AppRouter::router()->location(), "/stats");
    waitForStillPicture(&view).image.save(QStringLiteral("scaffold_stats_%1.png").arg(suffix));

    AppRouter::router()->go("/nowhere");
    waitForStillPicture(&view).image.save(QStringLiteral("error_page_%1.png").arg(suffix));
    // Its button leads back to the signed-in user's home.
    auto* start = view.contentItem()->findChild<QQuickItem*>(QStringLiteral("startButton"));
    QVERIFY(start);
    QTest::mouseClick(&view, Qt::LeftButton, {},
                      start->mapToScene(QPointF(start->width() / 2, start->height() / 2)).toPoint());
    QTRY_COMPARE(AppRouter::router()->location(), "/home");
    QVERIFY(AppRouter::router()->errorText().isEmpty());
  }

  // In each theme the bottom bar stands apart from the page at its top edge (3:1, the edge line where the
  // bar has the page's colour), and the page ends above the raised button, which covers nothing of it.
  void barStandsApartFromThePage_data() { addThemeRows(); }
  void barStandsApartFromThePage() {
    QFETCH(bool, ownTheme);
    QFETCH(int, mode);
    _signIn.signIn("ana@example.com");
    QQuickView view;
    auto* scope = new HolderScope();
    scope->setParent(&view);
    ThemeProvider* theme = scope->lookup<ThemeProvider>();
    theme->setUseNextJsTheme(ownTheme);
    theme->setThemeMode(ThemeProvider::ThemeMode(mode));
    theme->setColorScheme(4);
    QVERIFY(showRoot(view, {900, 640}));
    auto* bar = view.contentItem()->findChild<QQuickItem*>(QStringLiteral("bottomBar"));
    QTRY_VERIFY(bar);
    const QImage shell = waitForStillPicture(&view).image;
    shell.save(
        QStringLiteral("scaffold_bar_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));

    // Away from the dip (the raised button is over the first item): the bar's top row against the page
    // just above it.
    const int top = qRound(bar->mapToScene(QPointF(0, 0)).y());
    for (const qreal x : {bar->width() * 0.5, bar->width() * 0.9}) {
      const double edge = contrastRatio(shell.pixelColor(int(x), top), shell.pixelColor(int(x), top - 3));
      QVERIFY2(edge >= 3,
               qPrintable(QStringLiteral("the bar's edge at x %1: %2:1 (%3 on %4)")
                              .arg(x)
                              .arg(edge, 0, 'f', 2)
                              .arg(shell.pixelColor(int(x), top).name(), shell.pixelColor(int(x), top - 3).name())));
    }
    auto* body = view.contentItem()->findChild<QQuickItem*>(QStringLiteral("shellBody"));
    auto* button = view.contentItem()->findChild<QQuickItem*>(QStringLiteral("raisedButton"));
    QVERIFY(body && button);
    const qreal pageEnd = body->mapToScene(QPointF(0, body->height())).y();
    const qreal buttonTop = button->mapToScene(QPointF(0, 0)).y();
    QVERIFY2(
        pageEnd <= buttonTop,
        qPrintable(QStringLiteral("the page ends at %1, the raised button starts at %2").arg(pageEnd).arg(buttonTop)));
  }

  // The root shows DialogService's confirmations and messages: the confirming button answers true,
  // the cancelling one and Escape false.
  void confirmationsAndMessages() {
    QQuickView view;
    (new HolderScope())->setParent(&view);
    QVERIFY(showRoot(view, {900, 640}));

    auto button = [&](const char* name) {
      auto* item = view.contentItem()->findChild<QQuickItem*>(QLatin1String(name));
      return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    };
    std::optional<bool> answer;
    confirmInto(answer, QStringLiteral("Delete"));
    QTRY_VERIFY(popupOpened(view.rootObject()));
    view.grabWindow().save(QStringLiteral("confirmation.png"));
    const QPoint cancel = button("cancelButton"), confirm = button("confirmButton");
    QVERIFY(!cancel.isNull() && cancel.x() < confirm.x());
    QTest::mouseClick(&view, Qt::LeftButton, {}, confirm);
    QTRY_COMPARE(answer, std::optional(true));

    answer.reset();
    confirmInto(answer, QStringLiteral("Delete"));
    QTRY_VERIFY(popupOpened(view.rootObject()));
    QTest::mouseClick(&view, Qt::LeftButton, {}, button("cancelButton"));
    QTRY_COMPARE(answer, std::optional(false));

    // Two requests at once: the second waits for the first; Escape answers no.
    answer.reset();
    std::optional<bool> second;
    confirmInto(answer, QStringLiteral("Delete"));
    confirmInto(second, QStringLiteral("Delete all"));
    QTRY_VERIFY(popupOpened(view.rootObject()));
    QTest::keyClick(&view, Qt::Key_Escape);
    QTRY_COMPARE(answer, std::optional(false));
    QVERIFY(!second);
    QTRY_VERIFY(popupOpened(view.rootObject()));  // the second, once the first has gone
    QTest::mouseClick(&view, Qt::LeftButton, {}, button("confirmButton"));
    QTRY_COMPARE(second, std::optional(true));

    // One that cannot be dismissed stays through Escape and a press outside, and answers by its buttons.
    answer.reset();
    confirmInto(answer, QStringLiteral("Yes"), false);
    QTRY_VERIFY(popupOpened(view.rootObject()));
    QTest::keyClick(&view, Qt::Key_Escape);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();
    QVERIFY(popupOpened(view.rootObject()));  // closing would have begun its exit at once
    QVERIFY(!answer);
    QTest::mouseClick(&view, Qt::LeftButton, {}, button("cancelButton"));
    QTRY_COMPARE(answer, std::optional(false));

    DialogService::instance().showMessage(QStringLiteral("Workout saved successfully"));
    auto* message = view.contentItem()->findChild<QQuickItem*>(QStringLiteral("shortMessage"));
    QVERIFY(message);
    QTRY_VERIFY(message->isVisible());
    waitForStillPicture(&view).image.save(QStringLiteral("message.png"));
  }
};

VORBEL_DISPLAY_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
