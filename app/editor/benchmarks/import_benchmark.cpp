// Prints what importing a file of workouts costs, for a file of 5,000 workouts, for one of 50 MB and for a
// broken one of 50 MB (a syntax error after its last workout, so that nothing is written): the whole import
// through the embedded store's plug-in beside its floor, measured in the same run: the JSON library's parse
// of the file alone plus the same documents committed through the store in batches of 500 (ten for 5,000
// workouts). Every commit and every import runs on a fresh store, as a user's first import does. The peak
// heap of an import, counted by malloc above what the process held before it, is printed beside the file's
// size, and the heap an import of 100,000 elements that are no workouts leaves behind. Medians of a few
// runs; the stores live in temporary folders under the current one. Build with optimisation (Release) and
// without sanitizers for figures worth comparing.
#include "bench_timing.h"
#include "heap_counter.h"
#include "import_file_reader.h"
#include "import_seance_page.h"
#include "seance_document.h"

#include <corvane/document_store.h>
#include <corvane/value.h>

#include <cloud_fixture.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 3;

// A workout as a saved one looks: three phases, four exercises of four sets, one cardio entry.
corvane::Value seance(int i) {
  using corvane::ValueList;
  using corvane::ValueMap;
  ValueList exercises;
  for (int e = 0; e < 4; ++e) {
    ValueList sets;
    for (int s = 0; s < 4; ++s)
      sets.push_back(ValueMap{{"repetitions", 10},
                              {"weight", 60.0 + s},
                              {"isBodyWeight", false},
                              {"additionalWeight", 0.0},
                              {"rpe", 8},
                              {"isUnilateral", false}});
    exercises.push_back(ValueMap{{"id", "2024-03-05 18:04:09.012345"}, {"name", "Squat"}, {"sets", sets}});
  }
  ValueList phases;
  for (const char* name : {"warmup", "training", "cardio"})
    phases.push_back(
        ValueMap{{"name", name}, {"start", "2024-03-05T18:00:00"}, {"end", "2024-03-05T18:10:00"}, {"duration", 600}});
  return ValueMap{
      {"date",
       QStringLiteral("2023-%1-%2T18:00:00").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0'))},
      {"type", "legs"},
      {"poids", "72.5"},
      {"masseGrasse", 18},
      {"notes", "Good session"},
      {"muscleGroups", ValueMap{{"quads", true}, {"glutes", true}, {"chest", false}}},
      {"phases", phases},
      {"totalDuration", 1800},
      {"exercises", exercises},
      {"totalTonnage", 9840.0},
      {"cardioExercises", ValueList{ValueMap{{"id", "1"}, {"name", "Bike"}, {"duration", 10}, {"notes", ""}}}}};
}

struct ImportFile {
  QString path;
  qsizetype bytes = 0;
  int seances = 0;
};

// Writes workouts until the file holds `seances` of them, or at least `minBytes`; a broken file ends with
// "}" where its "]" should be.
ImportFile writeFile(const QString& path, int seances, qsizetype minBytes, bool broken = false) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  ImportFile written{path};
  file.write("[");
  for (int i = 0; i < seances || written.bytes < minBytes; ++i) {
    const QByteArray element = (i ? "," : "") + corvane::toJson(seance(i));
    if (file.write(element) != element.size()) qFatal("cannot write %s", qPrintable(path));
    written.bytes += element.size();
    written.seances = i + 1;
  }
  file.write(broken ? "}" : "]");
  written.bytes += 2;
  return written;
}

// A store of its own for each piece of work: a fresh data folder, the administrator signed up in it.
class FreshStore {
 public:
  corvane::User renew() {
    _cloud.reset();
    _cloud.emplace();
    _cloud->start();
    const corvane::User admin = _cloud->signUp("admin@example.com");
    _cloud->writeConfig(
        QStringLiteral(R"({"adminEmail": "admin@example.com", "adminUid": "%1"})").arg(admin.uid).toUtf8());
    return admin;
  }
  static corvane::CollectionReference seancesOf(const corvane::User& user) {
    return corvane::DocumentStore::instance().collection("users").doc(user.uid).collection("seances");
  }

 private:
  std::optional<cloud_test::CloudFixture> _cloud;
};

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  return file.readAll();
}

double elapsedMs(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return timer.nsecsElapsed() / 1e6;
}

