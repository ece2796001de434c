// The Google sign-in through the browser, end to end on this machine: the sign-in screen's state, the URL
// launcher and secure-storage plug-ins, the embedded store with the configured client, and a loopback
// server playing Google's consent page and token endpoint. The browser stand-in follows the consent
// page's redirect to the application's server on port 8080. Runs with a keyring of its own.
#include "auth_screen.h"
#include "auth_test_support.h"
#include "google_sign_in.h"
#include "google_test_support.h"

#include <corvane/secure_storage.h>

#include <QTcpSocket>
#include <QTest>

// Registration entry points of the two plug-ins, declared with C linkage so that init can hand
// them by name to the embedded store's start.
extern "C" void SecureStoragePluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
extern "C" void UrlLauncherPluginRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);

using cloud_test::await;
using google_test::FakeGoogle;
using Consent = google_test::FakeGoogle::Consent;

namespace {

// The secure-storage key under which the sign-in keeps Google's access token; each test clears it
// in init and reads it back through storedToken.
constexpr const char* kTokenKey = "google_access_token";
// Every failure message on the screen starts with this prefix, followed by the exception's type
// and its text.
const QString kErrorPrefix = QStringLiteral("Error during Google Sign-In: ");

// Blocks on the secure-storage read through await; an empty optional means nothing is stored under
// the key.
std::optional<QString> storedToken() { return await(corvane::SecureStorage().read(kTokenKey)); }

// Returns true when something on localhost accepts a connection on the redirect port within one
// second; cleanup relies on it to check that every attempt closed its server.
bool port8080Listens() {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, google_sign_in::kRedirectPort);
  return socket.waitForConnected(1000);
}

}  // namespace

// Each test gets fresh fixtures from init and loses them in cleanup, so no two tests share the
// Google server, the browser, the log capture or the keyring.
class TestGoogleSignIn : public QObject {
  Q_OBJECT

 private slots:
  // The configuration naming the Google server's client is written before the store starts with
  // both plug-ins. The stored token is cleared only after that, so each test begins with none. The
  // 20-second redirect timeout keeps a normal attempt from timing out; the failure test shortens
  // it.
  void init() {
    _fixture = std::make_unique<AuthFixture>();
    _google = std::make_unique<FakeGoogle>();
    _fixture->cloud.writeConfig(_google->config());
    _fixture->cloud.start({{"SecureStoragePlugin", SecureStoragePluginRegisterWithRegistrar},
                           {"UrlLauncherPlugin", UrlLauncherPluginRegisterWithRegistrar}});
    await(corvane::SecureStorage().remove(kTokenKey));
    _browser = std::make_unique<google_test::FakeBrowser>();
    google_sign_in::setRedirectTimeout(std::chrono::seconds(20));
    _log = std::make_unique<google_test::LogCapture>();
  }
  void cleanup() {
    // Whatever happened, the attempt has closed its server.
    QVERIFY(!port8080Listens());
    // Nothing secret ever reaches the log.
    const QString log = _log->all();
    // The log is copied and the capture released before any check. A failing check returns from
    // cleanup early, and the members it would have reset are replaced by the next init.
    _log.reset();
    // The authorization code is checked both raw and percent-encoded, since a logged URL could
    // carry it in either form.
    for (const QString& secret :
         {_google->code, QString(QUrl::toPercentEncoding(_google->code)), _google->accessToken, _google->idTokenText()})
      QVERIFY2(!log.contains(secret), qPrintable(log));
    // The state and PKCE challenge sent to the consent page count as secrets too; each opened URL
    // supplies its own values.
    for (const QUrl& url : _browser->opened)
      for (const char* key : {"state", "code_challenge"})
        QVERIFY2(!log.contains(QUrlQuery(url).queryItemValue(key)), qPrintable(log));
    _browser.reset();
    _google.reset();
    _fixture.reset();
  }

