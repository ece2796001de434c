// Prints what importing a file of workouts costs, for a file of 5,000 workouts and for one of 50 MB: the
// whole import through the embedded store's plug-in beside its floor, measured in the same run: the JSON
// library's parse of the file alone plus the same documents committed through the store in batches of 500
// (ten for 5,000 workouts). The peak heap of an import, counted by malloc above what the process held before
// it, is printed beside the file's size. Medians of a few runs; the store lives in a temporary folder under
// the current one. Build with optimisation (Release) and without sanitizers for figures worth comparing.
#include "bench_timing.h"
#include "heap_counter.h"
#include "import_file_reader.h"
#include "import_seance_page.h"
#include "seance_document.h"

#include <corvane/document_store.h>
#include <corvane/value.h>

#include <cloud_fixture.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdio>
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

// Writes workouts until the file holds `seances` of them, or at least `minBytes`.
ImportFile writeFile(const QString& path, int seances, qsizetype minBytes) {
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
  file.write("]");
  written.bytes += 2;
  return written;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
  return file.readAll();
}

void measure(const char* title, const ImportFile& file, const corvane::User& admin) {
  // The floor's documents: the ones the import writes, built once outside the timing.
  std::vector<corvane::ValueMap> documents;
  {
    ImportFileReader reader(file.path);
    while (!reader.atEnd())
      for (const ImportElement& element : reader.next(500))
        documents.push_back(*buildImportedSeanceDocument(element.object, admin.email));
  }
  const corvane::CollectionReference seances =
      corvane::DocumentStore::instance().collection("users").doc(admin.uid).collection("seances");

  ImportSeancePageState state;
  state.setSelectedFiles({{"seances.json", file.path, file.bytes}});
  int commits = 0;
  QString status;
  std::vector<double> peaks;
  const std::vector<double> ms =
      bench::interleavedMediansMs(kRuns, {[&] {
                                            const nlohmann::json parsed = nlohmann::json::parse(readAll(file.path));
                                            if (!parsed.is_array()) qFatal("not an array");
                                          },
                                          [&] {
                                            for (size_t from = 0; from < documents.size(); from += 500) {
                                              corvane::WriteBatch batch = corvane::DocumentStore::instance().batch();
                                              for (size_t i = from; i < std::min(documents.size(), from + 500); ++i)
                                                batch.set(seances.doc(), documents[i]);
                                              cloud_test::await(batch.commit());
                                            }
                                          },
                                          [&] {
                                            const size_t before = bench_heap::current();
                                            bench_heap::resetPeak();
                                            cloud_test::await(state._importFiles());
                                            peaks.push_back(double(bench_heap::peak() - before));
                                            commits = state.commits();
                                            status = state.status();
                                          }});
  const double floorMs = ms[0] + ms[1];
  const double peak = bench::median(peaks);
  std::printf("\n%s: %d workouts, %.1f MB\n", title, file.seances, file.bytes / 1e6);
  std::printf("  floor: parse of the file       median %9.1f ms\n", ms[0]);
  std::printf("  floor: %3zu commits of 500     median %9.1f ms\n", (documents.size() + 499) / 500, ms[1]);
  std::printf("  floor                                 %9.1f ms\n", floorMs);
  std::printf("  whole import                   median %9.1f ms  %.2f x the floor (goal <= 3)\n", ms[2],
              ms[2] / floorMs);
  if (bench_heap::available())
    std::printf("  import's peak heap             median %9.1f MB  %.2f x the file (goal <= 2)\n", peak / 1e6,
                peak / double(file.bytes));
  else
    std::printf("  import's peak heap             not counted under AddressSanitizer\n");
  std::printf("  commits per import             %d\n", commits);
  std::printf("  last status                    %s\n", qPrintable(status.left(120)));
  const QString expected = QStringLiteral("Import finished. Processed: %1, Imported: %1.").arg(file.seances);
  if (status != expected) qFatal("the import did not finish as expected");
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

  cloud_test::CloudFixture cloud;
  cloud.start();
  const corvane::User admin = cloud.signUp("admin@example.com");
  cloud.writeConfig(QStringLiteral(R"({"adminEmail": "admin@example.com", "adminUid": "%1"})").arg(admin.uid).toUtf8());

  measure("file of 5,000 workouts", small, admin);
  measure("file of 50 MB", large, admin);
  measureManyKeys();
  return 0;
}
