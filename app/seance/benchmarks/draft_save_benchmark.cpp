// Prints what one save of the workout draft costs for a workout of 30 exercises of 10 sets, until both
// copies are on the disk: in both stores (local preferences and the embedded cloud store through its
// plug-in, written at once), in local preferences alone, and, beside them, one atomic replace of a file with the same
// JSON bytes and the same durability as the preference write (a new file written and synced, then renamed over the old
// one). Everything lives in a temporary folder under the current one, so that all of it is written to the same disk.
// Build it with optimisation (Release) for figures worth comparing; fsync times vary with the machine's load, so the
// disk's sync latency is printed beside the ratio. That the synced preference write reaches the disk is shown by
// counting its sync calls: the benchmark runs those writes once more in a process of its own under strace (when it is
// installed) and prints how many fdatasync and fsync calls they made.
#include "bench_timing.h"
#include "seance_test_access.h"

#include <corvane/preferences.h>

#include <cloud_fixture.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 60;
constexpr char kSyncedWrites[] = "--synced-writes";

double medianMs(const std::function<void()>& run) { return bench::medianMs(kRuns, run); }

void writeDraftText(const QString& text) {
  corvane::Preferences::instance().setString("draft_seance", text, corvane::Durability::Synced,
                                             corvane::Placement::OwnFile);
}

// `kRuns` synced preference writes of a text of `size` bytes into `folder`: what the counted process does.
int syncedWrites(const QString& folder, qsizetype size) {
  corvane::Preferences::setDirectory(folder);
  const QString text(size, QLatin1Char('x'));
  for (int i = 0; i < kRuns; ++i) writeDraftText(text);
  return 0;
}

