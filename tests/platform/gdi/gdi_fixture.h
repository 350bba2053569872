// Helpers for GDI tests: packed DIB headers of any format, and a memory DC holding a DIB section.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace gdi_test {

/// A BITMAPINFO with room for masks and a 256-entry colour table.
struct DibHeader {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};

  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
  DWORD* masks() { return reinterpret_cast<DWORD*>(colors); }
};

/// A header for width x height at bpp; a negative height makes it top-down. Indexed formats get a grey
/// ramp (entry i = i * 255 / (n - 1)) unless a table is given; masks make it BI_BITFIELDS.
inline DibHeader make_header(int width, int height, int bpp, std::vector<COLORREF> table = {},
                             std::vector<DWORD> masks = {}) {
  DibHeader h;
  h.header.biSize = sizeof(BITMAPINFOHEADER);
  h.header.biWidth = width;
  h.header.biHeight = height;
  h.header.biPlanes = 1;
  h.header.biBitCount = static_cast<WORD>(bpp);
  h.header.biCompression = masks.empty() ? BI_RGB : BI_BITFIELDS;
  if (!masks.empty()) {
    std::memcpy(h.masks(), masks.data(), 12);
  } else if (bpp <= 8) {
    const int n = 1 << bpp;
    for (int i = 0; i < n; ++i) {
      COLORREF c;
      if (!table.empty()) {
        c = i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)] : 0;
      } else {
        const BYTE v = static_cast<BYTE>(i * 255 / (n - 1));
        c = RGB(v, v, v);
      }
      h.colors[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
  }
  return h;
}

/// A DIB pixel format: bits per pixel, compression and, for BI_BITFIELDS, the red, green and blue masks.
struct DibFormat {
  int bpp;
  DWORD compression;
  DWORD masks[3];
};

/// Every uncompressed DIB format the raster engine reads and writes, bit fields included.
inline constexpr DibFormat kDibFormats[] = {{1, BI_RGB, {}},
                                            {4, BI_RGB, {}},
                                            {8, BI_RGB, {}},
                                            {16, BI_RGB, {}},
                                            {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
                                            {24, BI_RGB, {}},
                                            {32, BI_RGB, {}},
                                            {32, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000}}};

inline std::size_t stride_of(int width, int bpp) {
  return static_cast<std::size_t>(((width * bpp + 31) / 32) * 4);
}

/// A memory DC with a DIB section selected; everything is freed at the end of the scope.
class DibDc {
 public:
  explicit DibDc(const DibHeader& h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, h.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  DibDc(int width, int height, int bpp) : DibDc(make_header(width, height, bpp)) {}
  ~DibDc() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  DibDc(const DibDc&) = delete;
  DibDc& operator=(const DibDc&) = delete;

  BYTE* bytes() const { return static_cast<BYTE*>(bits); }

  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  HGDIOBJ old = nullptr;
};

/// Fills a whole 32-bit DC by SetPixel from a function of (x, y).
template <class F>
void paint(HDC dc, int width, int height, F color_at) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(dc, x, y, color_at(x, y));
}

/// The DC's pixels as text, a line per row: each colour of the legend as its letter, '?' for any other.
inline std::string picture(HDC dc, int w, int h, std::initializer_list<std::pair<COLORREF, char>> legend) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      char letter = '?';
      for (const auto& [color, ch] : legend) {
        if (color == c) letter = ch;
      }
      out += letter;
    }
    out += '\n';
  }
  return out;
}

}  // namespace gdi_test
