// Every request of the cloud project's clients ends within its deadline with "unavailable" when the peer
// does not give a whole answer: one that trickles its body a byte at a time (which a transfer timeout,
// re-armed by each byte, never ends) and one that closes the connection in the middle of its body.
#include "rest/firestore_client.h"
#include "rest/identity_client.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

using corvane::Value;
using corvane::ValueMap;
using corvane::cloud::CallError;
using corvane::cloud::CallFailure;
using corvane::cloud::CallOutcome;
using corvane::cloud::rest::FirestoreClient;
using corvane::cloud::rest::IdentityClient;

namespace {

constexpr std::chrono::milliseconds kShortDeadline{1'000};

// A peer on 127.0.0.1 that answers every request with a status line and headers at once, promising a
// body of 100,000 bytes, and then either sends one byte every 20 ms (for more than half an hour) or a
// part of a JSON body followed by the end of the connection.
class FaultyPeer : public QObject {
 public:
  enum class Fault { Trickle, CutShort };

  explicit FaultyPeer(Fault fault) : _fault(fault) {
    QObject::connect(&_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
      }
    });
    if (!_server.listen(QHostAddress::LocalHost, 0)) qFatal("no loopback port");
  }

  QUrl root() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(_server.serverPort())); }

 private:
  void answer(QTcpSocket* socket) {
    if (socket->property("answered").toBool()) return socket->readAll(), void();
    socket->setProperty("answered", true);
    socket->readAll();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
    if (_fault == Fault::CutShort) {
      socket->write(R"({"users": [{"localId": "u1", )");
      socket->disconnectFromHost();
      return;
    }
    auto* trickle = new QTimer(socket);
    QObject::connect(trickle, &QTimer::timeout, socket, [socket] { socket->write(" "); });
    trickle->start(20);
  }

  Fault _fault;
  QTcpServer _server;
};

}  // namespace

Q_DECLARE_METATYPE(FaultyPeer::Fault)

class RestCallEndsTest : public QObject {
  Q_OBJECT

 private slots:
  // Reading a reply after it was aborted makes Qt warn "QIODevice::read (QNetworkReplyHttpImpl): device
  // not open"; nothing may.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("device not open"))); }

  void anAnswerThatIsNotWholeIsUnavailable_data() {
    QTest::addColumn<bool>("documents");
    QTest::addColumn<FaultyPeer::Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("documents, a trickling answer") << true << FaultyPeer::Fault::Trickle << "did not answer in time";
    QTest::newRow("documents, cut short") << true << FaultyPeer::Fault::CutShort << "cannot be reached";
    QTest::newRow("accounts, a trickling answer") << false << FaultyPeer::Fault::Trickle << "did not answer in time";
    QTest::newRow("accounts, cut short") << false << FaultyPeer::Fault::CutShort << "cannot be reached";
  }
  void anAnswerThatIsNotWholeIsUnavailable() {
    QFETCH(bool, documents);
    QFETCH(FaultyPeer::Fault, fault);
    QFETCH(QString, message);
    FaultyPeer peer(fault);
    const CallError error = documents ? documentsFailure(peer.root()) : accountsFailure(peer.root());
    QCOMPARE(error.code, QStringLiteral("unavailable"));
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
  }

 private:
  // Waits far longer than the deadline, far shorter than the trickle: a call that ends only with the
  // peer's body never gets here in time.
  static constexpr int kWaitMs = 60'000;

  CallError documentsFailure(const QUrl& root) {
    FirestoreClient client(root, QStringLiteral("demo-vorbel"), _network,
                           [](bool) -> QCoro::Task<QString> { co_return QString(); });
    client.setCallTimeout(kShortDeadline);
    std::optional<CallOutcome> outcome;
    client.call("get", ValueMap{{"path", "users/u1/seances/s1"}}, [&](CallOutcome o) { outcome = std::move(o); });
    if (!QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs)) qFatal("the document call never ended");
    if (!std::holds_alternative<CallError>(*outcome)) qFatal("the document call succeeded");
    return std::get<CallError>(*outcome);
  }

  CallError accountsFailure(const QUrl& root) {
    IdentityClient client(root, root, QStringLiteral("key"), _network);
    client.setCallTimeout(kShortDeadline);
    std::optional<CallError> error;
    bool ended = false;
    auto call = [&]() -> QCoro::Task<> {
      try {
        co_await client.signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("secret1"));
      } catch (const CallFailure& failure) {
        error = failure.error();
      }
      ended = true;
    };
    auto task = call();
    if (!QTest::qWaitFor([&] { return ended; }, kWaitMs)) qFatal("the account call never ended");
    if (!error) qFatal("the account call succeeded");
    return *error;
  }

  QNetworkAccessManager _network;
};

QTEST_GUILESS_MAIN(RestCallEndsTest)
#include "tst_rest_call_ends.moc"
