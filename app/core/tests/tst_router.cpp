// The router: the sign-in redirect, refreshes on sign-in events, the shell's stack and its observer,
// the workout screen's argument and the bar's index and destinations.
#include "fake_sign_in.h"
#include "main_scaffold.h"
#include "navigator.h"
#include "notify_recorder.h"
#include "path_router.h"
#include "router.h"
#include "test_routes.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

using corvane::User;

namespace {

// Same uid and default email as FakeSignIn::signIn, so a user stored from the fake stream compares
// equal to user().
std::optional<User> user(std::optional<QString> email = QStringLiteral("ana@example.com")) {
  return User{QStringLiteral("uid-1"), std::move(email), std::nullopt};
}

// Remembers what it heard, in order.
class Subscriber : public RouteAware {
 public:
  QStringList heard;
  void didPush() override { heard << "push"; }
  void didPop() override { heard << "pop"; }
  void didPushNext() override { heard << "pushNext"; }
  void didPopNext() override { heard << "popNext"; }
};

}  // namespace

// Most tests build their own router from AppRouter::config on the fake stream; only
// refreshFollowsSignInAndSignOut uses the application-wide one, and redirectsStopAfterFive builds
// a bare PathRouter.
class TestRouter : public QObject {
  Q_OBJECT

  FakeSignIn _signIn;
  // Reset in cleanup, so each test's router, and its subscription to the fake stream, ends with
  // the test.
  std::unique_ptr<PathRouter> _router;

  PathRouter& makeRouter() {
    _router = std::make_unique<PathRouter>(AppRouter::config(testRoutes(), _signIn.stream()));
    return *_router;
  }

 private slots:
  // The signed-in user is static on AppRouter and read by every router's redirect, so each test
  // starts signed out.
  void init() { AppRouter::setSignedInUser(std::nullopt); }
  void cleanup() { _router.reset(); }

  void startsOnLoginWhileSignedOut() {
    PathRouter& router = makeRouter();
    QCOMPARE(router.location(), "/login");
    QVERIFY(!router.inShell());
    // A top-level route: its page goes to topLevelPage, not into the shell.
    QCOMPARE(router.topLevelPage(), QUrl("qrc:/pages/TestPage.qml"));
  }

