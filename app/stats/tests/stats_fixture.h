// Saved workouts for the statistics tests: documents in the signed-in user's "seances", dated back from
// the test clock.
#pragma once

#include "seance_test_support.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>

namespace stats_test {

inline constexpr int64_t kDay = 86400;

// The instant `seconds` before the test clock's now, as the store keeps it.
inline corvane::Timestamp ago(int64_t seconds) {
  return corvane::Clock::now().addMicros(-seconds * 1000000).toTimestamp();
}

inline corvane::CollectionReference seances(const QString& uid) {
  return corvane::DocumentStore::instance().collection("users").doc(uid).collection("seances");
}

inline void save(const QString& uid, const QString& id, const corvane::ValueMap& document) {
  seance_test::await(seances(uid).doc(id).set(document));
}

// A list of n entries (what the cards count of "exercises" and "cardioExercises").
inline corvane::ValueList entries(int n) {
  corvane::ValueList list;
  for (int i = 0; i < n; ++i) list.push_back(corvane::ValueMap{{"id", QString::number(i)}});
  return list;
}

// Three phases as the workout screen writes them.
inline corvane::ValueList phases() {
  corvane::ValueList list;
  for (const char* name : {"warmup", "training", "cardio"})
    list.push_back(corvane::ValueMap{{"name", name}, {"start", nullptr}, {"end", nullptr}, {"duration", nullptr}});
  return list;
}

}  // namespace stats_test
