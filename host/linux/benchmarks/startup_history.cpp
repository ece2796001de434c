// Fills the program's data folder for the start-up benchmark: one account, signed in, with a number of
// saved workouts, written as the program writes them (batches of 500 through the embedded store).
//
//     XDG_DATA_HOME=<home>/data startup_history <count>
#include "embedded/embedded_backend.h"

#include <corvane/date_time.h>
#include <corvane/value.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <future>

using corvane::Value;
using corvane::ValueList;
using corvane::ValueMap;
using corvane::cloud::CallOutcome;

namespace {

// A workout as a saved one looks: three phases, eight exercises of four sets, one cardio entry.
Value seance(int i) {
  ValueList exercises;
  for (int e = 0; e < 8; ++e) {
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
  // Each workout's date is one hour after the previous one, counted in milliseconds: i = 2 adds
  // 7'200'000. The qint64 cast keeps i * 3'600'000 out of int range.
  return ValueMap{
      {"date", corvane::LocalDateTime::fromMillisSinceEpoch(1'600'000'000'000 + qint64(i) * 3'600'000).toTimestamp()},
      {"type", "legs"},
      {"poids", "72.5"},
      {"notes", "Good session"},
      {"muscleGroups", ValueMap{{"quads", true}, {"glutes", true}, {"chest", false}}},
      {"phases", phases},
      {"totalDuration", 1800},
      {"exercises", exercises},
      {"totalTonnage", 9840.0},
      {"cardioExercises", ValueList{ValueMap{{"id", "1"}, {"name", "Bike"}, {"duration", 10}, {"notes", ""}}}}};
}

// A failed call prints what failed and its message, then ends the process with 1.
void check(const CallOutcome& outcome, const char* what) {
  if (const auto* error = std::get_if<corvane::cloud::CallError>(&outcome)) {
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(error->message));
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vorbel"));  // the program's data folder
  // A missing or non-numeric count gives 0: the account is still created and signed in, but no
  // workouts are written.
  const int count = argc > 1 ? std::atoi(argv[1]) : 0;
  // The application name set just above has to come first, because the data location is made from
  // it (and from XDG_DATA_HOME).
  corvane::cloud::EmbeddedBackend backend(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), {});

  // The sign-up answers through a callback, so the local event loop runs until that callback quits
  // it, and signedUp is filled before it is checked.
  QEventLoop loop;
  CallOutcome signedUp;
  backend.callAuth("createUserWithEmailAndPassword", ValueMap{{"email", "bench@example.com"}, {"password", "secret1"}},
                   [&](CallOutcome outcome) {
                     signedUp = std::move(outcome);
                     loop.quit();
                   });
  loop.exec();
  check(signedUp, "the sign-up");
  // check has already ended the process on a CallError, so the outcome holds a Value here and its
  // "uid" gives the users/<uid>/seances/ prefix.
  const QString seances = "users/" + std::get<Value>(signedUp)["uid"].toString() + "/seances/";

  // Workouts go in batches of 500: a count of 1200 gives the ranges [0,500), [500,1000) and
  // [1000,1200).
  for (int first = 0; first < count; first += 500) {
    ValueList writes;
    for (int i = first; i < std::min(count, first + 500); ++i)
      writes.push_back(ValueMap{{"path", seances + QString::number(i)}, {"kind", "set"}, {"data", seance(i)}});
    // get() blocks until the callback sets the promise, so each batch is checked before the next
    // one starts.
    std::promise<CallOutcome> committed;
    backend.callDocuments("commitBatch", corvane::encodeCbor(ValueMap{{"writes", writes}}),
                          [&](CallOutcome outcome) { committed.set_value(std::move(outcome)); });
    check(committed.get_future().get(), "a batch");
  }
  return 0;
}
