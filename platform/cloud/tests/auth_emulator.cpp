/*
 * Runs the Firebase Authentication emulator from firebase-tools as a child process and administers
 * it over its HTTP endpoints on loopback. The constructor writes firebase.json with three free
 * ports, starts the emulator in a temporary home, polls until it answers, then resets it. Every
 * later administrative method goes through call, which sends as the owner and stops the program
 * with qFatal on any refusal. deploymentSettings passes the port and project id to the cloud
 * backend so that the clients under test talk to this emulator. The destructor stops the
 * emulator's whole process group.
 */
#include "auth_emulator.h"

#include "build_tree.h"
#include "rest/json_call.h"

#include <corvane/random_id.h>
#include <corvane/wait_for.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace cloud_test {

namespace {

// Free loopback ports for the emulator, its hub and its log server.
std::vector<int> freePorts(int count) {
  // Each server keeps its port until the function returns, so the system hands out distinct ports.
  // All of them are released on return, just before the emulator binds them.
  std::vector<std::unique_ptr<QTcpServer>> held;
  std::vector<int> ports;
  for (int i = 0; i < count; ++i) {
    held.push_back(std::make_unique<QTcpServer>());
    if (!held.back()->listen(QHostAddress::LocalHost)) qFatal("no free loopback port");
    ports.push_back(held.back()->serverPort());
  }
  return ports;
}

}  // namespace

// The random suffix gives each emulator run its own project id, which every administrative path
// below includes.
AuthEmulator::AuthEmulator() : _projectId("demo-vorbel-" + corvane::randomAlphanumeric(8).toLower()) {
  const QString firebase = corvane::testing::inBuildFolder(FIREBASE_TOOLS);
  if (!QFile::exists(firebase)) qFatal("%s is missing: run scripts/test, which installs it", qPrintable(firebase));
  const std::vector<int> ports = freePorts(3);
  _port = ports[0];
  const QJsonObject loopback{{"host", "127.0.0.1"}};
  auto at = [&](int port) {
    QJsonObject o = loopback;
    o.insert("port", port);
    return o;
  };
  // The auth emulator gets ports[0], which _port records and every request uses. The hub and
  // logging servers take the other two ports, and the UI is switched off.
  const QJsonObject config{{"emulators", QJsonObject{{"auth", at(ports[0])},
                                                     {"hub", at(ports[1])},
                                                     {"logging", at(ports[2])},
                                                     {"ui", QJsonObject{{"enabled", false}}}}}};
  QFile file(QDir(_home.path()).filePath("firebase.json"));
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0)
    qFatal("cannot write firebase.json");
  file.close();

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Its configuration and temporary files stay in this folder; CI keeps it from fetching its news.
  for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "TMPDIR"}) environment.insert(folder, _home.path());
  environment.insert("CI", "true");
  environment.insert("NO_UPDATE_NOTIFIER", "1");
  _process.setProcessEnvironment(environment);
  _process.setWorkingDirectory(_home.path());
  _process.setProcessChannelMode(QProcess::MergedChannels);
  // A process group of its own, so that stopping it reaches whatever it starts; and it ends with this
  // program, even one that crashed.
  _process.setChildProcessModifier([] {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  });
  _process.start(firebase, {"emulators:start", "--only", "auth", "--project", _projectId});
  // This only confirms that the process launched. Readiness is checked by the polling loop below.
  if (!_process.waitForStarted(10'000)) qFatal("firebase-tools does not start: %s", qPrintable(_process.errorString()));

  // The root is polled every 200 ms as a client, so that a failed connection leaves status at 0
  // instead of stopping the program. Any HTTP status means the emulator is up. Polling gives up
  // when the process exits or after two minutes, printing its merged output.
  const QDeadlineTimer deadline(std::chrono::minutes(2));
  int status = 0;
  while (status == 0) {
    call("GET", "/", {}, &status);
    if (status != 0) break;
    if (_process.state() != QProcess::Running || deadline.hasExpired())
      qFatal("the authentication emulator is not ready:\n%s", _process.readAll().constData());
    QThread::msleep(200);
  }
  // The first test starts with no accounts and with e-mail enumeration protection off.
  reset();
}

// The negative pid signals the whole group that setpgid created in the child. SIGTERM comes first;
// after ten seconds SIGKILL follows, with up to five more seconds of waiting.
AuthEmulator::~AuthEmulator() {
  if (_process.state() == QProcess::NotRunning) return;
  const pid_t group = static_cast<pid_t>(_process.processId());
  ::kill(-group, SIGTERM);
  if (!_process.waitForFinished(10'000)) {
    ::kill(-group, SIGKILL);
    _process.waitForFinished(5'000);
  }
}

// Both roots use the emulator's port with the service's host name as the first path segment. The
// API key is the same one that uidOf sends as key=.
QByteArray AuthEmulator::deploymentSettings() const {
  const QString root = QStringLiteral("http://127.0.0.1:%1/").arg(_port);
  return QJsonDocument(QJsonObject{{"projectId", _projectId},
                                   {"apiKey", "test-api-key"},
                                   {"identityToolkitRoot", root + "identitytoolkit.googleapis.com"},
                                   {"secureTokenRoot", root + "securetoken.googleapis.com"}})
      .toJson();
}

// Without a status pointer, the request is sent with "Bearer owner" as the project owner, and any
// non-ok reply is fatal. With a pointer, no Authorization header is sent and the status is handed
// back for the caller to judge. An empty body sends no payload.
QJsonObject AuthEmulator::call(const QByteArray& verb, const QString& path, const QJsonObject& body, int* status) {
  QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port) + path));
  if (!status) request.setRawHeader("Authorization", "Bearer owner");
  const auto reply = corvane::await(corvane::cloud::rest::sendJson(
      _network, request, verb, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson()));
  if (status)
    *status = reply.status;
  else if (!reply.ok())
    qFatal("the emulator refused %s %s: %s", verb.constData(), qPrintable(path), reply.raw.constData());
  return reply.body.object();
}

