// Row copies whose stores bypass the cache, for destinations read back only much later.
#pragma once

#include <cstddef>

#include "platform/kernel/wintypes.h"

namespace gdi {

/// Copies n bytes from `src` to `dst` (which must not overlap) with stores that go straight to memory.
/// A printer's page is written band by band and read only when the page ends: plain stores would first
/// read each of its lines in and then push the band the caller is working on out of the cache. Call
/// stream_fence() once the last row is copied.
void stream_copy(BYTE* dst, const BYTE* src, std::size_t n);

/// Orders the streamed stores before any store or load that follows.
void stream_fence();

}  // namespace gdi
