/*
 * Replaces the C allocation functions with wrappers that forward to the C library's own entry
 * points and add or subtract each block's usable size in two atomic counters: the total in use and
 * the highest total seen. Under AddressSanitizer none of this is built, and the queries report
 * zero and unavailable.
 */
#include "heap_counter.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)

namespace bench_heap {
bool available() { return false; }
std::size_t current() { return 0; }
std::size_t peak() { return 0; }
void resetPeak() {}
}  // namespace bench_heap

#else

#include <cerrno>
#include <cstring>

#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> highest{0};

// Counts malloc_usable_size, which can exceed the size asked for, so the figures run slightly
// above the requested bytes; a null result passes through uncounted.
void* counted(void* pointer) {
  if (!pointer) return pointer;
  const std::size_t now =
      inUse.fetch_add(malloc_usable_size(pointer), std::memory_order_relaxed) + malloc_usable_size(pointer);
  std::size_t seen = highest.load(std::memory_order_relaxed);
  // Raises the peak only while now is above it; a failed exchange reloads seen, so the loop also
  // ends once another thread has stored a peak at least as high.
  while (now > seen && !highest.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
  return pointer;
}

void uncount(void* pointer) {
  if (pointer) inUse.fetch_sub(malloc_usable_size(pointer), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t size) noexcept { return counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) noexcept { return counted(__libc_calloc(count, size)); }
void* realloc(void* pointer, size_t size) noexcept {
  // The old block is uncounted before the call, because after a successful move its address may no
  // longer be valid.
  uncount(pointer);
  void* moved = __libc_realloc(pointer, size);
  if (!moved && size != 0 && pointer) counted(pointer);  // the old block stays
  return counted(moved);
}
void free(void* pointer) noexcept {
  uncount(pointer);
  __libc_free(pointer);
}
void* memalign(size_t alignment, size_t size) noexcept { return counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) noexcept { return counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** result, size_t alignment, size_t size) noexcept {
  void* pointer = counted(__libc_memalign(alignment, size));
  if (!pointer) return ENOMEM;
  *result = pointer;
  return 0;
}
void* valloc(size_t size) noexcept { return counted(__libc_memalign(4096, size)); }

}  // extern "C"

namespace bench_heap {
bool available() { return true; }
std::size_t current() { return inUse.load(); }
std::size_t peak() { return highest.load(); }
// Starting the peak at the heap in use lets peak() minus a current() read just before give the
// rise during the measured work.
void resetPeak() { highest.store(inUse.load()); }
}  // namespace bench_heap

#endif
