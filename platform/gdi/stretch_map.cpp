// The stretch mappings, written once and shared by every blit.
#include "platform/gdi/stretch_map.h"

namespace gdi {

int stretch_source_index(std::int64_t d, std::int64_t src, std::int64_t dst) {
  // Doubling both parts keeps the half-pixel centre exact: shrinking 10 pixels to 4 gives 3 * 10 /
  // 8 = 3 for d = 1.
  return static_cast<int>(((2 * d + 1) * src) / (2 * dst));
}

SourceSpan stretch_source_span(std::int64_t d, std::int64_t src, std::int64_t dst) {
  if (src <= dst) {
    const int s = stretch_source_index(d, src, dst);
    return SourceSpan{s, s + 1};
  }
  const int first = d == 0 ? 0 : stretch_source_index(d, src, dst);
  // Runs meet without gap or overlap: 10 to 4 gives [0, 3), [3, 6), [6, 8) and [8, 10).
  const int last = d + 1 >= dst ? static_cast<int>(src) : stretch_source_index(d + 1, src, dst);
  return SourceSpan{first, last};
}

int driver_source_index(std::int64_t d, std::int64_t src, std::int64_t dst) {
  return static_cast<int>((d * src) / dst);
}

}  // namespace gdi
