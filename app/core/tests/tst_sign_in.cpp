// Start-up's two sign-in subscriptions over the real authentication client and the embedded backend:
// every sign-in state is logged and moves the router.
#include "cloud_fixture.h"
#include "main.h"
#include "router.h"
#include "test_routes.h"

#include <QTest>

class TestSignIn : public QObject {
  Q_OBJECT

  cloud_test::CloudFixture _cloud;

 private slots:
  void signingInAndOutIsLoggedAndRouted() {
    _cloud.start();
    AppRouter::setRoutes(testRoutes());
    // QTest::ignoreMessage has to be registered before the message is printed, so each expectation
    // here comes just before the step that makes the log write it.
    QTest::ignoreMessage(QtDebugMsg, "Utilisateur déconnecté");
    vorbel::logSignInStates(authStateStream());
    AppRouter::init();
    PathRouter* router = AppRouter::router();
    QCOMPARE(router->location(), "/login");

    QTest::ignoreMessage(QtDebugMsg, "Utilisateur connecté: ana@example.com");
    _cloud.signUp(QStringLiteral("ana@example.com"));
    // Routing follows the sign-in asynchronously, so the location is polled rather than compared
    // at once.
    QTRY_COMPARE(router->location(), "/home");
    QVERIFY(router->inShell());
    QCOMPARE(AppRouter::signedInUser()->email, "ana@example.com");

    // Leaving /home first shows that signing out returns to /login from any shell page.
    router->go("/account");
    QTest::ignoreMessage(QtDebugMsg, "Utilisateur déconnecté");
    // Blocks until the client's sign-out task finishes.
    cloud_test::await(corvane::AuthClient::instance().signOut());
    QTRY_COMPARE(router->location(), "/login");
    QCOMPARE(AppRouter::signedInUser(), std::nullopt);
  }
};

// No window is drawn, so a GUI-less application suffices.
QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_sign_in.moc"