  void signsInThroughTheBrowserAndKeepsTheAccessToken() {
    AuthScreenState state;
    // The await covers the whole attempt. The consent page opens through the URL launcher, the
    // browser follows the redirect to port 8080, and the code is exchanged at the token endpoint,
    // all before the task ends.
    await(state._signInWithGoogle());
    QCOMPARE(state.errorMessage(), QString());
    QVERIFY(!state.isLoading());
    QVERIFY(!state.isLinkMode());
    QCOMPARE(_fixture->auth().currentUser()->email, std::optional<QString>(_google->email));
    QCOMPARE(storedToken(), std::optional<QString>(_google->accessToken));

    // The consent page, opened through the launcher.
    QCOMPARE(_browser->opened.size(), size_t(1));
    const QUrl consent = _browser->opened[0];
    QCOMPARE(consent.scheme(), QStringLiteral("http"));  // the loopback stand-in; Google's own host is https
    QCOMPARE(consent.path(), QStringLiteral("/o/oauth2/v2/auth"));
    const QUrlQuery asked(consent);
    QCOMPARE(asked.queryItemValue("client_id"), QString(cloud_test::kClientId));
    // Compared fully decoded, because the redirect URI travels percent-encoded inside the query.
    QCOMPARE(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("http://localhost:8080"));
    QCOMPARE(asked.queryItemValue("response_type"), QStringLiteral("code"));
    QCOMPARE(asked.queryItemValue("scope", QUrl::FullyDecoded),
             QStringLiteral("openid email profile https://www.googleapis.com/auth/calendar.events"));
    QCOMPARE(asked.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
    const QString attemptState = asked.queryItemValue("state");
    // The state must decode from base64url to at least 16 bytes. For example, 16 random bytes
    // encode to 22 characters without padding.
    QVERIFY(QByteArray::fromBase64(attemptState.toLatin1(), QByteArray::Base64UrlEncoding).size() >= 16);

    // The browser's page after the redirect.
    QTRY_VERIFY(_browser->finished);
    QCOMPARE(_browser->shownUrl.host(), QStringLiteral("localhost"));
    QCOMPARE(_browser->status, 200);
    QCOMPARE(_browser->contentType, QByteArray("text/html; charset=utf-8"));
    QCOMPARE(_browser->shownBody,
             QByteArray("<html><body>Authentication successful! You can close this window.</body></html>"));

    // The token request: form-encoded, with the code as Google sent it and the PKCE verifier.
    QCOMPARE(_google->tokenRequests.size(), size_t(1));
    const google_test::RecordedRequest& token = _google->tokenRequests[0];
    QCOMPARE(token.method, QStringLiteral("Post"));
    QCOMPARE(token.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    const QUrlQuery form = token.form();
    QCOMPARE(form.queryItemValue("client_id", QUrl::FullyDecoded), QString(cloud_test::kClientId));
    QCOMPARE(form.queryItemValue("client_secret", QUrl::FullyDecoded), QString(FakeGoogle::kClientSecret));
    QCOMPARE(form.queryItemValue("code", QUrl::FullyDecoded), _google->code);
    QCOMPARE(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("http://localhost:8080"));
    QCOMPARE(form.queryItemValue("grant_type", QUrl::FullyDecoded), QStringLiteral("authorization_code"));
    const QString verifier = form.queryItemValue("code_verifier", QUrl::FullyDecoded);
    // 43 characters is the shortest verifier PKCE permits.
    QVERIFY(verifier.size() >= 43);
    // The verifier sent at the token step must hash to the challenge the consent page received,
    // which ties both requests to one attempt.
    QCOMPARE(google_sign_in::codeChallenge(verifier), _google->challenge);
  }

  void eachAttemptHasAFreshState() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      AuthScreenState state;
      await(state._signInWithGoogle());
      QCOMPARE(state.errorMessage(), QString());
      // Signing out between attempts lets the second one start with nobody signed in.
      await(_fixture->auth().signOut());
    }
    QCOMPARE(_browser->opened.size(), size_t(2));
    QVERIFY(QUrlQuery(_browser->opened[0]).queryItemValue("state") !=
            QUrlQuery(_browser->opened[1]).queryItemValue("state"));
    QVERIFY(QUrlQuery(_browser->opened[0]).queryItemValue("code_challenge") !=
            QUrlQuery(_browser->opened[1]).queryItemValue("code_challenge"));
  }