  void redirect_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("shown");
    QTest::newRow("signed out, stats") << false << "/stats"
                                       << "/login";
    // The redirect sees only "/stats", and its answer replaces the whole location, so the query is
    // lost.
    QTest::newRow("signed out, with a query") << false << "/stats?period=7"
                                              << "/login";
    QTest::newRow("signed out, login stays") << false << "/login"
                                             << "/login";
    // Redirecting comes before matching, so an unknown path reaches "/login" when signed out
    // instead of the error page.
    QTest::newRow("signed out, unknown place") << false << "/nowhere"
                                               << "/login";
    QTest::newRow("signed in, login") << true << "/login"
                                      << "/home";
    QTest::newRow("signed in, stats stays") << true << "/stats"
                                            << "/stats";
    // With no redirect, the full location, query included, is kept while "/stats" is matched.
    QTest::newRow("signed in, query kept") << true << "/stats?period=7"
                                           << "/stats?period=7";
  }
  void redirect() {
    QFETCH(bool, signedIn);
    QFETCH(QString, target);
    QFETCH(QString, shown);
    if (signedIn) AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go(target);
    QCOMPARE(router.location(), shown);
    QCOMPARE(router.errorText(), QString());
    // Push passes through the same redirect, so it lands on the same location whether it stacks or
    // replaces.
    router.push(target);
    QCOMPARE(router.location(), shown);
  }

  // The error page's way out leads where the redirect sends the user: home when signed in, the sign-in
  // screen when not.
  void unknownLocationShowsTheErrorPageWhichLeadsToTheStart_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("start");
    QTest::newRow("signed in") << true << "/home";
    QTest::newRow("signed out") << false << "/login";
  }
  void unknownLocationShowsTheErrorPageWhichLeadsToTheStart() {
    QFETCH(bool, signedIn);
    QFETCH(QString, start);
    // Signed in first, so "/nowhere" is not redirected to "/login" and reaches the match, which
    // fails.
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go("/nowhere");
    QCOMPARE(router.errorText(), "no routes for location: /nowhere");
    // The error text keeps the failing location, and showError empties the shell.
    QCOMPARE(router.shellNavigator()->depth(), 0);

    // The user can change while the error page shows; goToStart resolves "/login" with the user at
    // that moment.
    AppRouter::setSignedInUser(signedIn ? user() : std::nullopt);
    router.goToStart();
    QCOMPARE(router.location(), start);
    QCOMPARE(router.errorText(), QString());
  }

  // Each property signals alone, and only when a move changes it.
  void movesSignalOnlyWhatChanged_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("signalled");
    // Resolves to the screen already at the bottom with equal properties, so keepOnlyShown runs
    // and every property stays.
    QTest::newRow("the shown screen again") << "/home"
                                            << "/home" << QStringList();
    // Replaced inside the shell: topLevelPage stays empty and inShell stays true, so only the
    // location signals.
    QTest::newRow("another shell screen") << "/home"
                                          << "/stats" << QStringList{"location"};
    QTest::newRow("another query") << "/stats"
                                   << "/stats?period=7" << QStringList{"location"};
    // topLevelPage is empty both in the shell and on the error page, so it is not among the
    // signals.
    QTest::newRow("unknown place") << "/home"
                                   << "/nowhere" << QStringList{"location", "inShell", "errorText"};
    QTest::newRow("out of the error page") << "/nowhere"
                                           << "/home" << QStringList{"location", "inShell", "errorText"};
    // The redirect turns "/login" into "/home", which is already what shows.
    QTest::newRow("signed-in login leads home") << "/home"
                                                << "/login" << QStringList();
  }
  void movesSignalOnlyWhatChanged() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, signalled);
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go(from);
    // Made after the first move, so only the second move is heard.
    NotifyRecorder recorder(&router);
    router.go(to);
    QCOMPARE(recorder.heard(), signalled);
  }

  // Signing in leaves the top-level login page for the shell.
  void signingInSignalsTheTopLevelPage() {
    PathRouter& router = makeRouter();
    NotifyRecorder recorder(&router);
    AppRouter::setSignedInUser(user());
    // The user is set without an event, so the refresh is called by hand; it resolves "/login" to
    // "/home" and replaces the top-level page with the shell.
    router.refresh();
    QCOMPARE(router.location(), "/home");
    QCOMPARE(router.topLevelPage(), QUrl());
    // The order follows notifyChangesSince; errorText was empty before and after, so it does not
    // signal.
    QCOMPARE(recorder.heard(), QStringList({"location", "inShell", "topLevelPage"}));
  }

  void redirectsStopAfterFive_data() {
    QTest::addColumn<int>("redirects");
    QTest::newRow("five in a row") << 5;
    QTest::newRow("six in a row") << 6;
  }
  // "/r0" goes to "/r1", and so on up to "/r<redirects>".
  void redirectsStopAfterFive() {
    QFETCH(int, redirects);
    RouterConfig config;
    for (int i = 0; i <= redirects; ++i) {
      config.routes.push_back({QStringLiteral("/r%1").arg(i), QUrl("qrc:/pages/TestPage.qml"), false, {}});
    }
    // The initial location is the chain's end, which the redirect leaves alone, so building the
    // router never hits the limit.
    config.initialLocation = QStringLiteral("/r%1").arg(redirects);
    config.redirect = [redirects](const QString& path) -> std::optional<QString> {
      const int i = path.mid(2).toInt();
      if (i < redirects) return QStringLiteral("/r%1").arg(i + 1);
      return std::nullopt;
    };
    PathRouter router(std::move(config));
    router.go("/r0");
    // With 5, the chain ends at "/r5" within the default limit of 5; with 6, the redirect out of
    // "/r5" would be the sixth, so the error shows.
    if (redirects <= 5) {
      QCOMPARE(router.location(), QStringLiteral("/r%1").arg(redirects));
      QCOMPARE(router.errorText(), QString());
    } else {
      QCOMPARE(router.errorText(), "too many redirects: more than 5");
    }
  }

  // Every event refreshes the router: signing in on "/login" leads home, signing out anywhere leads to
  // "/login", and nobody navigates for it.
  void refreshFollowsSignInAndSignOut() {
    // Must come before AppRouter::router() first runs, because the application-wide router is
    // built once and keeps its routes.
    AppRouter::setRoutes(testRoutes());
    AppRouter::init(_signIn.stream());
    PathRouter* router = AppRouter::router();
    QCOMPARE(router->location(), "/login");

    // init's subscription stores the user and refreshes the router, which leaves "/login" for
    // "/home".
    _signIn.signIn("ana@example.com");
    QCOMPARE(AppRouter::signedInUser(), user());
    QCOMPARE(router->location(), "/home");
    QVERIFY(router->inShell());

    router->go("/edit-seance");
    router->push("/import_seance");
    // From "/import_seance", two pages deep, the refresh redirects to the top-level "/login",
    // which clears the shell.
    _signIn.signOut();
    QCOMPARE(AppRouter::signedInUser(), std::nullopt);
    QCOMPARE(router->location(), "/login");
    QVERIFY(!router->inShell());
    QCOMPARE(router->shellNavigator()->depth(), 0);

    // Any router built on the stream refreshes on its events too.
    PathRouter& other = makeRouter();
    QSignalSpy changed(&other, &PathRouter::locationChanged);
    _signIn.signIn("ana@example.com");
    QCOMPARE(other.location(), "/home");
    QCOMPARE(changed.count(), 1);
  }

  void pushedPagesStayInTheShell() {
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    // Shell to shell: go replaces the stack, and push then adds the routed page on top.
    router.go("/edit-seance");
    router.push("/import_seance");
    Navigator* shell = router.shellNavigator();
    QCOMPARE(shell->depth(), 2);
    QCOMPARE(router.location(), "/import_seance");

    shell->push(QUrl("workout/TonnagePage.qml"));  // a screen's own page: the location stays
    QCOMPARE(shell->depth(), 3);
    QCOMPARE(shell->top()->page(), QUrl("qrc:/qt/qml/Vorbel/workout/TonnagePage.qml"));
    QCOMPARE(router.location(), "/import_seance");

    // The first pop removes the unrouted page and the location stays; the second removes the
    // routed one, and followShell goes back to "/edit-seance".
    QVERIFY(router.pop());
    QVERIFY(router.pop());
    QCOMPARE(router.location(), "/edit-seance");
    QVERIFY(!router.pop());  // the routed screen itself stays
    QCOMPARE(shell->depth(), 1);

    router.go("/stats");
    QCOMPARE(shell->depth(), 1);
    QCOMPARE(shell->top()->location(), "/stats");
  }

  // Going to the screen on show keeps it (and what it pushed itself); routed pages above it go.
  void goingToTheShownScreenKeepsIt() {
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go("/seance");
    Navigator* shell = router.shellNavigator();
    PageRoute* seance = shell->top();
    // An unrouted page that the screen pushes itself, then a routed page above it.
    shell->push(QUrl("workout/AddExercisePage.qml"));
    router.push("/import_seance");

    // The bottom's location "/seance" and properties {isEditing: false} match the new move. So the
    // unrouted page stays, "/import_seance" is popped, and the depth is 2.
    router.go("/seance");
    QCOMPARE(shell->depth(), 2);
    QCOMPARE(shell->routes().first(), seance);
    QCOMPARE(router.location(), "/seance");

    router.go("/seance", QVariantMap{{"isEditing", true}});  // other properties: a new screen
    QCOMPARE(shell->depth(), 1);
    QVERIFY(shell->top() != seance);
  }

  void observerTellsOfThePageDirectlyAbove() {
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go("/seance");
    Navigator* shell = router.shellNavigator();
    Subscriber seance;
    // Subscribing alone already gives "push".
    routeObserver().subscribe(&seance, shell->top());
    QCOMPARE(seance.heard, QStringList{"push"});

    shell->push(QUrl("qrc:/pages/TestPage.qml"));
    shell->push(QUrl("qrc:/pages/TestPage.qml"));
    QVERIFY(shell->pop());  // not directly above the workout page
    // Two pushes gave one pushNext: only the first page sat directly above the workout page.
    QCOMPARE(seance.heard, (QStringList{"push", "pushNext"}));
    QVERIFY(shell->pop());
    QCOMPARE(seance.heard, (QStringList{"push", "pushNext", "popNext"}));

    routeObserver().unsubscribe(&seance);
    shell->push(QUrl("qrc:/pages/TestPage.qml"));
    QVERIFY(shell->pop());
    QCOMPARE(seance.heard.size(), 3);
  }

  void observerForgetsReplacedPages() {
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go("/seance");
    Subscriber seance;
    routeObserver().subscribe(&seance, router.shellNavigator()->top());
    // go replaces the stack. The replaced page's subscriber hears nothing of it, nor of the pushes
    // and pops on the new stack.
    router.go("/home");
    router.push("/import_seance");
    QVERIFY(router.pop());
    QCOMPARE(seance.heard, QStringList{"push"});
    routeObserver().unsubscribe(&seance);
  }

  void seanceArgument_data() {
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<bool>("isEditing");
    QTest::newRow("none") << QVariant() << false;
    QTest::newRow("no entry") << QVariant(QVariantMap{{"other", true}}) << false;
    // A null value has its own type, not bool, so it gives false.
    QTest::newRow("null entry") << QVariant(QVariantMap{{"isEditing", QVariant::fromValue(nullptr)}}) << false;
    QTest::newRow("true") << QVariant(QVariantMap{{"isEditing", true}}) << true;
    QTest::newRow("false") << QVariant(QVariantMap{{"isEditing", false}}) << false;
    QTest::newRow("not a boolean") << QVariant(QVariantMap{{"isEditing", "yes"}}) << false;
  }
  void seanceArgument() {
    QFETCH(QVariant, extra);
    QFETCH(bool, isEditing);
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go("/seance", extra);
    // The property reaches the page on the shell's top; the go from "/home" replaced the stack
    // with it.
    QCOMPARE(router.shellNavigator()->top()->properties().value("isEditing"), QVariant(isEditing));
  }

  void seanceArgumentFromQml() {
    QJSEngine engine;
    // QML passes a script object: a QJSValue inside the QVariant, not a QVariantMap.
    const QJSValue editing = engine.evaluate("({isEditing: true})");
    QCOMPARE(AppRouter::seanceArguments(QVariant::fromValue(editing)).value("isEditing"), QVariant(true));
  }

  void selectedIndex_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("index");
    QTest::newRow("home") << "/home" << 0;
    QTest::newRow("seance") << "/seance" << 1;
    QTest::newRow("editor") << "/edit-seance" << 1;
    QTest::newRow("tools") << "/outils" << 2;
    QTest::newRow("stats") << "/stats" << 3;
    QTest::newRow("account") << "/account" << 4;
    // The import and calendar pages keep the editor's item, 1.
    QTest::newRow("import, from the editor") << "/import_seance" << 1;
    QTest::newRow("calendar export, from the editor") << "/export_calendar" << 1;
    // A query after "/stats" keeps item 3.
    QTest::newRow("by its beginning") << "/stats?period=30" << 3;
    QTest::newRow("other") << "/" << 0;
  }
  void selectedIndex() {
    QFETCH(QString, location);
    QFETCH(int, index);
    QCOMPARE(MainScaffoldState::_calculateSelectedIndex(location), index);
  }

  void barFollowsTheLocation() {
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go("/home");
    MainScaffoldState scaffold;
    scaffold.setRouter(&router);
    QSignalSpy changed(&scaffold, &MainScaffoldState::selectedIndexChanged);
    router.go("/edit-seance");  // a screen navigating, not the bar
    QCOMPARE(scaffold.selectedIndex(), 1);
    router.push("/import_seance");  // the editor's item stays
    QCOMPARE(scaffold.selectedIndex(), 1);
    router.go("/stats");
    QCOMPARE(scaffold.selectedIndex(), 3);
    // Home to editor and editor to stats changed the index; the push to the import page kept it at
    // 1.
    QCOMPARE(changed.count(), 2);
  }

  void itemTapped_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("location");
    QTest::newRow("0") << 0 << "/home";
    QTest::newRow("1") << 1 << "/seance";
    QTest::newRow("2") << 2 << "/outils";
    QTest::newRow("3") << 3 << "/stats";
    QTest::newRow("4") << 4 << "/account";
    // Indices outside 0 to 4 leave the router where it was.
    QTest::newRow("5: nothing") << 5 << "/edit-seance";
    QTest::newRow("-1: nothing") << -1 << "/edit-seance";
  }
  void itemTapped() {
    QFETCH(int, index);
    QFETCH(QString, location);
    AppRouter::setSignedInUser(user());
    PathRouter& router = makeRouter();
    router.go("/edit-seance");
    router.push("/import_seance");
    // Leaves "/edit-seance" alone in the shell, reached back through a pop.
    router.pop();
    MainScaffoldState scaffold;
    scaffold.setRouter(&router);
    scaffold._onItemTapped(index);
    QCOMPARE(router.location(), location);
    if (location == "/seance") {
      // Depth 1: the workout screen replaces the editor instead of stacking on it, and it starts
      // without editing.
      QCOMPARE(router.shellNavigator()->depth(), 1);
      QCOMPARE(router.shellNavigator()->top()->properties().value("isEditing"), QVariant(false));
    }
  }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
