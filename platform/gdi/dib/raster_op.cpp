// Ternary raster operations on stored pixel values.
#include "platform/gdi/dib/raster_op.h"

#include "platform/gdi/dib/primitives.h"

namespace gdi {

namespace {

/// Mathematical modulo: the tile position of any coordinate, negative ones included.
int wrap(std::int64_t v, int n) {
  const std::int64_t m = v % n;
  return static_cast<int>(m < 0 ? m + n : m);
}

}  // namespace

std::uint32_t Pattern::at(int x, int y) const {
  if (raw.size() == 1) return raw.front();
  const int tx = wrap(std::int64_t{x} - origin.x, width);
  const int ty = wrap(std::int64_t{y} - origin.y, height);
  return raw[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)];
}

std::uint32_t apply_rop3(BYTE code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  // The named operations the system uses most, then the general sum of minterms.
  switch (code) {
    case 0x00:
      return 0;
    case 0xFF:
      return ~0u;
    case 0xCC:
      return s;
    case 0xF0:
      return p;
    case 0x55:
      return ~d;
    case 0x5A:
      return p ^ d;
    case 0x66:
      return s ^ d;
    case 0x88:
      return s & d;
    case 0xEE:
      return s | d;
    case 0x33:
      return ~s;
    default:
      break;
  }
  std::uint32_t out = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return out;
}

BYTE rop3_from_rop2(int mix) {
  // The binary table (mix - 1) has bit 2p + d; the ternary one repeats it for both source values.
  const int table = (mix - 1) & 0x0F;
  BYTE code = 0;
  for (int i = 0; i < 8; ++i) {
    const int p = (i >> 2) & 1, d = i & 1;
    if ((table >> (2 * p + d)) & 1) code = static_cast<BYTE>(code | (1u << i));
  }
  return code;
}

void rop_row(const Surface& dst, int y, int x0, int n, const std::uint32_t* source, const RasterOp& op) {
  if (n <= 0) return;
  std::vector<std::uint32_t> d(static_cast<std::size_t>(n));
  if (rop_uses_destination(op.code)) read_raw_row(dst, y, x0, n, d.data());
  const bool solid = op.pattern.raw.size() == 1;
  const std::uint32_t p0 = op.pattern.raw.front();
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const std::uint32_t p = solid ? p0 : op.pattern.at(x0 + i, y);
    d[k] = apply_rop3(op.code, p, source ? source[k] : 0, d[k]);
  }
  write_raw_row(dst, y, x0, n, d.data());
}

void rop_rects(const Surface& dst, std::span<const RECT> rects, const RasterOp& op) {
  for (const RECT& r : rects) {
    for (int y = r.top; y < r.bottom; ++y) rop_row(dst, y, r.left, r.right - r.left, nullptr, op);
  }
}

}  // namespace gdi
