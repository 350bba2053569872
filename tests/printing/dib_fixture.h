// Builds packed DIBs and BMP files in memory for the printing tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace prn_test {

/// A packed DIB: the header block (header, masks, colour table) and the bits block, as the engine
/// takes them.
struct PackedDib {
  std::vector<BYTE> header;
  std::vector<BYTE> bits;
  int width = 0;
  int height = 0;  // always positive
  int bpp = 0;
  bool top_down = false;

  BITMAPINFOHEADER& info() { return *reinterpret_cast<BITMAPINFOHEADER*>(header.data()); }
  int stride() const { return (width * bpp + 31) / 32 * 4; }
  /// The stored row that shows picture row `row` (0 = top).
  BYTE* row(int row) {
    return bits.data() + static_cast<std::size_t>(top_down ? row : height - 1 - row) * stride();
  }

  /// Sets pixel (x, y) of the picture (y = 0 at the top) to a raw value of bpp bits.
  void set(int x, int y, std::uint32_t value) {
    BYTE* r = row(y);
    switch (bpp) {
      case 1: {
        const BYTE mask = static_cast<BYTE>(0x80 >> (x % 8));
        r[x / 8] = static_cast<BYTE>(value ? (r[x / 8] | mask) : (r[x / 8] & ~mask));
        break;
      }
      case 4:
        r[x / 2] = x % 2 == 0 ? static_cast<BYTE>((r[x / 2] & 0x0F) | (value << 4))
                              : static_cast<BYTE>((r[x / 2] & 0xF0) | (value & 0x0F));
        break;
      default:
        std::memcpy(r + static_cast<std::size_t>(x) * (bpp / 8), &value, bpp / 8);
        break;
    }
  }
  std::uint32_t get(int x, int y) {
    BYTE* r = row(y);
    switch (bpp) {
      case 1:
        return (r[x / 8] >> (7 - x % 8)) & 1;
      case 4:
        return x % 2 == 0 ? r[x / 2] >> 4 : r[x / 2] & 0x0F;
      default: {
        std::uint32_t v = 0;
        std::memcpy(&v, r + static_cast<std::size_t>(x) * (bpp / 8), bpp / 8);
        return v;
      }
    }
  }
};

/// A 40-byte-header DIB; `colors` entries follow the header (biClrUsed = their count unless
/// clr_used is given). Pixels start at 0.
inline PackedDib make_dib(int width, int height, int bpp, std::vector<RGBQUAD> colors = {},
                          bool top_down = false, DWORD compression = BI_RGB, std::vector<DWORD> masks = {}) {
  PackedDib d;
  d.width = width;
  d.height = height;
  d.bpp = bpp;
  d.top_down = top_down;
  d.header.resize(40 + 4 * masks.size() + 4 * colors.size());
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = top_down ? -height : height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  h.biCompression = compression;
  h.biClrUsed = static_cast<DWORD>(colors.size());
  std::memcpy(d.header.data(), &h, sizeof h);
  if (!masks.empty()) std::memcpy(d.header.data() + 40, masks.data(), 4 * masks.size());
  if (!colors.empty()) std::memcpy(d.header.data() + 40 + 4 * masks.size(), colors.data(), 4 * colors.size());
  d.bits.assign(static_cast<std::size_t>(d.stride()) * height, 0);
  return d;
}

/// The same image with a 12-byte core header and 3-byte table entries.
inline std::vector<BYTE> core_header_of(PackedDib& d) {
  std::vector<BYTE> out(12 + 3 * d.info().biClrUsed);
  BITMAPCOREHEADER c{12, static_cast<WORD>(d.width), static_cast<WORD>(d.height), 1,
                     static_cast<WORD>(d.bpp)};
  std::memcpy(out.data(), &c, sizeof c);
  for (DWORD i = 0; i < d.info().biClrUsed; ++i)
    std::memcpy(out.data() + 12 + 3 * i, d.header.data() + 40 + 4 * i, 3);
  return out;
}

/// A grey ramp of n entries, and a table with white at `white` and dark entries elsewhere.
inline std::vector<RGBQUAD> grey_table(int n) {
  std::vector<RGBQUAD> t(n);
  for (int i = 0; i < n; ++i) {
    const BYTE v = static_cast<BYTE>(n == 1 ? 0 : i * 255 / (n - 1));
    t[i] = RGBQUAD{v, v, v, 0};
  }
  return t;
}

/// A BMP file: the 14-byte file header, then header block and bits. `off_bits` overrides bfOffBits.
inline std::vector<BYTE> bmp_file(const std::vector<BYTE>& header, const std::vector<BYTE>& bits,
                                  DWORD off_bits = 0) {
  BITMAPFILEHEADER f{};
  f.bfType = 0x4D42;
  f.bfOffBits = off_bits != 0 ? off_bits : static_cast<DWORD>(14 + header.size());
  f.bfSize = static_cast<DWORD>(14 + header.size() + bits.size());
  std::vector<BYTE> out(sizeof f);
  std::memcpy(out.data(), &f, sizeof f);
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

}  // namespace prn_test