void AuthEmulator::reset() {
  // All accounts of this project are deleted. Protection is then turned off again, since a test
  // may have switched it on.
  call("DELETE", "/emulator/v1/projects/" + _projectId + "/accounts");
  setEmailEnumerationProtection(false);
}

void AuthEmulator::setEmailEnumerationProtection(bool on) {
  call("PATCH", "/emulator/v1/projects/" + _projectId + "/config",
       {{"emailPrivacyConfig", QJsonObject{{"enableImprovedEmailPrivacy", on}}}});
}

void AuthEmulator::disable(const QString& uid) {
  call("POST", "/identitytoolkit.googleapis.com/v1/projects/" + _projectId + "/accounts:update",
       {{"localId", uid}, {"disableUser", true}});
}

void AuthEmulator::remove(const QString& uid) {
  call("POST", "/identitytoolkit.googleapis.com/v1/projects/" + _projectId + "/accounts:delete", {{"localId", uid}});
}

void AuthEmulator::revokeIdTokens(const QString& uid) {
  // The current second, sent as text, becomes the account's validSince. Tokens issued earlier than
  // that are then refused.
  call("POST", "/identitytoolkit.googleapis.com/v1/projects/" + _projectId + "/accounts:update",
       {{"localId", uid}, {"validSince", QString::number(QDateTime::currentSecsSinceEpoch())}});
}

QString AuthEmulator::uidOf(const QString& idToken) {
  int status = 0;
  // The lookup is done as a client with the API key. On 200 the localId of the first listed user
  // is returned; any other status gives an empty QString.
  const QJsonObject answer = call("POST", "/identitytoolkit.googleapis.com/v1/accounts:lookup?key=test-api-key",
                                  {{"idToken", idToken}}, &status);
  return status == 200 ? answer.value("users").toArray().first().toObject().value("localId").toString() : QString();
}

QStringList AuthEmulator::resetMailAddresses() {
  QStringList addresses;
  // Only PASSWORD_RESET codes count, in the order the emulator lists them. Repeated mails to one
  // address appear once per mail.
  for (const QJsonValue& code :
       call("GET", "/emulator/v1/projects/" + _projectId + "/oobCodes").value("oobCodes").toArray())
    if (code.toObject().value("requestType").toString() == "PASSWORD_RESET")
      addresses << code.toObject().value("email").toString();
  return addresses;
}

}  // namespace cloud_test
