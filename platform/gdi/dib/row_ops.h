// The row operations of one stored pixel size, picked once when a pixel format is made so that no row
// chooses its code by a switch on the format.
#pragma once

#include <cstdint>

#include "platform/gdi/dib/pixel_format.h"

namespace gdi {

/// Every operation works on n pixels of one row starting at pixel x0, all inside the row.
struct RowOps {
  /// Stored values, and back.
  void (*read_raw)(const BYTE* row, int x0, int n, std::uint32_t* out);
  void (*write_raw)(BYTE* row, int x0, int n, const std::uint32_t* in);
  /// Colours through the format's table or masks (no monochrome bitmap rules).
  void (*read_colors)(const PixelFormat& f, const BYTE* row, int x0, int n, Rgb* out);
  /// The same colours stored as 24-bit blue, green, red bytes at `out` (3n bytes, nothing beyond):
  /// the row conversion into a 24-bit page. Indexed formats look their colours up in the format's
  /// table, which is the lookup table of the blit.
  void (*to_bgr24)(const PixelFormat& f, const BYTE* row, int x0, int n, BYTE* out);
};

/// The operations of a stored format, with the vector loops of kernel::simd_level() at the call: a
/// format keeps the ones picked when it was made.
const RowOps& row_ops_for(PixelKind kind);

/// Stores n colours as 24-bit blue, green, red bytes at `out` (3n bytes, nothing beyond).
void store_bgr24(const Rgb* in, int n, BYTE* out);

}  // namespace gdi
