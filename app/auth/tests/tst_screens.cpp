// The sign-in screen in its three modes and the account screen with its dialogs, as the root draws them
// over the embedded backend. Saves each picture as a PNG in the working folder to be looked at.
#include "account_screen.h"
#include "app_assets.h"
#include "auth_screen.h"
#include "auth_test_support.h"
#include "language_provider.h"
#include "router.h"
#include "theme_provider.h"
#include "unit_provider.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

#include <QTest>
#include "display_test.h"

using cloud_test::await;

class TestAuthScreens : public QObject {
  Q_OBJECT

  static bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
  }

  // The colour just inside the left edge of the named item, half way down.
  static QColor leftEdge(const QImage& picture, QQuickItem* item) {
    const QPointF point = item->mapToScene(QPointF(3, item->height() / 2));
    return picture.pixelColor(point.toPoint());
  }

  QQuickItem* item(const QString& name) {
    auto* found = qobject_cast<QQuickItem*>(findNamed(view_->rootObject(), name));
    if (!found) qFatal("no item named %s", qPrintable(name));
    return found;
  }

  QImage shoot(const QString& file) {
    QTest::qWait(400);  // transitions and the theme's colour animation
    QImage picture = view_->grabWindow();
    picture.save(file);
    return picture;
  }

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("draws under X (xvfb-run) only");
    AppAssets::setRoot(QStringLiteral(VORBEL_ASSETS_DIR));
    fixture_ = std::make_unique<AuthFixture>();
    DialogService::instance().setAnswerer({});  // the root shows the dialogs
    AppRouter::init();

    view_ = std::make_unique<QQuickView>();
    view_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->resize(900, 900);
    view_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Vorbel/core/Main.qml")));
    QVERIFY2(view_->errors().isEmpty(), qPrintable(view_->errors().value(0).toString()));
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }
  void cleanupTestCase() {
    view_.reset();
    fixture_.reset();
  }

  void signInScreenInItsModes() {
    QTRY_VERIFY(findFirst<AuthScreenState>(view_->rootObject()));
    AuthScreenState* state = findFirst<AuthScreenState>(view_->rootObject());
    const AppTheme theme = fixture_->scope().lookup<ThemeProvider>()->themeData();

    // Sign-in, with the form open and a refused request in the error box.
    QTest::mouseClick(view_.get(), Qt::LeftButton, {},
                      item("otherLoginOptions")->mapToScene(QPointF(20, 20)).toPoint());
    state->setEmail("ana@example.com");
    state->setPassword("secret1");
    await(state->_handleFormSubmit());
    QCOMPARE(state->errorMessage(), QStringLiteral("No account found with this email address"));
    QImage signIn = shoot("auth_sign_in.png");
    QVERIFY(near(leftEdge(signIn, item("errorBox")), theme.errorContainer));
    QVERIFY(item("forgotPassword")->isVisible());

    // Sign-up, with the fields' messages after an empty submit.
    QTest::mouseClick(view_.get(), Qt::LeftButton, {},
                      item("modeSwitch")->mapToScene(QPointF(item("modeSwitch")->width() / 2, 10)).toPoint());
    QVERIFY(!state->isLogin());
    await(state->_handleFormSubmit());
    shoot("auth_sign_up.png");
    QVERIFY(!item("errorBox")->isVisible());
    QVERIFY(!item("forgotPassword")->isVisible());
    QCOMPARE(item("title")->property("text").toString(), QStringLiteral("Sign Up"));

    // Link mode after a Google sign-in met this address.
    state->switchMode();
    state->_enterLinkMode(googleCredential("google-1", "ana.maria@mail.example.com"),
                          QStringLiteral("ana.maria@mail.example.com"));
    shoot("auth_link.png");
    QCOMPARE(item("title")->property("text").toString(),
             QStringLiteral("An account already exists for ana.maria@mail.example.com"));
    QVERIFY(!item("subtitle")->isVisible());
    QVERIFY(!item("modeSwitch")->isVisible());
    QVERIFY(!item("forgotPassword")->isVisible());
    QVERIFY(item("passwordField")->isVisible());
  }

  void accountScreenAndItsDialogs() {
    fixture_->cloud.signUp("ana@example.com", "secret1");
    QTRY_VERIFY(AppRouter::router()->location() != QStringLiteral("/login"));
    AppRouter::router()->go("/account");
    QTRY_VERIFY(findFirst<AccountScreenState>(view_->rootObject()));
    QTRY_COMPARE(item("version")->property("text").toString(), QStringLiteral("Version: 1.0.7+19"));
    shoot("account.png");

    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, item("themeButton")->mapToScene(QPointF(20, 20)).toPoint());
    shoot("account_theme_dialog.png");
    QTest::keyClick(view_.get(), Qt::Key_Escape);
    QTRY_VERIFY(!findNamed(view_->rootObject(), "themeDialog")->property("visible").toBool());

    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, item("languageButton")->mapToScene(QPointF(20, 20)).toPoint());
    shoot("account_language_dialog.png");
    QTest::keyClick(view_.get(), Qt::Key_Escape);

    QTest::mouseClick(view_.get(), Qt::LeftButton, {},
                      item("deleteButton")->mapToScene(QPointF(item("deleteButton")->width() / 2, 10)).toPoint());
    shoot("account_delete_dialog.png");
    QTest::keyClick(view_.get(), Qt::Key_Escape);
    QTest::qWait(300);
    QVERIFY(fixture_->auth().currentUser());  // dismissing the question keeps the account
  }

  // A new user signs up, picks Spanish and pounds on the account screen, signs out and in again, and
  // finds both settings kept.
  void settingsOutlastSigningOut() {
    UnitProvider* unit = fixture_->scope().lookup<UnitProvider>();  // the application's, from the start
    await(fixture_->auth().signOut());
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/login"));
    QTRY_VERIFY(findFirst<AuthScreenState>(view_->rootObject()));
    click("otherLoginOptions");
    click("modeSwitch");
    signInThroughTheForm("new@example.com", "secret1");
    QCOMPARE(fixture_->auth().currentUser()->email, std::optional<QString>("new@example.com"));

    openAccountScreen();
    choose("languageButton", "language_es");
    choose("unitButton", "unit_lbs");
    shoot("account_spanish.png");
    click("signOutButton");
    QTRY_COMPARE(AppRouter::router()->location(), QStringLiteral("/login"));
    QTRY_VERIFY(findFirst<AuthScreenState>(view_->rootObject()));
    click("otherLoginOptions");
    signInThroughTheForm("new@example.com", "secret1");
    openAccountScreen();

    QCOMPARE(fixture_->scope().lookup<LanguageProvider>()->locale(), QStringLiteral("es"));
    QCOMPARE(item("accountTitle")->property("text").toString(), QStringLiteral("Cuenta"));
    QCOMPARE(unit->unit(), QStringLiteral("lbs"));
  }

 private:
  void openAccountScreen() {
    AppRouter::router()->go("/account");
    QTRY_VERIFY(findFirst<AccountScreenState>(view_->rootObject()));
    QTest::qWait(400);
  }
  // Opens a dialog with its app-bar button and taps one of its rows.
  void choose(const QString& button, const QString& row) {
    click(button);
    QTest::qWait(400);
    click(row);
    QTest::qWait(400);
  }
  void click(const QString& name) {
    QQuickItem* target = item(name);
    QTest::mouseClick(view_.get(), Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
  }
  void type(const QString& text) {
    for (const char key : text.toLatin1()) QTest::keyClick(view_.get(), key);
  }
  // Types into the open form and submits with the password field's done key.
  void signInThroughTheForm(const QString& email, const QString& password) {
    QTest::qWait(300);
    click("emailField");
    type(email);
    click("passwordField");
    type(password);
    QTest::keyClick(view_.get(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(AppRouter::router()->location() != QStringLiteral("/login"), 10000);
  }

  std::unique_ptr<AuthFixture> fixture_;
  std::unique_ptr<QQuickView> view_;
};

VORBEL_DISPLAY_TEST_MAIN(TestAuthScreens)
#include "tst_screens.moc"
