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

/// One axis of a placement handed to a printer driver: destination and source runs.
struct AxisRun {
  std::int64_t dest_first = 0;
  std::int64_t dest_len = 0;
  std::int64_t src_first = 0;
  std::int64_t src_len = 0;
};

/// Narrows a driver placement's axis to the destination pixels whose source pixel (by
/// driver_source_index, read backwards when mirrored) lies in [0, limit), and the source to the pixels
/// they take, so that a driver never reads outside its source. A run already inside is left as it is.
/// Returns false when no destination pixel maps inside.
bool fit_driver_axis(AxisRun& run, bool mirror, std::int64_t limit);

}  // namespace gdi