void measure(const char* title, const ImportFile& file, bool broken) {
  FreshStore store;
  corvane::User admin = store.renew();
  // The floor's documents: the ones the import writes, built once outside the timing.
  std::vector<corvane::ValueMap> documents;
  if (!broken) {
    ImportFileReader reader(file.path);
    while (!reader.atEnd())
      for (const ImportElement& element : reader.next(500))
        documents.push_back(*buildImportedSeanceDocument(element.object, admin.email));
  }

  int commits = 0;
  QString status;
  std::vector<double> parseMs, commitMs, importMs, peaks;
  for (int run = 0; run < kRuns; ++run) {
    parseMs.push_back(elapsedMs([&] {
      const nlohmann::json parsed = nlohmann::json::parse(readAll(file.path), nullptr, false);
      if (parsed.is_discarded() != broken) qFatal("the file is not as written");
    }));
    if (!broken) {
      admin = store.renew();
      const corvane::CollectionReference seances = FreshStore::seancesOf(admin);
      commitMs.push_back(elapsedMs([&] {
        for (size_t from = 0; from < documents.size(); from += 500) {
          corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
          for (size_t i = from; i < std::min(documents.size(), from + 500); ++i) batch.set(seances.doc(), documents[i]);
          cloud_test::await(batch.commit());
        }
      }));
    }
    admin = store.renew();
    ImportSeancePageState state;
    state.setSelectedFiles({{"seances.json", file.path, file.bytes}});
    const size_t before = bench_heap::current();
    bench_heap::resetPeak();
    importMs.push_back(elapsedMs([&] { cloud_test::await(state._importFiles()); }));
    peaks.push_back(double(bench_heap::peak() - before));
    commits = state.commits();
    status = state.status();
    const size_t stored = cloud_test::await(FreshStore::seancesOf(admin).get()).size();
    if (stored != (broken ? 0 : size_t(file.seances))) qFatal("the import stored %zu documents", stored);
  }
  const double parse = bench::median(parseMs);
  const double floorMs = parse + (broken ? 0 : bench::median(commitMs));
  const double peak = bench::median(peaks);
  std::printf("\n%s: %d workouts, %.1f MB\n", title, file.seances, file.bytes / 1e6);
  std::printf("  floor: parse of the file       median %9.1f ms\n", parse);
  if (!broken)
    std::printf("  floor: %3zu commits of 500     median %9.1f ms\n", (documents.size() + 499) / 500,
                bench::median(commitMs));
  std::printf("  floor                                 %9.1f ms\n", floorMs);
  std::printf("  whole import                   median %9.1f ms  %.2f x the floor%s\n", bench::median(importMs),
              bench::median(importMs) / floorMs, broken ? "" : " (goal <= 3)");
  if (bench_heap::available())
    std::printf("  import's peak heap             median %9.1f MB  %.2f x the file (goal <= 2)\n", peak / 1e6,
                peak / double(file.bytes));
  else
    std::printf("  import's peak heap             not counted under AddressSanitizer\n");
  std::printf("  commits per import             %d\n", commits);
  std::printf("  last status                    %s\n", qPrintable(status.left(160).replace('\n', " | ")));
  const QString expected = QStringLiteral("Import finished. Processed: %1, Imported: %1.").arg(file.seances);
  if (broken ? !status.startsWith("Import finished. Processed: 0, Imported: 0.") : status != expected)
    qFatal("the import did not finish as expected");
}

// An import of 100,000 elements that are no workouts: its report is folded, and what the import held is
// given back once it ends.
void measureManyErrors(const QString& folder) {
  QFile file(QDir(folder).filePath("no-seances.json"));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(file.fileName()));
  file.write("[");
  for (int i = 0; i < 100'000; ++i) file.write(i ? R"(,{"date": "2024-03-05"})" : R"({"date": "2024-03-05"})");
  file.write("]");
  file.close();
  FreshStore store;
  store.renew();
  ImportSeancePageState state;
  state.setSelectedFiles({{"no-seances.json", file.fileName(), file.size()}});
  const size_t before = bench_heap::current();
  bench_heap::resetPeak();
  const double ms = elapsedMs([&] { cloud_test::await(state._importFiles()); });
  std::printf("\nan import of 100,000 elements that are no workouts\n");
  std::printf("  whole import                          %9.1f ms\n", ms);
  if (bench_heap::available()) {
    std::printf("  peak heap                             %9.2f MB above the start\n",
                double(bench_heap::peak() - before) / 1e6);
    std::printf("  heap after it                         %9.2f MB above the start (its report: %lld bytes)\n",
                (double(bench_heap::current()) - double(before)) / 1e6, qint64(state.status().size() * 2));
  }
  std::printf("  report lines                   %d\n", int(state.status().count('\n')) + 1);
}

// One element of many keys, read twice as many again: linear when the second takes about twice the time.
void measureManyKeys() {
  std::printf("\nan element of many keys\n");
  for (const int keys : {100'000, 200'000}) {
    QByteArray text = "[{";
    for (int i = 0; i < keys; ++i) text += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    text += "}]";
    const double ms = bench::medianMs(kRuns, [&] {
      if (readImportElements(text).front().object.size() != size_t(keys)) qFatal("keys lost");
    });
    std::printf("  %7d keys read                median %9.1f ms\n", keys, ms);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& line) {
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(line));
  });
  QTemporaryDir folder(QDir::current().filePath("seance-import-benchmark-XXXXXX"));
  qputenv("TMPDIR", folder.path().toLocal8Bit());

  const ImportFile small = writeFile(QDir(folder.path()).filePath("seances-5000.json"), 5000, 0);
  const ImportFile large = writeFile(QDir(folder.path()).filePath("seances-50mb.json"), 0, 50'000'000);
  const ImportFile broken = writeFile(QDir(folder.path()).filePath("broken-50mb.json"), 0, 50'000'000, true);

  measure("file of 5,000 workouts", small, false);
  measure("file of 50 MB", large, false);
  measure("broken file of 50 MB (nothing written)", broken, true);
  measureManyErrors(folder.path());
  measureManyKeys();
  return 0;
}
