// The exact band geometry both engines use: which source pixels a band holds and where it is drawn.
#include <algorithm>
#include <limits>

#include "printing/bands/PrnBands.h"

namespace prn_bands {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMaxDest = (std::int64_t{1} << 32) - 1;  // a side of the 32-bit plane

// floor and ceil of q * num / den for q, num >= 0 and den > 0. The quotient is split at den first, so
// the one product formed is below den * num: below 2^63 for a destination below 2^32 and a source
// below 2^31, however far q runs past den (a footprint's end reaches almost 2 * den).
std::int64_t scaled_floor(std::int64_t q, std::int64_t num, std::int64_t den) {
  return q / den * num + q % den * num / den;
}
std::int64_t scaled_ceil(std::int64_t q, std::int64_t num, std::int64_t den) {
  return q / den * num + (q % den * num + den - 1) / den;
}

bool plan_at_destination(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_size,
                         std::int64_t source_size, std::int32_t reduction, BandAxis& axis) {
  // A cell longer than the destination shows the same single pixel as one exactly that long.
  const std::int64_t r = std::clamp<std::int64_t>(reduction, 1, dest_size);
  const std::int64_t first_cell = tile_start / r;
  const std::int64_t last_cell = (tile_end - 1) / r;
  const std::int64_t cells = last_cell - first_cell + 1;
  if (cells > kInt32Max) return false;
  const std::int64_t first_pixel = scaled_floor(first_cell * r, source_size, dest_size);
  const std::int64_t last_pixel = scaled_floor(last_cell * r, source_size, dest_size);
  axis.first = first_pixel;
  axis.span = static_cast<std::int32_t>(last_pixel - first_pixel + 1);
  axis.factor = r;
  axis.samples.resize(static_cast<std::size_t>(cells));
  for (std::int64_t k = 0; k < cells; ++k) {
    axis.samples[static_cast<std::size_t>(k)] =
        static_cast<std::int32_t>(scaled_floor((first_cell + k) * r, source_size, dest_size) - first_pixel);
  }
  axis.draw_start = first_cell * r;
  axis.draw_end = (last_cell + 1) * r;
  return true;
}

bool plan_at_source(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_size,
                    std::int64_t source_size, std::int32_t reduction, BandAxis& axis) {
  const std::int64_t r = std::clamp<std::int64_t>(reduction, 1, source_size);
  const std::int64_t first = scaled_floor(tile_start, source_size, dest_size);
  const std::int64_t end = scaled_ceil(tile_end, source_size, dest_size);
  const std::int64_t count = (end - first + r - 1) / r;
  if (count > kInt32Max) return false;
  axis.first = first;
  axis.span = static_cast<std::int32_t>((count - 1) * r + 1);
  axis.factor = r;
  axis.samples.resize(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i)
    axis.samples[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(i * r);
  // Each sample stands for the R pixels from it on, so every band has the same scale; the last one may
  // reach past the tile and the destination, and the tile's clip cuts it.
  axis.draw_start = scaled_ceil(first, dest_size, source_size);
  axis.draw_end = scaled_ceil(first + count * r, dest_size, source_size);
  return true;
}

}  // namespace

bool plan_axis(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_size,
               std::int64_t source_size, std::int32_t reduction, Sampling sampling, BandAxis& axis) {
  axis = BandAxis{};
  if (dest_size < 1 || dest_size > kMaxDest || source_size < 1 || source_size > kInt32Max || tile_start < 0 ||
      tile_end <= tile_start || tile_end > dest_size) {
    return false;
  }
  return sampling == Sampling::AtDestination
             ? plan_at_destination(tile_start, tile_end, dest_size, source_size, reduction, axis)
             : plan_at_source(tile_start, tile_end, dest_size, source_size, reduction, axis);
}

}  // namespace prn_bands
