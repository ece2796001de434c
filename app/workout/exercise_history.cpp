/*
 * Finds the newest saved workout holding an entry with a given name by reading the workouts newest
 * first, page by page, and scanning each page's list. The first match is copied with its workout's
 * date and returned. Each full page is followed by a page twice as large, up to kLargestPage. A
 * page shorter than requested ends the search with no result. formatDate renders a stored
 * timestamp as local day/month/year text.
 */
#include "exercise_history.h"

#include "seance_document.h"

#include <corvane/date_time.h>
#include <corvane/document_store.h>

#include <QDateTime>

#include <algorithm>

using corvane::Value;
using corvane::ValueMap;

namespace {

constexpr int kLargestPage = 500;

}  // namespace

QCoro::Task<std::optional<ValueMap>> ExerciseHistory::findLast(QString uid, QString listKey, QString name,
                                                               int firstPage) {
  const corvane::Query newestFirst = seancesOf(uid).orderBy("date", true);
  std::optional<corvane::DocumentSnapshot> last;
  // For example, firstPage 10 reads pages of 10, 20, 40, 80, 160 and 320, then 500 for every later
  // page. A firstPage of zero or less starts at 1.
  for (int pageSize = std::max(1, firstPage);; pageSize = std::min(pageSize * 2, kLargestPage)) {
    const corvane::Query page =
        last ? newestFirst.startAfterDocument(*last).limit(pageSize) : newestFirst.limit(pageSize);
    corvane::QuerySnapshot result = co_await page.get();
    for (const corvane::DocumentSnapshot& document : result.docs) {
      const Value& list = document.data.value(listKey);
      if (list.isNull()) continue;  // an imported workout may have no such list
      for (const Value& element : list.toList()) {
        const ValueMap& entry = element.toMap();
        const Value& entryName = entry.value("name");
        if (!entryName.isString() || entryName.toString() != name) continue;
        // The entry is copied, and insert overwrites any "date" key the entry already had.
        ValueMap record = entry;
        record.insert("date", document.data.value("date"));
        co_return record;
      }
    }
    // A short page means the history ends here. A full page that happened to be the last one leads
    // to one more, empty read, which then returns none.
    if (static_cast<int>(result.size()) < pageSize) co_return std::nullopt;
    // The next page starts after this page's last document.
    last = std::move(result.docs.back());
  }
}

QString ExerciseHistory::formatDate(const Value& date) {
  return corvane::LocalDateTime::fromTimestamp(date.toTimestamp()).toQDateTime().toString("dd/MM/yyyy");
}
