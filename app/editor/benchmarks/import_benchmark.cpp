// Prints what importing one file of 5,000 workouts costs: reading and decoding the file alone, and the
// whole import through the embedded store's plug-in (batches of 500, so 10 commits), as medians of a few
// runs. The store lives in a temporary folder under the current one. Build with optimisation (Release) for
// figures worth comparing; the commits' fsync times vary with the machine's load.
#include "bench_timing.h"
#include "import_file_reader.h"
#include "import_seance_page.h"

#include <corvane/value.h>

#include <cloud_fixture.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSeances = 5000;
constexpr int kRuns = 5;

double medianMs(const std::function<void()>& run) { return bench::medianMs(kRuns, run); }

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

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& line) {
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(line));
  });
  QTemporaryDir folder(QDir::current().filePath("seance-import-benchmark-XXXXXX"));
  qputenv("TMPDIR", folder.path().toLocal8Bit());

  corvane::ValueList list;
  for (int i = 0; i < kSeances; ++i) list.push_back(seance(i));
  const QByteArray json = corvane::toJson(corvane::Value(list));
  const QString path = QDir(folder.path()).filePath("seances.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) return 1;
  file.close();

  cloud_test::CloudFixture cloud;
  cloud.start();
  const corvane::User admin = cloud.signUp("admin@example.com");
  cloud.writeConfig(QStringLiteral(R"({"adminEmail": "admin@example.com", "adminUid": "%1"})").arg(admin.uid).toUtf8());

  const double readMs = medianMs([&] { readImportFile(path); });

  ImportSeancePageState state;
  state.setSelectedFiles({{"seances.json", path, json.size()}});
  int commits = 0;
  QString status;
  const double importMs = medianMs([&] {
    cloud_test::await(state._importFiles());
    commits = state.commits();
    status = state.status();
  });

  std::printf("file of %d workouts, %.1f MB\n", kSeances, json.size() / 1e6);
  std::printf("read and decode        median %8.1f ms\n", readMs);
  std::printf("whole import           median %8.1f ms  (%.3f ms per workout)\n", importMs, importMs / kSeances);
  std::printf("commits per import     %d\n", commits);
  std::printf("last status            %s\n", qPrintable(status));
  return status.startsWith("Import finished. Processed: 5000, Imported: 5000.") && commits == 10 ? 0 : 1;
}
