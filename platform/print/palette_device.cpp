// What an 8-bit palette printer makes of a bitmap: every colour becomes the nearest colour of the
// palette selected into its DC.
#include "platform/print/palette_device.h"

#include <cstring>
#include <unordered_map>

#include "platform/print/placement_image.h"

namespace print {
namespace {

// Snaps a bitmap's colours to a palette: the palette is read from the DC as a plain list, and the
// PaletteMapped constructor searches that list linearly for each colour table entry or distinct
// pixel colour. A converted bitmap lives in the object's own buffer, so its placement must not be
// used once the object is gone.
RGBQUAD nearest(const RGBQUAD& c, const std::vector<RGBQUAD>& palette) {
  RGBQUAD best = c;
  int best_distance = -1;
  for (const RGBQUAD& p : palette) {
    const int dr = p.rgbRed - c.rgbRed;
    const int dg = p.rgbGreen - c.rgbGreen;
    const int db = p.rgbBlue - c.rgbBlue;
    const int d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earlier entry on a tie: between (0,0,0) and (2,2,2), the
    // colour (1,1,1) is at distance 3 from both and takes whichever is listed first.
    if (best_distance < 0 || d < best_distance) {
      best = RGBQUAD{p.rgbBlue, p.rgbGreen, p.rgbRed, 0};
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

std::vector<RGBQUAD> selected_palette(HDC dc) {
  auto palette = static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL));
  if (palette == nullptr) return {};
  std::vector<PALETTEENTRY> entries(256);
  // The count returned, not the buffer size, bounds the loop below; a failed call returns 0 and
  // yields an empty list, which leaves a placement's colours unchanged.
  const UINT n = GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  std::vector<RGBQUAD> colors;
  for (UINT i = 0; i < n; ++i)
    colors.push_back(RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
  return colors;
}

PaletteMapped::PaletteMapped(const gdi::BitmapPlacement& p, const std::vector<RGBQUAD>& palette)
    : m_placement(p) {
  if (palette.empty()) return;
  const int bits = p.source.bits_per_pixel;
  if (bits == 1 || bits == 4 || bits == 8) {
    // One output entry per input entry, in the same order, keeps the pixels' indices valid.
    for (const RGBQUAD& c : p.source.colors) m_colors.push_back(nearest(c, palette));
    m_placement.source.colors = m_colors;
    return;
  }
  // Other formats: the source rectangle in 24 bits through the GDI's own conversion, then snapped.
  const PdfImage rgb = placement_image(p);  // RGB samples, mirrored already
  const int width = rgb.width;
  const int height = rgb.height;
  // DIB rows are padded to 4 bytes, unlike the packed input rows: a width of 3 needs 9 bytes and
  // gets (72 + 31) / 32 * 4 = 12.
  const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
  m_bits.assign(stride * static_cast<std::size_t>(height), 0);
  std::unordered_map<std::uint32_t, RGBQUAD> cache;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = rgb.samples.data() + static_cast<std::size_t>(y) * rgb.row_bytes();
    std::uint8_t* out = m_bits.data() + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const RGBQUAD c{in[x * 3 + 2], in[x * 3 + 1], in[x * 3], 0};
      const std::uint32_t key =
          (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
      // Repeated colours skip the palette search, which would otherwise run for every pixel.
      auto it = cache.find(key);
      if (it == cache.end()) it = cache.emplace(key, nearest(c, palette)).first;
      out[x * 3] = it->second.rgbBlue;
      out[x * 3 + 1] = it->second.rgbGreen;
      out[x * 3 + 2] = it->second.rgbRed;
    }
  }
  gdi::DibView view;
  view.width = width;
  view.height = height;
  view.bits_per_pixel = 24;
  view.compression = BI_RGB;
  view.top_row = m_bits.data();
  view.row_step = static_cast<std::ptrdiff_t>(stride);
  m_placement.source = view;
  // The copy holds just the source rectangle, so reading starts at its origin; the old offsets
  // would point outside it.
  m_placement.source_rect = RECT{0, 0, width, height};
  m_placement.mirror_x = false;  // the copy is mirrored already
  m_placement.mirror_y = false;
}

}  // namespace print
