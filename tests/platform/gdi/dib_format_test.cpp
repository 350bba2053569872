// Every DIB format, both row orders: drawing lands straight in the caller's bits in the DIB's own
// layout, and StretchDIBits converts between every pair of formats pixel-exactly.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;
using gdi_test::DibHeader;
using gdi_test::make_header;
using gdi_test::stride_of;

namespace {

// Colours every format below stores exactly (the indexed formats carry them in their tables).
const std::vector<COLORREF> kColours = {RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),
                                        RGB(0, 255, 0),   RGB(0, 0, 255),     RGB(255, 255, 0),
                                        RGB(0, 255, 255), RGB(255, 0, 255)};

struct Format {
  std::string name;
  int bpp;
  std::vector<DWORD> masks;  // empty: BI_RGB

  std::vector<COLORREF> table() const {
    if (bpp == 1) return {RGB(0, 0, 0), RGB(255, 255, 255)};
    return bpp <= 8 ? kColours : std::vector<COLORREF>{};
  }
  std::vector<COLORREF> colours() const { return bpp == 1 ? table() : kColours; }
  DibHeader header(int width, int height) const { return make_header(width, height, bpp, table(), masks); }

  std::vector<DWORD> effective_masks() const {
    if (!masks.empty()) return masks;
    if (bpp == 16) return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
  }

  // An encoder and decoder of the test's own, written from the BMP format rather than from the GDI.
  DWORD encode(COLORREF c) const {
    if (bpp <= 8) {
      const auto t = table();
      for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == c) return static_cast<DWORD>(i);
      ADD_FAILURE() << "colour not in table";
      return 0;
    }
    if (bpp == 24) return (DWORD{GetRValue(c)} << 16) | (DWORD{GetGValue(c)} << 8) | GetBValue(c);
    const auto m = effective_masks();
    const BYTE channel[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    DWORD raw = 0;
    for (int i = 0; i < 3; ++i) {
      const int bits = std::popcount(m[i]);
      raw |= (DWORD{channel[i]} >> (8 - bits) << std::countr_zero(m[i])) & m[i];
    }
    return raw;
  }

  DWORD read_raw(const BYTE* row, int x) const {
    switch (bpp) {
      case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
      case 4:
        return x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
      case 8:
        return row[x];
      case 16:
        return row[2 * x] | (row[2 * x + 1] << 8);
      case 24:
        return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
      default:
        return row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) | (DWORD{row[4 * x + 3]} << 24);
    }
  }

  void write_raw(BYTE* row, int x, DWORD v) const {
    switch (bpp) {
      case 1:
        row[x / 8] = static_cast<BYTE>((row[x / 8] & ~(0x80 >> x % 8)) | (v << (7 - x % 8)));
        break;
      case 4:
        row[x / 2] = static_cast<BYTE>(x % 2 ? (row[x / 2] & 0xF0) | v : (row[x / 2] & 0x0F) | (v << 4));
        break;
      case 8:
        row[x] = static_cast<BYTE>(v);
        break;
      case 16:
        row[2 * x] = static_cast<BYTE>(v), row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        break;
      case 24:
        for (int i = 0; i < 3; ++i) row[3 * x + i] = static_cast<BYTE>(v >> (8 * i));
        break;
      default:
        for (int i = 0; i < 4; ++i) row[4 * x + i] = static_cast<BYTE>(v >> (8 * i));
    }
  }
};

const std::vector<Format> kFormats = {
    {"1", 1, {}},
    {"4", 4, {}},
    {"8", 8, {}},
    {"16-555", 16, {}},
    {"16-565", 16, {0xF800, 0x07E0, 0x001F}},
    {"24", 24, {}},
    {"32", 32, {}},
    {"32-bgr-fields", 32, {0x0000FF, 0x00FF00, 0xFF0000}},
};

/// Start of picture row y (from the top) in a DIB's bits.
BYTE* row_of(BYTE* bits, int y, int width, int height, int bpp, bool top_down) {
  return bits + stride_of(width, bpp) * static_cast<std::size_t>(top_down ? y : height - 1 - y);
}

COLORREF pattern(const Format& f, int x, int y) {
  const auto c = f.colours();
  return c[static_cast<std::size_t>(x * 3 + y * 5) % c.size()];
}

