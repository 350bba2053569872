// The form printer's colour step: the colour count and packing of a band bitmap into the smallest
// output depth.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/wingdi.h"
#include "printing/bands/PrnBands.h"

namespace prn_form {

using prn_bands::dib_stride;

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
/// table is table[0 .. count) for 1, 4 and 8 bits. out holds stride * rows bytes of any contents: every
/// byte is written, row padding as 0. Every sampled colour must be in the table.
void pack_band(const Band24& band, std::span<const std::int32_t> columns, std::span<const std::int32_t> rows,
               WORD depth, const RGBQUAD* table, int count, BYTE* out);

}  // namespace prn_form
