// The process's heap in use and its peak since the last reset, counted by malloc, calloc, realloc,
// memalign and free of this executable, which stand in for the C library's own for every library it
// loads. Nothing is counted under AddressSanitizer, which has its own allocator (available() then says so).
#pragma once

#include <cstddef>

namespace bench_heap {

bool available();
std::size_t current();
std::size_t peak();
void resetPeak();  // the peak becomes the heap in use now

}  // namespace bench_heap
