// Ternary raster operations: how a blit or fill combines pattern, source and destination bits.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/dib/pixel_format.h"

namespace gdi {

/// A brush as stored values of the destination's format: one value for a solid brush, a tile repeated
/// from `origin` (surface coordinates) for a pattern brush.
struct Pattern {
  int width = 1;
  int height = 1;
  std::vector<std::uint32_t> raw{0};
  POINT origin{0, 0};

  static Pattern solid(std::uint32_t value) { return Pattern{1, 1, {value}, POINT{0, 0}}; }
  std::uint32_t at(int x, int y) const;
};

/// A raster operation as it is applied: the operation byte (bits 16..23 of a ROP code) and the pattern.
struct RasterOp {
  BYTE code = 0xCC;
  Pattern pattern;
};

/// Bit i of the operation byte is the result for pattern, source and destination bits p, s, d with
/// i = 4p + 2s + d; applied to every bit of the stored values at once.
std::uint32_t apply_rop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d);

/// The operation byte of a ROP code.
constexpr BYTE rop3_code(DWORD rop) { return static_cast<BYTE>(rop >> 16); }
/// Whether the result depends on the source, the pattern, the destination.
constexpr bool rop_uses_source(BYTE code) { return ((code >> 2) ^ code) & 0x33; }
constexpr bool rop_uses_pattern(BYTE code) { return ((code >> 4) ^ code) & 0x0F; }
constexpr bool rop_uses_destination(BYTE code) { return ((code >> 1) ^ code) & 0x55; }

/// The operation byte of a binary mix mode (R2_BLACK..R2_WHITE): the pen or brush is the pattern.
BYTE rop3_from_rop2(int mix);

/// Combines n stored values of row y from x0 with the pattern and, when `source` is given, the source
/// (already stored values of the destination's format), and stores the results.
void rop_row(const Surface& dst, int y, int x0, int n, const std::uint32_t* source, const RasterOp& op);

/// rop_row over each rectangle (surface pixels, already clipped), with no source.
void rop_rects(const Surface& dst, std::span<const RECT> rects, const RasterOp& op);

}  // namespace gdi
