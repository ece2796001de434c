// Cloud Firestore's REST API (v1) on 127.0.0.1 for the document client's tests: the database of one
// project kept in memory, serving documents:batchGet, documents:commit and {parent}:runQuery as the
// service's reference describes them for the requests the client sends, under the rule that each user
// reads and writes only users/{own uid}/... Each body is read with the service's own request messages
// (request_checker.h): what the service would refuse gets its 400 INVALID_ARGUMENT. The answers are in the
// service's own forms (service_form.h). It records every request; a test may have it answer with bodies
// of its own instead.
#pragma once

#include <corvane/value.h>

#include <QString>
#include <QUrl>
#include <QtHttpServer/QAbstractHttpServer>

#include <deque>
#include <map>
#include <vector>

namespace cloud_test {

struct FirestoreRequest {
  QString path;              // decoded, after the documents root: ":commit", "/users/u1:runQuery"
  QByteArray authorization;  // the header as sent
  corvane::Value body;       // the JSON body as values (key order kept)
};

class FirestoreStandIn : public QAbstractHttpServer {
 public:
  static constexpr const char* kProject = "demo-vorbel";
  static constexpr const char* kDocumentsRoot = "projects/demo-vorbel/databases/(default)/documents/";

  // The database of `project` (names under projects/{project}/databases/(default)/documents/).
  explicit FirestoreStandIn(const QString& project = kProject);

  // Where the client is pointed: http://127.0.0.1:{port}/
  QUrl root() const;

  // The ID tokens the service accepts, each with the user it names; another bearer is UNAUTHENTICATED.
  std::map<QString, QString> tokens;
  // Answers given instead of the served ones, in order: HTTP status and body; status 0 answers nothing.
  // A request the service would refuse is refused all the same, and leaves the answer for the next one.
  std::deque<std::pair<int, QByteArray>> answers;
  std::vector<FirestoreRequest> requests;
  // The stored documents by path ("users/u1/seances/s1").
  std::map<QString, corvane::ValueMap> documents;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest&, QTcpSocket*) override {}

 private:
  // Throws ServiceError for a refused request.
  corvane::Value serve(const QString& path, const corvane::Value& request, const QString& uid);
  corvane::Value batchGet(const corvane::Value& body, const QString& uid);
  corvane::Value commit(const corvane::Value& body, const QString& uid);
  corvane::Value runQuery(const QString& parent, const corvane::Value& body, const QString& uid);

  QString _documentsRoot;
  quint16 _port = 0;
};

}  // namespace cloud_test
