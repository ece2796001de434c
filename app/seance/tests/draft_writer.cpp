// Saves the workout draft in a loop, signed out (local preferences only), until it is killed.
// Arguments: the preferences folder and the first state number. After each finished save it prints the
// state number that the saved draft holds in its notes.
#include "seance_test_access.h"

#include <corvane/preferences.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) return 2;
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  corvane::Preferences::setDirectory(QString::fromLocal8Bit(argv[1]));
  const long long first = QByteArray(argv[2]).toLongLong();

  const auto engine = SeanceProviderTestAccess::make();
  SeanceProvider& seance = *engine;
  seance_test::waitForStart(seance);
  if (seance.exercises().empty()) {
    // A large workout, so that a kill often lands inside a write: 30 exercises of 10 sets.
    for (int e = 0; e < 30; ++e) {
      Exercise exercise{QString::number(e), QStringLiteral("Exercise %1").arg(e), {}};
      for (int s = 0; s < 10; ++s) exercise.sets.push_back({10 + s, 20.0 + e + s / 4.0, false, {}, 8, s % 2 == 1});
      seance_test::await(seance.addExercise(std::move(exercise)));
    }
  }
  for (long long n = first;; ++n) {
    seance.notesController()->setText(QStringLiteral("state %1").arg(n));
    seance_test::await(seance.saveDraftToAllStorages());
    std::printf("%lld\n", n);
    std::fflush(stdout);
  }
}