// The fdatasync and fsync calls that `kRuns` synced preference writes make, counted by strace in a process of
// their own; an explanation when they cannot be counted.
QString countedSyncs(const QString& folder, qsizetype size) {
  const QString summary = QDir(folder).filePath("strace-summary");
  QProcess strace;
  strace.start("strace",
               {"-f", "-c", "-e", "trace=fdatasync,fsync", "-o", summary, QCoreApplication::applicationFilePath(),
                kSyncedWrites, QDir(folder).filePath("counted"), QString::number(size)});
  if (!strace.waitForFinished(120000) || strace.exitStatus() != QProcess::NormalExit || strace.exitCode() != 0)
    return QStringLiteral("not counted (strace: %1)").arg(strace.errorString());
  QFile file(summary);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("not counted (no strace summary)");
  QMap<QString, qint64> calls{{"fdatasync", 0}, {"fsync", 0}};
  // A row of the summary: % time, seconds, usecs/call, calls, [errors,] syscall.
  for (const QByteArray& line : file.readAll().split('\n')) {
    const QList<QByteArray> columns = line.simplified().split(' ');
    if (columns.size() >= 5 && calls.contains(QString::fromLatin1(columns.last())))
      calls[QString::fromLatin1(columns.last())] = columns[3].toLongLong();
  }
  return QStringLiteral("%1 fdatasync and %2 fsync calls for %3 writes")
      .arg(calls["fdatasync"])
      .arg(calls["fsync"])
      .arg(kRuns);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && qstrcmp(argv[1], kSyncedWrites) == 0) {
    QCoreApplication app(argc, argv);
    return syncedWrites(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
  }
  QGuiApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& line) {
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(line));  // the engine's traces stay quiet
  });
  QTemporaryDir folder(QDir::current().filePath("draft-save-benchmark-XXXXXX"));
  qputenv("TMPDIR", folder.path().toLocal8Bit());  // the cloud store's data folder goes there too

  cloud_test::CloudFixture cloud;
  cloud.start();
  cloud.signUp("bench@example.com");
  corvane::Preferences::setDirectory(QDir(folder.path()).filePath("preferences"));

  const auto engine = SeanceProviderTestAccess::make();
  SeanceProvider& seance = *engine;
  seance_test::waitForStart(seance);
  for (int e = 0; e < 30; ++e) {
    Exercise exercise{QStringLiteral("2024-03-05 10:%1:00.000").arg(e, 2, 10, QLatin1Char('0')),
                      QStringLiteral("Exercise %1").arg(e),
                      {}};
    for (int s = 0; s < 10; ++s) exercise.sets.push_back({10, 40.0 + s * 2.5, false, {}, 8, false});
    seance_test::await(seance.addExercise(std::move(exercise)));
  }

  // The draft save, the replace of its bytes and the disk's sync, in turn.
  const QByteArray json = corvane::toJson(seance.draftMap(false));
  const QString replaced = QDir(folder.path()).filePath("replaced.json");
  bench::SyncProbe sync(folder.path());
  const std::vector<double> paired = bench::interleavedMediansMs(
      kRuns, {[&] { seance_test::await(seance.saveDraftToAllStorages()); },
              [&] {
                QSaveFile file(replaced);
                if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
                  qFatal("cannot replace %s", qPrintable(replaced));
              },
              std::ref(sync)});
  const double bothStores = paired[0], atomicReplace = paired[1], syncMs = paired[2];

  seance_test::await(corvane::AuthClient::instance().signOut());
  const double localOnly = medianMs([&] { seance_test::await(seance.saveDraftToAllStorages()); });
  const double buildMap = medianMs([&] { seance.draftMap(false); });
  const corvane::Value map(seance.draftMap(false));
  const double encodeJson = medianMs([&] { corvane::toJson(map); });
  const QString text = QString::fromUtf8(json);
  const std::vector<double> synced =
      bench::interleavedMediansMs(kRuns, {[&] { writeDraftText(text); }, std::ref(sync)});
  const double preferenceWrite = synced[0], preferenceSyncMs = synced[1];
  const QString syncCalls = countedSyncs(folder.path(), text.size());

  // The cloud document's trip to the plug-in: CBOR on the channel, decoded there.
  const corvane::Value call(
      corvane::ValueMap{{"method", "set"}, {"args", corvane::ValueMap{{"data", seance.draftMap(true)}}}});
  const QByteArray cbor = corvane::encodeCbor(call);
  const double encodeCall = medianMs([&] { corvane::encodeCbor(call); });
  const double decodeCall = medianMs([&] { corvane::decodeCbor(cbor); });
  std::printf("Draft of 30 exercises x 10 sets: %lld bytes of JSON; median of %d runs\n",
              static_cast<long long>(json.size()), kRuns);
  std::printf("  one draft save, both stores at once  %8.3f ms\n", bothStores);
  std::printf("  one draft save, local preferences    %8.3f ms\n", localOnly);
  std::printf("    building the draft map             %8.3f ms\n", buildMap);
  std::printf("    encoding it as JSON                %8.3f ms\n", encodeJson);
  std::printf("    the synced preference write        %8.3f ms  (the disk's sync in turn with it: %.3f ms)\n",
              preferenceWrite, preferenceSyncMs);
  std::printf("      its sync calls: %s\n", qPrintable(syncCalls));
  std::printf("  what the cloud adds (both less local)%8.3f ms\n", bothStores - localOnly);
  std::printf("    the call's CBOR, %6lld bytes       %8.3f ms\n", static_cast<long long>(cbor.size()), encodeCall);
  std::printf("    decoding it in the plug-in         %8.3f ms\n", decodeCall);
  std::printf("  one atomic replace of the same bytes %8.3f ms\n", atomicReplace);
  std::printf("  the disk's sync latency (fsync)      %8.3f ms\n", syncMs);
  bench::printTableHeader();
  bench::printRatio("one draft save in both stores (30 exercises x 10 sets) against one atomic replace of its bytes",
                    bothStores, atomicReplace, syncMs, "at most 2.5");
  return 0;
}
