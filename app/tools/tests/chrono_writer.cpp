// Runs the stopwatch and ticks it in a loop, each tick saving its state, until it is killed. Arguments: the
// preferences folder. Prints "start <milliseconds>" once the stopwatch runs, then the number of each save
// that has finished.
#include "chronometre_widget.h"

#include <corvane/preferences.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) return 2;
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  corvane::Preferences::setDirectory(QString::fromLocal8Bit(argv[1]));
  corvane::Preferences& prefs = corvane::Preferences::instance();
  // What else the file holds, and must keep: a setting and a large draft, so that a kill often lands
  // inside a write.
  if (!prefs.containsKey("draft_seance")) {
    prefs.setString("unit", "lbs");
    prefs.setString("draft_seance", QString(64'000, QLatin1Char('d')));
  }

  ChronometreWidgetState chrono;  // reads back a stopwatch that the previous writer left running
  if (!chrono.isRunning()) chrono._toggleChronometre();
  std::printf("start %lld\n", static_cast<long long>(prefs.getInt("chrono_start_time").value_or(-1)));
  std::fflush(stdout);
  for (long long n = 1;; ++n) {
    chrono._tick();  // the elapsed time from the clock, then the save of a tick
    std::printf("%lld\n", n);
    std::fflush(stdout);
  }
}
