// Colour values inside the GDI: 0x00RRGGBB words, and their conversion from and to COLORREF.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"

namespace gdi {

/// A colour as 0x00RRGGBB, the order of a 32-bit BI_RGB pixel.
using Rgb = std::uint32_t;

constexpr Rgb make_rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }
constexpr unsigned red_of(Rgb c) { return (c >> 16) & 0xFF; }
constexpr unsigned green_of(Rgb c) { return (c >> 8) & 0xFF; }
constexpr unsigned blue_of(Rgb c) { return c & 0xFF; }

constexpr Rgb rgb_from_colorref(COLORREF c) { return make_rgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
constexpr COLORREF colorref_from_rgb(Rgb c) {
  return RGB(static_cast<BYTE>(red_of(c)), static_cast<BYTE>(green_of(c)), static_cast<BYTE>(blue_of(c)));
}
constexpr Rgb rgb_from_quad(const RGBQUAD& q) { return make_rgb(q.rgbRed, q.rgbGreen, q.rgbBlue); }

/// Squared distance in RGB space, for nearest-colour searches.
constexpr int colour_distance(Rgb a, Rgb b) {
  const int dr = int(red_of(a)) - int(red_of(b));
  const int dg = int(green_of(a)) - int(green_of(b));
  const int db = int(blue_of(a)) - int(blue_of(b));
  return dr * dr + dg * dg + db * db;
}

}  // namespace gdi
