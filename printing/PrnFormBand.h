// The form printer's band arithmetic: exact band geometry per axis, and the colour count and packing
// of a band bitmap into the smallest output depth.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace prn_form {

/// One axis of one band. Destination offsets count from the destination rectangle's left (top) edge,
/// form pixels from the form's full-extent left (top) edge.
///
/// Without WinStretch the output has destination resolution divided by the reduction R, on a grid of
/// R-unit cells anchored at the destination's edge: cell k covers offsets kR .. kR + R - 1 and shows
/// form pixel floor(kR * F / D). A band holds every cell that meets its tile, so a pixel of the page
/// never depends on where a band or a poster page starts. With WinStretch the band holds every R-th
/// form pixel whose footprint meets the tile and the driver stretches them over that footprint.
struct BandAxis {
  std::int64_t band_offset = 0;       // first form pixel held by the band bitmap
  std::int32_t band_size = 0;         // band bitmap pixels
  std::vector<std::int32_t> samples;  // per output pixel: the band bitmap pixel it shows
  std::int64_t dest_start = 0;        // the output's footprint, relative to the destination's edge
  std::int64_t dest_end = 0;
  std::int32_t out_size() const { return static_cast<std::int32_t>(samples.size()); }
};

/// Plans one axis for the tile [tile_start, tile_end) (0 <= start < end <= dest_size) of a destination
/// dest_size units long showing form_size pixels; a reduction below 1 is used as 1. False when a size
/// does not fit a signed 32-bit value or the arguments are out of range.
bool plan_axis(std::int64_t tile_start, std::int64_t tile_end, std::int64_t dest_size, std::int64_t form_size,
               std::int32_t reduction, bool win_stretch, BandAxis& axis);

/// Bytes of one row of a DIB: ((width * bits + 31) / 32) * 4, in 64 bits.
constexpr std::int64_t dib_stride(std::int64_t width, int bits_per_pixel) {
  return (width * bits_per_pixel + 31) / 32 * 4;
}

/// A bottom-up 24-bit bitmap as the band callback reads it.
struct Band24 {
  const BYTE* bits = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  const BYTE* row(std::int32_t top_row) const {
    return bits + static_cast<std::int64_t>(height - 1 - top_row) * dib_stride(width, 24);
  }
};

/// The most colours counted: one more than an 8-bit table holds, which decides for 24 bits.
constexpr int kMaxCountedColors = 257;

/// Writes the band's distinct colours into table (room for 257 entries, reserved bytes 0) in the order
/// first met, rows from the top, and returns their number; stops at the 257th.
int count_band_colors(const Band24& band, RGBQUAD* table);

/// 1, 4, 8 or 24 bits per pixel for a colour count.
WORD depth_for_colors(int count);

/// Packs the sampled pixels (row by row from the top) into a bottom-up DIB of the depth, whose colour
/// table is table[0 .. count) for 1, 4 and 8 bits. out holds stride * rows bytes, zero-filled. Every
/// sampled colour must be in the table.
void pack_band(const Band24& band, std::span<const std::int32_t> columns, std::span<const std::int32_t> rows,
               WORD depth, const RGBQUAD* table, int count, BYTE* out);

}  // namespace prn_form
