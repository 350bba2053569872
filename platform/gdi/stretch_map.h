// Which source pixel a destination pixel takes when a bitmap is stretched.
#pragma once

#include <cstdint>

namespace gdi {

/// Screen and memory DCs: destination pixel d of a run `dst` long over `src` source pixels takes source
/// pixel floor((d + 0.5) * src / dst), computed exactly in integers.
int stretch_source_index(std::int64_t d, std::int64_t src, std::int64_t dst);

/// The source pixels [first, last) that shrinking folds into destination pixel d: from this pixel's
/// index up to the next one's, the first run starting at 0 and the last ending at src. When enlarging or
/// copying it is the single pixel of stretch_source_index.
struct SourceSpan {
  int first = 0;
  int last = 0;
};
SourceSpan stretch_source_span(std::int64_t d, std::int64_t src, std::int64_t dst);

/// Printer drivers: destination pixel d takes source pixel floor(d * src / dst), never combining.
int driver_source_index(std::int64_t d, std::int64_t src, std::int64_t dst);

}  // namespace gdi
