// The periods both statistics screens offer: "7days", "30days" and "12months", counted back from now,
// and the reading of the signed-in user's saved workouts of a period.
#pragma once

#include <corvane/date_time.h>
#include <corvane/document_store.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <qcorotask.h>

namespace stats_period {

// The period's length in seconds; an unknown key counts as 7 days.
inline int64_t seconds(const QString& key) {
  if (key == QLatin1String("30days")) return 2592000;
  if (key == QLatin1String("12months")) return 31536000;  // 365 days, not calendar months
  return 604800;
}

// The number of days the per-day averages divide by; an unknown key counts as a year.
inline int divisor(const QString& key) {
  if (key == QLatin1String("7days")) return 7;
  if (key == QLatin1String("30days")) return 30;
  return 365;
}

// The oldest "date" that still belongs to the period: now minus its length.
inline corvane::LocalDateTime start(const QString& key) {
  return corvane::Clock::now().addMicros(-seconds(key) * 1000000);
}

// How many saved workouts one answer of the store carries. The answer is decoded on the event loop: a
// page of this size keeps that well within a frame, where a year of workouts in one answer would not.
inline constexpr int kPageSize = 200;

// The user's saved workouts whose "date" is at or after `from`, oldest first, each made into a row by
// `convert` as its page arrives (what convert throws ends the read and reaches the caller). Pages follow
// one another until one comes back short; none when `owner` is gone meanwhile (the screen closed).
template <class Row>
QCoro::Task<std::optional<std::vector<Row>>> readRows(QString uid, corvane::LocalDateTime from,
                                                      std::function<Row(const corvane::ValueMap&)> convert,
                                                      QPointer<QObject> owner) {
  const corvane::Query period = corvane::DocumentStore::instance()
                                    .collection("users")
                                    .doc(uid)
                                    .collection("seances")
                                    .where("date", corvane::Query::Op::GreaterOrEqual, from.toTimestamp())
                                    .orderBy("date")
                                    .limit(kPageSize);
  std::vector<Row> rows;
  std::optional<corvane::DocumentSnapshot> last;
  for (;;) {
    // Named, not temporaries of the co_await expression: GCC 12 destroys those twice.
    const corvane::Query next = last ? period.startAfterDocument(*last) : period;
    QCoro::Task<corvane::QuerySnapshot> answer = next.get();
    corvane::QuerySnapshot page = co_await std::move(answer);
    if (!owner) co_return std::nullopt;
    for (const corvane::DocumentSnapshot& document : page.docs) rows.push_back(convert(document.data));
    if (page.docs.size() < size_t(kPageSize)) co_return rows;
    last = std::move(page.docs.back());
  }
}

}  // namespace stats_period
