// The stretch mappings, written once and shared by every blit.
#include "platform/gdi/dib/stretch_map.h"

namespace gdi {

// Doubling numerator and denominator turns the half-pixel offset into the odd factor 2d + 1. For
// src 3 and dst 5, d = 0..4 gives 0, 0, 1, 2, 2. dst must not be zero.
int stretch_source_index(std::int64_t d, std::int64_t src, std::int64_t dst) {
  return static_cast<int>(((2 * d + 1) * src) / (2 * dst));
}

SourceSpan stretch_source_span(std::int64_t d, std::int64_t src, std::int64_t dst) {
  if (src <= dst) {
    const int s = stretch_source_index(d, src, dst);
    return SourceSpan{s, s + 1};
  }
  // Shrinking 5 pixels to 2 has indices 1 and 3, but the spans are [0, 3) and [3, 5): without the
  // two end cases source pixel 0 would be dropped.
  const int first = d == 0 ? 0 : stretch_source_index(d, src, dst);
  const int last = d + 1 >= dst ? static_cast<int>(src) : stretch_source_index(d + 1, src, dst);
  return SourceSpan{first, last};
}

int driver_source_index(std::int64_t d, std::int64_t src, std::int64_t dst) {
  return static_cast<int>((d * src) / dst);
}

// The run is written only after the last failure check, so it is unchanged whenever false is
// returned.
bool fit_driver_axis(AxisRun& run, bool mirror, std::int64_t limit) {
  if (run.dest_len <= 0 || run.src_len <= 0 || limit <= 0) return false;
  if (run.src_first >= 0 && run.src_first + run.src_len <= limit) return true;
  const std::int64_t len = run.dest_len;
  auto source_of = [&](std::int64_t d) {
    const std::int64_t m = mirror ? len - 1 - d : d;
    return run.src_first + driver_source_index(m, run.src_len, len);
  };
  // The mapping is monotonic, so the pixels that land inside form one run: find its ends by bisection.
  auto first_where = [&](auto pred) {
    // Gives the first d that satisfies pred, or len when none does.
    std::int64_t lo = 0, hi = len;
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (pred(source_of(mid))) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  };
  // Mirrored sources fall as d grows, so the run enters below limit and leaves below 0.
  const std::int64_t begin = mirror ? first_where([&](std::int64_t s) { return s < limit; })
                                    : first_where([](std::int64_t s) { return s >= 0; });
  const std::int64_t end = mirror ? first_where([](std::int64_t s) { return s < 0; })
                                  : first_where([&](std::int64_t s) { return s >= limit; });
  if (begin >= end) return false;
  const std::int64_t a = source_of(begin);
  const std::int64_t b = source_of(end - 1);
  run.dest_first += begin;
  run.dest_len = end - begin;
  // For dest_len 4, src_first -2, src_len 4 and limit 10 the sources are -2, -1, 0, 1, leaving two
  // pixels from source 0.
  run.src_first = a < b ? a : b;
  run.src_len = (a < b ? b : a) - run.src_first + 1;
  return true;
}

}  // namespace gdi
