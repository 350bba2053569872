// Heap accounting for the memory benchmarks: the bytes live on the heap now and at their peak.
#pragma once

#include <cstdint>

namespace bench {

/// Bytes of heap blocks live now (malloc_usable_size of each), across the whole process.
std::int64_t heap_live();
/// The largest heap_live() since the last reset_heap_peak().
std::int64_t heap_peak();
/// Starts a new peak from what is live now.
void reset_heap_peak();

}  // namespace bench
