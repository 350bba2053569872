// Pixel formats: masks, colour tables and the conversions between stored values and colours.
#include "platform/gdi/dib/pixel_format.h"

#include <bit>
#include <limits>

#include "platform/gdi/dib/row_ops.h"

namespace gdi {

namespace {

// Builds the description of a stored pixel format and converts single values between that format
// and colours. PixelFormat::make picks the kind from the bit count, fills a colour table or the
// channel masks, which masks_valid checks first, and binds the matching row operations. decode and
// encode then rely on what make prepared: indexed kinds use the table, the 24-bit and default
// 32-bit kinds pass the colour through, and the others shift each channel by its mask.
bool masks_valid(const DWORD* masks, int bpp) {
  for (int i = 0; i < 3; ++i) {
    const DWORD m = masks[i];
    if (m == 0) return false;
    if (bpp == 16 && (m >> 16) != 0) return false;
    // A mask must be one run of set bits.
    const DWORD shifted = m >> std::countr_zero(m);
    // Adding 1 to a solid run of ones clears the whole run, so the AND is 0: 0x1F & 0x20. A gap
    // leaves a bit over: 5 & 6 = 4.
    if ((shifted & (shifted + 1)) != 0) return false;
  }
  return true;
}

}  // namespace

std::int64_t dib_stride(std::int64_t width, int bits_per_pixel) {
  if (width < 0 || bits_per_pixel <= 0) return -1;
  const std::int64_t bits = width * bits_per_pixel;
  if (bits / bits_per_pixel != width) return -1;
  // Rounds up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 units, 12
  // bytes.
  return ((bits + 31) / 32) * 4;
}

// The pointer has no initial value of its own. Binding it to the operations of the default kind
// lets ops() be used before make has filled the format.
PixelFormat::PixelFormat() : m_ops(&row_ops_for(PixelKind::Bgr32)) {}

bool PixelFormat::make(int bpp, DWORD compression, const DWORD* masks, std::span<const Rgb> colors,
                       PixelFormat& out) {
  // Built aside and moved to the output only at the end, so a refused format leaves the caller's
  // object untouched.
  PixelFormat f;
  f.m_bpp = bpp;
  f.m_compression = compression;
  switch (bpp) {
    case 1:
      f.m_kind = PixelKind::Index1;
      break;
    case 4:
      f.m_kind = PixelKind::Index4;
      break;
    case 8:
      f.m_kind = PixelKind::Index8;
      break;
    case 16:
      f.m_kind = PixelKind::Bits16;
      break;
    case 24:
      f.m_kind = PixelKind::Bgr24;
      break;
    case 32:
      f.m_kind = PixelKind::Bgr32;
      break;
    default:
      return false;
  }
  if (compression == BI_BITFIELDS && bpp != 16 && bpp != 32) return false;
  if (compression != BI_RGB && compression != BI_BITFIELDS) return false;
  if (bpp <= 8) {
    // The table has its full power-of-two size however few colours are supplied; decode depends on
    // that, and surplus colours are ignored.
    f.m_colors.assign(std::size_t{1} << bpp, 0);
    for (std::size_t i = 0; i < colors.size() && i < f.m_colors.size(); ++i) f.m_colors[i] = colors[i];
  }
  if (bpp == 16 || bpp == 32) {
    if (compression == BI_BITFIELDS && masks) {
      if (!masks_valid(masks, bpp)) return false;
      f.m_masks = {masks[0], masks[1], masks[2]};
    } else if (bpp == 16) {
      f.m_masks = {0x7C00, 0x03E0, 0x001F};
    } else {
      f.m_masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    for (int i = 0; i < 3; ++i) {
      f.m_channels[i].shift = std::countr_zero(f.m_masks[i]);
      f.m_channels[i].bits = std::popcount(f.m_masks[i]);
    }
    // Decided by the masks and not by the compression, so a bit-field DIB that spells out the
    // default masks gets the Bgr32 operations as well.
    if (bpp == 32 && f.m_masks == std::array<DWORD, 3>{0xFF0000, 0x00FF00, 0x0000FF}) {
      f.m_kind = PixelKind::Bgr32;
    } else if (bpp == 32) {
      f.m_kind = PixelKind::Bits32;
    }
  }
  f.m_ops = &row_ops_for(f.m_kind);
  out = std::move(f);
  return true;
}

Rgb PixelFormat::decode(std::uint32_t raw) const {
  switch (m_kind) {
    case PixelKind::Index1:
    case PixelKind::Index4:
    case PixelKind::Index8:
      // Since the size is a power of two, size - 1 works as a bit mask and keeps the index inside
      // the table: with 16 entries, raw 0x1F reads entry 15.
      return m_colors[raw & (m_colors.size() - 1)];
    case PixelKind::Bgr24:
    case PixelKind::Bgr32:
      return raw & 0xFFFFFF;
    case PixelKind::Bits16:
    case PixelKind::Bits32:
      break;
  }
  unsigned c[3];
  for (int i = 0; i < 3; ++i) {
    const Channel& ch = m_channels[i];
    const std::uint32_t v = (raw & m_masks[i]) >> ch.shift;
    if (ch.bits >= 8) {
      c[i] = v >> (ch.bits - 8);
    } else {
      // Widen by repeating the bits, so that full scale stays full scale (31 -> 255).
      std::uint32_t wide = 0;
      // A 5-bit 16 is repeated to 16 * 32 + 16 = 528, 10 bits in total, and the shift by 2 below
      // gives 132. The loop ends because masks_valid refuses empty masks, so a channel has at
      // least one bit.
      for (int filled = 0; filled < 8; filled += ch.bits) wide = (wide << ch.bits) | v;
      const int total = ((8 + ch.bits - 1) / ch.bits) * ch.bits;
      c[i] = wide >> (total - 8);
    }
  }
  return make_rgb(c[0], c[1], c[2]);
}

std::uint32_t PixelFormat::encode(Rgb color) const {
  switch (m_kind) {
    case PixelKind::Index1:
    case PixelKind::Index4:
    case PixelKind::Index8:
      return nearest_index(color);
    case PixelKind::Bgr24:
    case PixelKind::Bgr32:
      return color & 0xFFFFFF;
    case PixelKind::Bits16:
    case PixelKind::Bits32:
      break;
  }
  const unsigned c[3] = {red_of(color), green_of(color), blue_of(color)};
  std::uint32_t raw = 0;
  for (int i = 0; i < 3; ++i) {
    const Channel& ch = m_channels[i];
    std::uint32_t v = 0;
    if (ch.bits <= 8) {
      // The low bits are dropped without rounding: 200 in a 5-bit channel is stored as 25, which
      // decode widens to 206.
      v = c[i] >> (8 - ch.bits);
    } else {
      // Channels wider than 8 bits repeat the byte and keep the top bits: for 10 bits, 255 becomes
      // 0xFFFF and the shift by 6 leaves 1023, so full scale is preserved.
      for (int filled = 0; filled < ch.bits; filled += 8) v = (v << 8) | c[i];
      const int total = ((ch.bits + 7) / 8) * 8;
      v >>= total - ch.bits;
    }
    raw |= (v << ch.shift) & m_masks[i];
  }
  return raw;
}

std::uint32_t PixelFormat::nearest_index(Rgb color) const {
  std::uint32_t best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < m_colors.size(); ++i) {
    const int d = colour_distance(m_colors[i], color);
    // The strict comparison keeps the first of several equally near entries, so duplicate colours
    // resolve to the lowest index.
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<std::uint32_t>(i);
      if (d == 0) break;
    }
  }
  return best;
}

bool PixelFormat::same_layout(const PixelFormat& other) const {
  // Compression is left out on purpose of layout: BI_RGB and bit fields with equal masks store the
  // same bits. Equal table sizes are not enough, as the colours must match for raw values to mean
  // the same.
  return m_bpp == other.m_bpp && m_kind == other.m_kind && m_masks == other.m_masks &&
         m_colors == other.m_colors && mono_ddb == other.mono_ddb;
}

}  // namespace gdi