COLORREF nearest(const Format& f, COLORREF c) {
  COLORREF best = 0;
  int best_d = 1 << 30;
  for (COLORREF t : f.colours()) {
    const int dr = GetRValue(t) - GetRValue(c), dg = GetGValue(t) - GetGValue(c),
              db = GetBValue(t) - GetBValue(c);
    const int d = dr * dr + dg * dg + db * db;
    if (d < best_d) best_d = d, best = t;
  }
  return best;
}

constexpr int kW = 13;  // odd, so that rows end in padding
constexpr int kH = 5;

TEST(DibFormats, DrawingWritesTheCallersBitsInTheDibsOwnLayout) {
  for (const auto& f : kFormats) {
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(f.name + (top_down ? " top-down" : " bottom-up"));
      DibDc d(f.header(kW, top_down ? -kH : kH));
      ASSERT_NE(d.bits, nullptr);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) SetPixel(d.dc, x, y, pattern(f, x, y));
      EXPECT_TRUE(PatBlt(d.dc, 2, 1, 3, 2, WHITENESS));
      for (int y = 0; y < kH; ++y) {
        const BYTE* row = row_of(d.bytes(), y, kW, kH, f.bpp, top_down);
        for (int x = 0; x < kW; ++x) {
          const bool white = x >= 2 && x < 5 && y >= 1 && y < 3;
          const COLORREF want = white ? RGB(255, 255, 255) : pattern(f, x, y);
          ASSERT_EQ(f.read_raw(row, x), f.encode(want)) << x << "," << y;
          ASSERT_EQ(GetPixel(d.dc, x, y), want) << x << "," << y;
        }
        // Padding after the last pixel stays as it was.
        const std::size_t used_bits = static_cast<std::size_t>(kW * f.bpp);
        for (std::size_t b = (used_bits + 7) / 8; b < stride_of(kW, f.bpp); ++b) ASSERT_EQ(row[b], 0) << b;
      }
    }
  }
}

TEST(DibFormats, StretchDibitsConvertsBetweenEveryPairOfFormats) {
  for (const auto& from : kFormats) {
    for (bool top_down : {false, true}) {
      // The source DIB is written by the test's own encoder.
      const DibHeader h = from.header(kW, top_down ? -kH : kH);
      std::vector<BYTE> bits(stride_of(kW, from.bpp) * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          from.write_raw(row_of(bits.data(), y, kW, kH, from.bpp, top_down), x,
                         from.encode(pattern(from, x, y)));
      for (const auto& to : kFormats) {
        SCOPED_TRACE(from.name + (top_down ? " top-down" : " bottom-up") + " -> " + to.name);
        DibDc d(to.header(kW, kH));
        ASSERT_EQ(
            StretchDIBits(d.dc, 0, 0, kW, kH, 0, 0, kW, kH, bits.data(), h.info(), DIB_RGB_COLORS, SRCCOPY),
            kH);
        for (int y = 0; y < kH; ++y) {
          const BYTE* row = row_of(d.bytes(), y, kW, kH, to.bpp, false);
          for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(to.read_raw(row, x), to.encode(nearest(to, pattern(from, x, y)))) << x << "," << y;
          }
        }
      }
    }
  }
}

/// One drawing script: fills, shapes, lines, text, an overlapping copy and a shrink, all in colours
/// every format stores.
void draw_script(HDC dc) {
  PatBlt(dc, 0, 0, 40, 30, WHITENESS);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HPEN green = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  HGDIOBJ old_brush = SelectObject(dc, blue);
  HGDIOBJ old_pen = SelectObject(dc, green);
  HRGN region = CreateRectRgn(2, 2, 20, 12);
  FillRgn(dc, region, red);
  DeleteObject(region);
  PatBlt(dc, 22, 2, 15, 8, PATCOPY);
  Ellipse(dc, 10, 5, 35, 25);
  MoveToEx(dc, 0, 29, nullptr);
  LineTo(dc, 39, 0);
  LOGFONTW lf{};
  lf.lfHeight = -10;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetTextColor(dc, RGB(255, 0, 255));
  SetBkColor(dc, RGB(255, 255, 0));
  TextOutW(dc, 3, 14, u"Ab", 2);
  BitBlt(dc, 5, 5, 20, 10, dc, 0, 0, SRCCOPY);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 30, 20, 8, 8, dc, 0, 0, 20, 20, SRCCOPY);
  SelectObject(dc, old_font);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(font);
  DeleteObject(green);
  DeleteObject(blue);
  DeleteObject(red);
}