  // The consent column is an int rather than the Consent enum, so QFETCH needs no registered
  // metatype; the test casts it back.
  void failedAttemptsSayWhyAndSignNobodyIn_data() {
    QTest::addColumn<int>("consent");
    QTest::addColumn<int>("tokenStatus");  // 0: the endpoint's normal answer
    QTest::addColumn<QByteArray>("tokenBody");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("browserStatus");  // the page the browser ends on; 0: none

    QTest::newRow("consent refused") << int(Consent::Deny) << 0 << QByteArray()
                                     << kErrorPrefix + "Exception: Authentication code missing in redirect." << 200;
    // The consent page never redirects here, so only the short timeout set by the test ends the
    // attempt.
    QTest::newRow("no redirect in time") << int(Consent::Ignore) << 0 << QByteArray()
                                         << kErrorPrefix +
                                                "TimeoutException: Authentication timed out. Please try again."
                                         << 200;
    // Refused, and the wait goes on: a forged redirect cannot end the attempt either.
    QTest::newRow("another state") << int(Consent::WrongState) << 0 << QByteArray()
                                   << kErrorPrefix + "TimeoutException: Authentication timed out. Please try again."
                                   << 400;
    // The token endpoint's body is quoted verbatim at the end of the message.
    QTest::newRow("token endpoint refuses")
        << int(Consent::Grant) << 400 << QByteArray(R"({"error": "invalid_grant"})")
        << kErrorPrefix + R"(Exception: Failed to exchange authorization code for tokens: {"error": "invalid_grant"})"
        << 200;
    // Both rows answer 200, each with one of the two tokens left out.
    QTest::newRow("no identity token") << int(Consent::Grant) << 200
                                       << QByteArray(R"({"access_token": "ya29.access-token-value"})")
                                       << kErrorPrefix + "Exception: ID token missing in Google response." << 200;
    QTest::newRow("no access token") << int(Consent::Grant) << 200 << QByteArray(R"({"id_token": "x.y.z"})")
                                     << kErrorPrefix + "Exception: Access Token manquant dans la réponse Google."
                                     << 200;
  }
  void failedAttemptsSayWhyAndSignNobodyIn() {
    QFETCH(int, consent);
    QFETCH(int, tokenStatus);
    QFETCH(QByteArray, tokenBody);
    QFETCH(QString, message);
    QFETCH(int, browserStatus);
    _google->consent = Consent(consent);
    // A status of 0 leaves the server's default token answer untouched.
    if (tokenStatus) _google->tokenAnswer = {tokenStatus, tokenBody};
    // 1.5 seconds instead of 20, so the rows that wait for a redirect end quickly.
    google_sign_in::setRedirectTimeout(std::chrono::milliseconds(1500));

    AuthScreenState state;
    await(state._signInWithGoogle());
    QCOMPARE(state.errorMessage(), message);
    QVERIFY(!state.isLoading());
    QVERIFY(!_fixture->auth().currentUser());
    QCOMPARE(storedToken(), std::nullopt);
    QTRY_VERIFY(_browser->finished);
    QCOMPARE(_browser->status, browserStatus);
    if (browserStatus == 400) QVERIFY(!_browser->shownBody.contains("successful"));
    // Only granted consent reaches the token endpoint; a refusal, no redirect or a wrong state
    // makes no token request.
    QCOMPARE(_google->tokenRequests.size(), size_t(Consent(consent) == Consent::Grant ? 1 : 0));
  }

