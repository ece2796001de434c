// Prints what the embedded document store costs through the whole path (client, channel, plug-in,
// SQLite): the newest-3 query and a page of 10 after a cursor on collections of 100 and 10,000
// documents, one batch of 500 writes against 500 separate writes, beside the disk's sync latency, and the
// first and the second write after a restart of the store at 100 and at 50,000 workouts. The data folder is
// a temporary folder under the current one (a real disk, where synchronous commits cost what they cost).
// Every figure is a median.
#include "bench_timing.h"
#include "plugin_test_engine.h"

#include <corvane/auth_client.h>
#include <corvane/cloud_app.h>
#include <corvane/document_store.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

extern "C" {
void CloudFirestorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseAuthPluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
void FirebaseCorePluginCApiRegisterWithRegistrar(CorvaneDesktopPluginRegistrarRef registrar);
}

using namespace corvane;
using corvane::testing::await;

namespace {

constexpr int64_t kDay = 86'400'000'000;

ValueMap workout(int i) {
  ValueList sets;
  for (int s = 0; s < 4; ++s) sets.push_back(ValueMap{{"repetitions", 10}, {"weight", 60.0 + s}, {"rpe", 8}});
  return {{"date", Timestamp{1'700'000'000'000'000 + i * (kDay / 3)}},
          {"type", "push"},
          {"poids", "80.5"},
          {"notes", QString("session %1").arg(i)},
          {"exercises", ValueList{ValueMap{{"id", "bench"}, {"name", "Bench press"}, {"sets", sets}}}},
          {"totalDuration", 3600}};
}

void fill(const CollectionReference& collection, int count) {
  for (int start = 0; start < count; start += WriteBatch::kMaxWrites) {
    WriteBatch batch = DocumentStore::instance().batch();
    for (int i = start; i < std::min(count, start + WriteBatch::kMaxWrites); ++i)
      batch.set(collection.doc(QString::number(i)), workout(i));
    await(batch.commit());
  }
}

// Median microseconds of one run of body, over `repeat` runs.
double median(int repeat, const std::function<void()>& body) {
  body();  // warm
  return bench::medianMs(repeat, body) * 1000.0;
}

// The store started afresh over the data folder, as a program start does, with its user signed in again.
std::unique_ptr<testing::PluginTestEngine> startStore() {
  auto engine =
      std::make_unique<testing::PluginTestEngine>(std::vector<std::pair<const char*, testing::RegisterPlugin>>{
          {"CloudFirestorePluginCApi", CloudFirestorePluginCApiRegisterWithRegistrar},
          {"FirebaseAuthPluginCApi", FirebaseAuthPluginCApiRegisterWithRegistrar},
          {"FirebaseCorePluginCApi", FirebaseCorePluginCApiRegisterWithRegistrar}});
  await(CloudApp::initializeApp({}));
  return engine;
}

// Median milliseconds of the first and of the second write after a restart, over `restarts` restarts of a
// store whose user holds `count` workouts.
std::pair<double, double> writesAfterRestart(int count, int restarts) {
  QTemporaryDir home(QDir::current().filePath("bench-restart-XXXXXX"));
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  auto engine = startStore();
  const QString uid = await(AuthClient::instance().createUserWithEmailAndPassword("r@example.com", "secret1")).uid;
  const DocumentReference user = DocumentStore::instance().collection("users").doc(uid);
  fill(user.collection("seances"), count);
  std::vector<double> first, second;
  for (int r = 0; r < restarts; ++r) {
    engine.reset();
    engine = startStore();
    for (std::vector<double>* times : {&first, &second}) {
      QElapsedTimer timer;
      timer.start();
      await(user.collection("drafts").doc("current_draft").set(workout(r)));
      times->push_back(timer.nsecsElapsed() / 1e6);
    }
  }
  return {bench::median(first), bench::median(second)};
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  qputenv("VORBEL_CONFIG", QDir::current().filePath("bench-cloud-none.json").toUtf8());

  std::printf("%-46s %12s %12s\n", "write after a restart (median of 5, ms)", "100 docs", "50,000 docs");
  const auto small = writesAfterRestart(100, 5);
  const auto large = writesAfterRestart(50'000, 5);
  std::printf("%-46s %12.2f %12.2f\n", "the first write", small.first, large.first);
  std::printf("%-46s %12.2f %12.2f\n\n", "the second write", small.second, large.second);

  QTemporaryDir home(QDir::current().filePath("bench-cloud-XXXXXX"));
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  auto engine = startStore();
  const QString uid = await(AuthClient::instance().createUserWithEmailAndPassword("bench@example.com", "secret1")).uid;
  const DocumentReference user = DocumentStore::instance().collection("users").doc(uid);

  std::printf("%-34s %12s %12s\n", "query (median of 200, microseconds)", "100 docs", "10,000 docs");
  double newest[2], page[2];
  const int sizes[2] = {100, 10'000};
  for (int k = 0; k < 2; ++k) {
    const CollectionReference seances = user.collection(QString("seances%1").arg(sizes[k]));
    fill(seances, sizes[k]);
    const Query byDate = seances.orderBy("date", true);
    newest[k] = median(200, [&] { await(byDate.limit(3).get()); });
    // A cursor in the middle of the collection.
    const DocumentSnapshot cursor = await(seances.doc(QString::number(sizes[k] / 2)).get());
    page[k] = median(200, [&] { await(byDate.startAfterDocument(cursor).limit(10).get()); });
  }
  std::printf("%-34s %12.0f %12.0f   ratio %.2f\n", "newest 3, by date descending", newest[0], newest[1],
              newest[1] / newest[0]);
  std::printf("%-34s %12.0f %12.0f   ratio %.2f\n", "page of 10 after a cursor", page[0], page[1], page[1] / page[0]);

  // Each way five times, in turn with the disk's sync, each time on 500 new documents.
  const CollectionReference writes = user.collection("writes");
  int round = 0;
  const auto doc = [&](int i) { return writes.doc(QString("%1-%2").arg(round).arg(i)); };
  const auto oneBatch = [&] {
    WriteBatch batch = DocumentStore::instance().batch();
    for (int i = 0; i < 500; ++i) batch.set(doc(i), workout(i));
    await(batch.commit());
    ++round;
  };
  const auto separateWrites = [&] {
    for (int i = 0; i < 500; ++i) await(doc(i).set(workout(i)));
    ++round;
  };
  bench::SyncProbe sync(home.path());
  const std::vector<double> ms = bench::interleavedMediansMs(5, {oneBatch, separateWrites, std::ref(sync)});
  bench::printTableHeader();
  bench::printRatio("500 separate writes against one batch of 500", ms[1], ms[0], ms[2], "at least 20");
  return 0;
}