TEST(DibFormats, ADrawingScriptGivesTheSamePictureInEveryFormat) {
  DibDc reference(Format{"32", 32, {}}.header(40, 30));
  draw_script(reference.dc);
  std::set<COLORREF> used;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) used.insert(GetPixel(reference.dc, x, y));
  EXPECT_EQ(used.size(), 6u);  // white, red, blue, green, magenta and yellow
  for (const auto& f : kFormats) {
    if (f.bpp == 1) continue;  // two colours cannot show the script's eight
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(f.name + (top_down ? " top-down" : " bottom-up"));
      DibDc d(f.header(40, top_down ? -30 : 30));
      draw_script(d.dc);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
          ASSERT_EQ(GetPixel(d.dc, x, y), GetPixel(reference.dc, x, y)) << x << "," << y;
    }
  }
}

TEST(DibFormats, SixteenBitChannelsWidenToFullScale) {
  // 555 value 0x4210 is 16,16,16 of 31: widened by repeating the bits, 132 each.
  const DibHeader h = make_header(1, 1, 16);
  const WORD pixel[2] = {0x4210, 0};
  DibDc d(1, 1, 32);
  ASSERT_EQ(StretchDIBits(d.dc, 0, 0, 1, 1, 0, 0, 1, 1, pixel, h.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(132, 132, 132));
}

}  // namespace

TEST(DibFormats, BitfieldsOnlyAtSixteenAndThirtyTwoBits) {
  // A 4-bit header marked BI_BITFIELDS, in a block just long enough for its colour table: the masks a
  // bit-field DIB would carry are not there, so nothing may read them.
  for (WORD bpp : {1, 4, 8, 24}) {
    const std::size_t colors = bpp <= 8 ? std::size_t{1} << bpp : 0;
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 4 * colors);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 13;
    h.biHeight = 7;
    h.biPlanes = 1;
    h.biBitCount = bpp;
    h.biCompression = BI_BITFIELDS;
    std::memcpy(block.data(), &h, sizeof h);
    std::vector<BYTE> bits(static_cast<std::size_t>(stride_of(13, bpp)) * 7, 0x11);
    DibDc target(13, 7, 32);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 13, 7, 0, 0, 13, 7, bits.data(), info, DIB_RGB_COLORS, SRCCOPY),
              0)
        << bpp;
    EXPECT_EQ(CreateDIBitmap(target.dc, &h, CBM_INIT, bits.data(), info, DIB_RGB_COLORS), nullptr) << bpp;
  }
}

/// The bits a pixel value of the format can hold through a colour: the rest read back as 0.
DWORD used_bits(const Format& f) {
  if (f.bpp <= 8) return (DWORD{1} << f.bpp) - 1;
  if (f.bpp == 16) return f.masks.empty() ? 0x7FFF : 0xFFFF;
  return 0xFFFFFF;
}

/// The platform's definition of a ternary operation: result bit = bit (4p + 2s + d) of the operation byte,
/// for every bit of the stored value.
DWORD by_truth_table(BYTE code, DWORD p, DWORD s, DWORD d, int bits) {
  DWORD out = 0;
  for (int b = 0; b < bits; ++b) {
    const int i = static_cast<int>(((p >> b) & 1) << 2 | ((s >> b) & 1) << 1 | ((d >> b) & 1));
    out |= DWORD((code >> i) & 1) << b;
  }
  return out;
}

