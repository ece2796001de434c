// Commits batches of 500 writes to one collection in a loop until it is killed. Arguments: a home folder
// and the first batch number. Batch n sets the documents 0 to 499 to {"batch": n, "i": i, ...} and, once
// its commit has returned, its number is printed.
#include "cloud_fixture.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// The writer's account: restored from the last run, or signed in, or made on the first run.
QString signIn(cloud_test::CloudFixture& cloud) {
  corvane::AuthClient& auth = corvane::AuthClient::instance();
  if (auth.currentUser()) return auth.currentUser()->uid;
  try {
    return cloud_test::await(auth.signInWithEmailAndPassword("batch@example.com", "secret1")).uid;
  } catch (const std::exception&) {
    return cloud.signUp("batch@example.com").uid;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) return 2;
  cloud_test::CloudFixture cloud(cloud_test::Documents::Embedded, QString::fromLocal8Bit(argv[1]));
  cloud.start();
  const QString uid = signIn(cloud);
  const corvane::CollectionReference writes = corvane::DocumentStore::instance().collection("users/" + uid + "/writes");
  for (long long n = QByteArray(argv[2]).toLongLong();; ++n) {
    corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
    for (int i = 0; i < corvane::WriteBatch::kMaxWrites; ++i)
      batch.set(writes.doc(QString::number(i)),
                {{"batch", n}, {"i", i}, {"notes", QStringLiteral("batch %1, write %2").arg(n).arg(i)}});
    cloud_test::await(batch.commit());
    std::printf("%lld\n", n);
    std::fflush(stdout);
  }
}
