// Exact band geometry of the form printer: which form pixels a band holds and where its output goes.
#include <algorithm>
#include <limits>

#include "printing/PrnFormBand.h"

namespace prn_form {

namespace {

// Products of a destination offset (below 2^32) and a form size (below 2^31), and of the widened
// footprints, need more than 63 bits at the extremes.
using Wide = __int128;

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::int64_t floor_div(Wide n, Wide d) { return static_cast<std::int64_t>(n / d); }  // n >= 0, d > 0
std::int64_t ceil_div(Wide n, Wide d) { return static_cast<std::int64_t>((n + d - 1) / d); }

}  // namespace

bool plan_axis(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_size, std::int64_t form_size,
               std::int32_t reduction, bool win_stretch, BandAxis& axis) {
  axis = BandAxis{};
  if (dest_size < 1 || form_size < 1 || tile_start < 0 || tile_end <= tile_start || tile_end > dest_size) {
    return false;
  }
  const Wide d = dest_size;
  const Wide f = form_size;

  if (!win_stretch) {
    // A cell larger than the destination shows the same single pixel as one exactly that large.
    const std::int64_t r = std::clamp<std::int64_t>(reduction, 1, dest_size);
    const std::int64_t first_cell = tile_start / r;
    const std::int64_t last_cell = (tile_end - 1) / r;
    const std::int64_t cells = last_cell - first_cell + 1;
    const std::int64_t first_pixel = floor_div(Wide{first_cell} * r * f, d);
    const std::int64_t last_pixel = floor_div(Wide{last_cell} * r * f, d);
    if (cells > kInt32Max || last_pixel - first_pixel + 1 > kInt32Max) return false;
    axis.band_offset = first_pixel;
    axis.band_size = static_cast<std::int32_t>(last_pixel - first_pixel + 1);
    axis.samples.resize(static_cast<std::size_t>(cells));
    for (std::int64_t k = 0; k < cells; ++k) {
      axis.samples[static_cast<std::size_t>(k)] =
          static_cast<std::int32_t>(floor_div(Wide{first_cell + k} * r * f, d) - first_pixel);
    }
    axis.dest_start = first_cell * r;
    axis.dest_end = (last_cell + 1) * r;
    return true;
  }

  // Every form pixel whose footprint [p * D / F, (p + 1) * D / F) meets the tile, every R-th of them.
  const std::int64_t r = std::clamp<std::int64_t>(reduction, 1, form_size);
  const std::int64_t first_pixel = floor_div(Wide{tile_start} * f, d);
  const std::int64_t end_pixel = ceil_div(Wide{tile_end} * f, d);
  const std::int64_t count = (end_pixel - first_pixel + r - 1) / r;
  const std::int64_t band_size = (count - 1) * r + 1;
  if (count > kInt32Max || band_size > kInt32Max) return false;
  axis.band_offset = first_pixel;
  axis.band_size = static_cast<std::int32_t>(band_size);
  axis.samples.resize(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    axis.samples[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(i * r);
  }
  axis.dest_start = ceil_div(Wide{first_pixel} * d, f);
  axis.dest_end = ceil_div(Wide{first_pixel + count * r} * d, f);
  return true;
}

}  // namespace prn_form