/// All 256 operations in every format, on stored values: BitBlt, a mirrored StretchBlt, StretchDIBits and
/// (where there is no source) PatBlt, with a pattern brush tiled from a brush origin.
TEST(DibFormats, EveryRasterOperationCombinesTheStoredBitsByItsTruthTable) {
  constexpr int W = 11, H = 4, TW = 5, TH = 3;
  const POINT org{2, 1};
  std::uint32_t seed = 77;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<DWORD>(seed >> 8) | static_cast<DWORD>(seed << 24);
  };
  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.name);
    // Indexed formats get a table of distinct colours, so every stored value survives the colour path.
    auto header = [&](int w, int h) { return f.bpp <= 8 ? make_header(w, h, f.bpp) : f.header(w, h); };
    const DWORD used = used_bits(f);
    DibDc src(header(W, -H)), tile(header(TW, -TH)), dst(header(W, -H));
    std::vector<std::vector<DWORD>> s(H, std::vector<DWORD>(W)), p(TH, std::vector<DWORD>(TW));
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        f.write_raw(src.bytes() + stride_of(W, f.bpp) * y, x, s[y][x] = next() & used);
    for (int y = 0; y < TH; ++y)
      for (int x = 0; x < TW; ++x)
        f.write_raw(tile.bytes() + stride_of(TW, f.bpp) * y, x, p[y][x] = next() & used);
    std::vector<BYTE> initial(stride_of(W, f.bpp) * H);
    for (auto& b : initial) b = static_cast<BYTE>(next());
    HBRUSH brush = CreatePatternBrush(tile.bitmap);
    HGDIOBJ old = SelectObject(dst.dc, brush);
    SetBrushOrgEx(dst.dc, org.x, org.y, nullptr);
    const auto src_header = header(W, -H);
    for (int code = 0; code < 256; ++code) {
      const DWORD rop = static_cast<DWORD>(code) << 16;
      const bool uses_source = ((code >> 2) ^ code) & 0x33;
      // The source pixel each call shows at destination (x, y), inside the rectangle (1, 1)-(W-1, H-1).
      struct Call {
        const char* name;
        std::function<BOOL()> run;
        std::function<DWORD(int, int)> source;
      };
      const std::vector<Call> calls = {
          {"BitBlt", [&] { return BitBlt(dst.dc, 1, 1, W - 2, H - 2, src.dc, 0, 0, rop); },
           [&](int x, int y) { return s[y - 1][x - 1]; }},
          // A negative source width covers sx + w + 1 .. sx and mirrors.
          {"StretchBlt",
           [&] { return StretchBlt(dst.dc, 1, 1, W - 2, H - 2, src.dc, W - 3, 0, -(W - 2), H - 2, rop); },
           [&](int x, int y) { return s[y - 1][W - 2 - x]; }},
          {"StretchDIBits",
           [&] {
             return StretchDIBits(dst.dc, 1, 1, W - 2, H - 2, 1, 1, W - 2, H - 2, src.bits, src_header.info(),
                                  DIB_RGB_COLORS, rop) == H;
           },
           [&](int x, int y) { return s[y][x]; }},
          {"PatBlt", [&] { return PatBlt(dst.dc, 1, 1, W - 2, H - 2, rop); },
           [](int, int) { return DWORD{0}; }},
      };
      for (const auto& call : calls) {
        if (uses_source && std::string(call.name) == "PatBlt") continue;  // PatBlt takes no source
        std::memcpy(dst.bytes(), initial.data(), initial.size());
        ASSERT_TRUE(call.run()) << call.name << " " << code;
        for (int y = 0; y < H; ++y) {
          const BYTE* row = dst.bytes() + stride_of(W, f.bpp) * y;
          const BYTE* before = initial.data() + stride_of(W, f.bpp) * y;
          for (int x = 0; x < W; ++x) {
            const DWORD d = f.read_raw(before, x);
            const bool inside = x >= 1 && x < W - 1 && y >= 1 && y < H - 1;
            const DWORD pat = p[((y - org.y) % TH + TH) % TH][((x - org.x) % TW + TW) % TW];
            // BLACKNESS and WHITENESS fill with black and white, as documented: all used bits clear or set.
            DWORD want =
                inside ? by_truth_table(static_cast<BYTE>(code), pat, call.source(x, y), d, f.bpp) : d;
            if (inside && code == 0xFF) want = used;
            ASSERT_EQ(f.read_raw(row, x), want)
                << call.name << " op " << std::hex << code << " at " << x << "," << y;
          }
        }
      }
    }
    SelectObject(dst.dc, old);
    DeleteObject(brush);
  }
}
