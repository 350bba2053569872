// What an 8-bit palette printer makes of a bitmap: every colour becomes the nearest colour of the
// palette selected into its DC.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/printer_dc.h"

namespace print {

/// The entries of the palette selected into `dc` (the default palette when none was selected).
std::vector<RGBQUAD> selected_palette(HDC dc);

/// A placement whose colours have been snapped to `palette` (nearest by squared RGB distance). Indexed
/// sources keep their pixels and get a snapped colour table; the others are converted to 24 bits and
/// snapped pixel by pixel, the placement then reading a copy of its source rectangle.
class PaletteMapped {
 public:
  PaletteMapped(const gdi::BitmapPlacement& placement, const std::vector<RGBQUAD>& palette);
  const gdi::BitmapPlacement& placement() const { return m_placement; }

 private:
  gdi::BitmapPlacement m_placement;
  std::vector<RGBQUAD> m_colors;
  std::vector<std::uint8_t> m_bits;
};

}  // namespace print