  void strayRequestsLeaveTheAttemptRunning() {
    // Before the real redirect, the browser asks for a favicon and something forges a redirect.
    _browser->onOpen = [this](const QUrl& consent) {
      const QString state = QUrlQuery(consent).queryItemValue("state");
      // Parented to the test object, so it is freed with it rather than leaked by the lambda.
      auto* stray = new QNetworkAccessManager(this);
      // Returns the HTTP status, or -1 when no reply finishes within 5 seconds. qWaitFor keeps the
      // event loop turning so the application's server can answer.
      auto ask = [stray](const QString& url) {
        QNetworkReply* reply = stray->get(QNetworkRequest(QUrl(url)));
        return QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000)
                   ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()
                   : -1;
      };
      QCOMPARE(ask("http://localhost:8080/favicon.ico"), 404);
      QCOMPARE(ask("http://localhost:8080/?code=forged&state=guess"), 400);
      QCOMPARE(ask("http://localhost:8080/?code=forged"), 400);
      // Appending a character to the real state checks that the match is exact, not by prefix.
      QCOMPARE(ask("http://localhost:8080/?code=forged&state=" + state + "x"), 400);
      _browser->load(consent);
    };
    AuthScreenState state;
    await(state._signInWithGoogle());
    QCOMPARE(state.errorMessage(), QString());
    QCOMPARE(_fixture->auth().currentUser()->email, std::optional<QString>(_google->email));
    // The code exchanged is the one from the real redirect, not any forged one.
    QCOMPARE(_google->tokenRequests[0].form().queryItemValue("code", QUrl::FullyDecoded), _google->code);
  }

  void aBusyPortEndsTheAttemptBeforeTheBrowser() {
    QTcpServer squatter;
    // Occupying the redirect port on the loopback address before the attempt makes the attempt
    // fail while it opens its server.
    QVERIFY(squatter.listen(QHostAddress::LocalHost, google_sign_in::kRedirectPort));
    AuthScreenState state;
    await(state._signInWithGoogle());
    QCOMPARE(state.errorMessage(), kErrorPrefix +
                                       "Exception: Port 8080 of 127.0.0.1 is already in use by another "
                                       "program; close it and try again.");
    QVERIFY(!state.isLoading());
    // The port failure ends the attempt before the launcher is ever called.
    QVERIFY(_browser->opened.empty());
    // Closed here, or cleanup's port check would find this listener still open.
    squatter.close();
  }

  void withoutAClientTheLogNamesTheMissingSettings() {
    // The configuration now holds only the client id. The message below names the three missing
    // settings in this order, followed by the settings file's path.
    _fixture->cloud.writeConfig(QByteArray("{\"oauthClientId\": \"") + cloud_test::kClientId + "\"}");
    AuthScreenState state;
    await(state._signInWithGoogle());
    const QString expected =
        "Exception: The Google sign-in is not configured: oauthClientSecret, "
        "oauthAuthorizationHost, oauthTokenHost missing from " +
        corvane::DeploymentSettings::filePath() + ".";
    QCOMPARE(state.errorMessage(), kErrorPrefix + expected);
    // The log carries the same text under a different prefix.
    QVERIFY(_log->lines.contains("Google Sign-In Windows Generic Error: " + expected));
    QVERIFY(_browser->opened.empty());
  }

  void anExistingPasswordAccountIsLinkedAfterItsPasswordSignIn() {
    const corvane::User account = _fixture->cloud.signUp(_google->email, "secret1");
    // Signing out leaves nobody signed in before the Google attempt meets the existing account.
    await(_fixture->auth().signOut());

    AuthScreenState state;
    // Link mode clears this typed password, as checked below.
    state.setPassword("typed before");
    await(state._signInWithGoogle());
    QVERIFY(state.isLinkMode());
    QVERIFY(!state.isLoading());
    QVERIFY(state.isLogin());
    QCOMPARE(state.email(), _google->email);
    QCOMPARE(state.password(), QString());
    QCOMPARE(state.errorMessage(), AppLocalizations::link_account_instruction(_google->email));
    // The Google credential stays on the screen until the password sign-in can link it.
    QCOMPARE(state.pendingGoogleCredential()->idToken, _google->idTokenText());
    QVERIFY(!_fixture->auth().currentUser());
    // The access token is already stored even though nobody is signed in yet.
    QCOMPARE(storedToken(), std::optional<QString>(_google->accessToken));

    // The password sign-in of link mode links the Google account to it.
    state.setPassword("secret1");
    await(state._handleFormSubmit());
    QCOMPARE(_fixture->messages, QStringList{"Google account linked successfully!"});
    QVERIFY(!state.isLinkMode());
    await(_fixture->auth().signOut());

    // From now on the Google sign-in reaches the same account.
    AuthScreenState again;
    // After the link, the Google sign-in resolves to the password account's uid.
    await(again._signInWithGoogle());
    QCOMPARE(again.errorMessage(), QString());
    QCOMPARE(_fixture->auth().currentUser()->uid, account.uid);
  }

  void theScreenMayCloseDuringTheAttempt() {
    // A raw pointer, because the onOpen callback deletes the screen in the middle of the attempt.
    auto* state = new AuthScreenState;
    _browser->onOpen = [this, state](const QUrl& url) {
      delete state;
      _browser->load(url);
    };
    // The task is taken before the screen goes away. Awaiting it afterwards checks that the
    // attempt still completes and signs the user in.
    QCoro::Task<> attempt = state->_signInWithGoogle();
    await(std::move(attempt));  // runs to its end without the screen
    QCOMPARE(_fixture->auth().currentUser()->email, std::optional<QString>(_google->email));
  }

 private:
  std::unique_ptr<AuthFixture> _fixture;
  std::unique_ptr<FakeGoogle> _google;
  std::unique_ptr<google_test::FakeBrowser> _browser;
  std::unique_ptr<google_test::LogCapture> _log;
};

// QTEST_MAIN creates the application object that the event loop, sockets and network replies need.
QTEST_MAIN(TestGoogleSignIn)
#include "tst_google_sign_in.moc"
