#include <corvane/date_time.h>

#include <atomic>

namespace corvane {

namespace {

// Atomics: the clock may be read from a backend's worker thread while a test moves it.
std::atomic<bool> fixed{false};
std::atomic<int64_t> fixedMicros{0};

int64_t realMicros() {
  return std::chrono::duration_cast<Micros>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalDateTime Clock::now() { return LocalDateTime::fromMicrosSinceEpoch(fixed ? fixedMicros.load() : realMicros()); }

void Clock::setFixed(LocalDateTime t) {
  fixedMicros = t.microsSinceEpoch();
  fixed = true;
}

void Clock::advance(Micros by) { setFixed(now().addMicros(by.count())); }

void Clock::reset() { fixed = false; }

}  // namespace corvane
