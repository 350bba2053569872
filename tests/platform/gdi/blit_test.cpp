// Transfers: StretchDIBits results, stretching and mirroring, stretch modes, monochrome colour rules,
// and the fast paths against the reference path.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "platform/gdi/dib/primitives.h"
#include "platform/user/draw.h"
#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;
using gdi_test::make_header;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

/// A top-down 32-bit DIB row by row from colours.
struct Dib32 {
  Dib32(int w, int h) : header(make_header(w, -h, 32)), pixels(static_cast<std::size_t>(w * h)), width(w) {}
  void set(int x, int y, COLORREF c) {
    pixels[static_cast<std::size_t>(y * width + x)] =
        (DWORD{GetRValue(c)} << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  gdi_test::DibHeader header;
  std::vector<DWORD> pixels;
  int width;
};

std::vector<COLORREF> row_of(HDC dc, int y, int width) {
  std::vector<COLORREF> out;
  for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y));
  return out;
}

TEST(StretchDIBits, ReturnsTheSourceHeightForAnyValidCallAndZeroOnFailure) {
  Dib32 src(3, 4);
  DibDc d(8, 8, 32);
  auto call = [&](int x, int y, const void* bits, const BITMAPINFO* bmi, DWORD rop = SRCCOPY, int w = 3) {
    return StretchDIBits(d.dc, x, y, w, 4, 0, 0, 3, 4, bits, bmi, DIB_RGB_COLORS, rop);
  };
  EXPECT_EQ(call(0, 0, src.pixels.data(), src.header.info()), 4);
  EXPECT_EQ(call(100, 100, src.pixels.data(), src.header.info()), 4);  // entirely outside the bitmap
  IntersectClipRect(d.dc, 0, 0, 0, 0);
  EXPECT_EQ(call(0, 0, src.pixels.data(), src.header.info()), 4);  // entirely clipped away
  SelectClipRgn(d.dc, nullptr);
  EXPECT_EQ(call(0, 0, nullptr, src.header.info()), 0);
  EXPECT_EQ(call(0, 0, src.pixels.data(), nullptr), 0);
  EXPECT_EQ(call(0, 0, src.pixels.data(), src.header.info(), SRCCOPY, 0), 0);
  auto bad = src.header;
  bad.header.biBitCount = 3;
  EXPECT_EQ(call(0, 0, src.pixels.data(), bad.info()), 0);
  EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 3, 4, 0, 0, 3, 4, src.pixels.data(), src.header.info(),
                          DIB_RGB_COLORS, SRCCOPY),
            0);
}

TEST(StretchDIBits, EnlargingTakesThePixelUnderEachCentreAndNegativeSizesMirror) {
  Dib32 src(2, 1);
  src.set(0, 0, RGB(255, 0, 0));
  src.set(1, 0, RGB(0, 0, 255));
  DibDc d(5, 2, 32);
  ASSERT_EQ(StretchDIBits(d.dc, 0, 0, 5, 1, 0, 0, 2, 1, src.pixels.data(), src.header.info(), DIB_RGB_COLORS,
                          SRCCOPY),
            1);
  const COLORREF r = RGB(255, 0, 0), b = RGB(0, 0, 255);
  EXPECT_EQ(row_of(d.dc, 0, 5), (std::vector<COLORREF>{r, r, b, b, b}));
  // A negative destination width mirrors and covers x + width + 1 .. x.
  ASSERT_EQ(StretchDIBits(d.dc, 4, 1, -5, 1, 0, 0, 2, 1, src.pixels.data(), src.header.info(), DIB_RGB_COLORS,
                          SRCCOPY),
            1);
  EXPECT_EQ(row_of(d.dc, 1, 5), (std::vector<COLORREF>{b, b, b, r, r}));
}

/// StretchDIBits measures the source rectangle from the lower-left corner whatever the row order: a
/// top-down DIB's ySrc counts from its bottom row too.
TEST(StretchDIBits, TheSourceOriginIsTheLowerLeftCornerInBothRowOrders) {
  const COLORREF rows[4] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};  // top to bottom
  for (bool top_down : {false, true}) {
    SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
    auto h = make_header(1, top_down ? -4 : 4, 32);
    DWORD bits[4];
    for (int y = 0; y < 4; ++y) bits[top_down ? y : 3 - y] = DWORD{GetRValue(rows[y])} << 16;
    DibDc d(1, 2, 32);
    ASSERT_EQ(StretchDIBits(d.dc, 0, 0, 1, 1, 0, 1, 1, 1, bits, h.info(), DIB_RGB_COLORS, SRCCOPY), 4);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), rows[2]);
    // Two rows from ySrc = 0: the bottom two, still upright.
    ASSERT_EQ(StretchDIBits(d.dc, 0, 0, 1, 2, 0, 0, 1, 2, bits, h.info(), DIB_RGB_COLORS, SRCCOPY), 4);
    EXPECT_EQ(GetPixel(d.dc, 0, 0), rows[2]);
    EXPECT_EQ(GetPixel(d.dc, 0, 1), rows[3]);
  }
}

TEST(StretchDIBits, ExtremeCoordinatesStaySafeAndCheap) {
  Dib32 src(2, 1);
  src.set(0, 0, RGB(255, 0, 0));
  src.set(1, 0, RGB(0, 0, 255));
  DibDc d(4, 1, 32);
  const int big = 2000000000;
  // A destination far larger than the bitmap costs only what the bitmap shows.
  EXPECT_EQ(StretchDIBits(d.dc, -big / 2, 0, big, 1, 0, 0, 2, 1, src.pixels.data(), src.header.info(),
                          DIB_RGB_COLORS, SRCCOPY),
            1);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(0, 0, 255));  // the right half of the enlarged source
  EXPECT_EQ(StretchDIBits(d.dc, big, big, big, -big, -big, big, big, -big, src.pixels.data(),
                          src.header.info(), DIB_RGB_COLORS, SRCCOPY),
            1);
  SetWindowOrgEx(d.dc, -big, -big, nullptr);
  EXPECT_TRUE(PatBlt(d.dc, big, big, big, big, WHITENESS));
  EXPECT_TRUE(Ellipse(d.dc, -big, -big, big, big));
  MoveToEx(d.dc, -big, 0, nullptr);
  EXPECT_TRUE(LineTo(d.dc, big, 0));
  HRGN all = CreateRectRgn(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(SelectClipRgn(d.dc, all), SIMPLEREGION);
  DeleteObject(all);
}

TEST(StretchModes, ShrinkingAndsOrsAveragesOrKeepsTheDroppedPixels) {
  struct Case {
    int mode;
    std::vector<COLORREF> source;
    std::vector<COLORREF> expected;
  };
  // Four pixels onto two: the first destination pixel folds source 0..2, the second keeps source 3.
  const Case cases[] = {
      {BLACKONWHITE, {kBlack, kWhite, kWhite, kWhite}, {kBlack, kWhite}},
      {COLORONCOLOR, {kBlack, kWhite, kWhite, kWhite}, {kWhite, kWhite}},
      {WHITEONBLACK, {kWhite, kBlack, kBlack, kBlack}, {kWhite, kBlack}},
      // HALFTONE averages the source pixels that fall in each destination pixel, rounded.
      {HALFTONE, {kWhite, kBlack, kBlack, kBlack}, {RGB(85, 85, 85), kBlack}},
      {HALFTONE, {RGB(255, 0, 10), RGB(0, 255, 20), RGB(0, 0, 31), kWhite}, {RGB(85, 85, 20), kWhite}},
      {BLACKONWHITE, {RGB(255, 0, 255), RGB(0, 255, 255), kWhite, kWhite}, {RGB(0, 0, 255), kWhite}},
  };
  for (const auto& c : cases) {
    Dib32 src(4, 1);
    for (int x = 0; x < 4; ++x) src.set(x, 0, c.source[static_cast<std::size_t>(x)]);
    DibDc d(2, 1, 32);
    EXPECT_EQ(SetStretchBltMode(d.dc, c.mode), BLACKONWHITE);
    StretchDIBits(d.dc, 0, 0, 2, 1, 0, 0, 4, 1, src.pixels.data(), src.header.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(row_of(d.dc, 0, 2), c.expected) << "mode " << c.mode;
  }
}

TEST(BitBlt, CopiesBetweenDcsThroughBothWindowOriginsAndRespectsTheClip) {
  DibDc src(6, 6, 24);
  DibDc dst(6, 6, 32);
  gdi_test::paint(src.dc, 6, 6, [](int x, int y) { return RGB(x * 40, y * 40, 7); });
  SetWindowOrgEx(src.dc, 2, 1, nullptr);   // logical (2, 1) is source pixel (0, 0)
  SetWindowOrgEx(dst.dc, -1, 0, nullptr);  // logical (0, 0) is destination pixel (1, 0)
  IntersectClipRect(dst.dc, 0, 0, 3, 6);   // destination pixels x 1..3
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, 3, 2, SRCCOPY));
  SetWindowOrgEx(dst.dc, 0, 0, nullptr);
  SelectClipRgn(dst.dc, nullptr);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y < 4;
      const COLORREF want = inside ? RGB((x - 1 + 1) * 40, (y + 1) * 40, 7) : kBlack;
      ASSERT_EQ(GetPixel(dst.dc, x, y), want) << x << "," << y;
    }
  }
}

TEST(BitBlt, MonochromeBitmapsFollowTheTextAndBackgroundColours) {
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mono, 2, 1);
  HGDIOBJ old = SelectObject(mono, bmp);
  // Colour to monochrome: the source's background colour becomes 1 (white), all else 0 (black).
  DibDc colour(2, 1, 32);
  SetPixel(colour.dc, 0, 0, RGB(1, 2, 3));
  SetPixel(colour.dc, 1, 0, RGB(200, 200, 200));
  SetBkColor(colour.dc, RGB(1, 2, 3));
  ASSERT_TRUE(BitBlt(mono, 0, 0, 2, 1, colour.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
  // Monochrome to colour: 0 bits take the destination's text colour, 1 bits its background colour.
  SetTextColor(colour.dc, RGB(255, 0, 0));
  SetBkColor(colour.dc, RGB(0, 0, 255));
  ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(255, 0, 0));
  SelectObject(mono, old);
  DeleteObject(bmp);
  DeleteDC(mono);
}

TEST(CreateDIBitmap, InitialisesADeviceBitmapFromAPackedDib) {
  auto h = make_header(3, 2, 8, {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0)});
  const BYTE bits[8] = {1, 2, 0, 0, 2, 1, 1, 0};  // bottom row first
  // Made compatible with the screen (a fresh memory DC would make it monochrome).
  HDC display = GetDC(nullptr);
  HBITMAP ddb = CreateDIBitmap(display, &h.header, CBM_INIT, bits, h.info(), DIB_RGB_COLORS);
  ReleaseDC(nullptr, display);
  ASSERT_NE(ddb, nullptr);
  HDC screen = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(screen, ddb);
  const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0);
  EXPECT_EQ(row_of(screen, 0, 3), (std::vector<COLORREF>{g, r, r}));
  EXPECT_EQ(row_of(screen, 1, 3), (std::vector<COLORREF>{r, g, kBlack}));
  SelectObject(screen, old);
  DeleteObject(ddb);
  DeleteDC(screen);
}

TEST(DibBits, GetDIBitsAndSetDIBitsMoveScanLinesInTheDibsOrder) {
  HDC display = GetDC(nullptr);
  HBITMAP ddb = CreateCompatibleBitmap(display, 2, 3);
  ReleaseDC(nullptr, display);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ddb);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) SetPixel(dc, x, y, RGB(10 * x, 100 + y, 7));
  SelectObject(dc, old);

  // The header alone first, then the pixels as a bottom-up 24-bit DIB.
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(GetDIBits(dc, ddb, 0, 3, nullptr, &bmi, DIB_RGB_COLORS), 3);
  EXPECT_EQ(bmi.bmiHeader.biWidth, 2);
  EXPECT_EQ(bmi.bmiHeader.biHeight, 3);
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  BYTE bits[3 * 8] = {};
  EXPECT_EQ(GetDIBits(dc, ddb, 0, 3, bits, &bmi, DIB_RGB_COLORS), 3);
  EXPECT_EQ(bits[0 * 8 + 1], 102);     // scan line 0 is the bottom row (y = 2), green channel
  EXPECT_EQ(bits[2 * 8 + 3 + 2], 10);  // scan line 2 is the top row, x = 1, red channel

  // SetDIBits with scan lines 1..2 only: the buffer holds just those lines.
  const BYTE part[2 * 8] = {0,   0, 255, 0,   0, 255, 0, 0,   // scan line 1 (the middle row): red
                            255, 0, 0,   255, 0, 0,   0, 0};  // scan line 2 (the top row): blue
  EXPECT_EQ(SetDIBits(dc, ddb, 1, 2, part, &bmi, DIB_RGB_COLORS), 2);
  old = SelectObject(dc, ddb);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 2), RGB(0, 102, 7));  // untouched
  SelectObject(dc, old);
  DeleteObject(ddb);
  DeleteDC(dc);
}

TEST(DibBits, SetDIBitsToDeviceDrawsUnscaledFromTheLowerLeftOrigin) {
  auto h = make_header(2, 2, 32);                                  // bottom-up
  const DWORD bits[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};  // bottom row first
  DibDc d(4, 4, 32);
  EXPECT_EQ(SetDIBitsToDevice(d.dc, 1, 1, 2, 2, 0, 0, 0, 2, bits, h.info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(d.dc, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(d.dc, 2, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(d.dc, 1, 2), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(d.dc, 0, 0), kBlack);
}

TEST(BitBlt, PatternOperationsFillWithTheBrushOrConstants) {
  DibDc d(3, 1, 24);
  HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
  HGDIOBJ old = SelectObject(d.dc, brush);
  EXPECT_TRUE(PatBlt(d.dc, 0, 0, 1, 1, PATCOPY));
  EXPECT_TRUE(PatBlt(d.dc, 1, 0, -1, 1, WHITENESS));  // a negative width covers x + w + 1 .. x: here x = 1
  EXPECT_TRUE(PatBlt(d.dc, 2, 0, 1, 1, BLACKNESS));
  EXPECT_FALSE(PatBlt(d.dc, 0, 0, 1, 1, SRCPAINT));
  EXPECT_EQ(row_of(d.dc, 0, 3), (std::vector<COLORREF>{RGB(9, 8, 7), kWhite, kBlack}));
  SelectObject(d.dc, old);
  DeleteObject(brush);
}

/// FNV-1a over a run of bytes, continuing from `hash`.
std::uint64_t fnv1a(std::uint64_t hash, const std::vector<BYTE>& bytes) {
  for (BYTE b : bytes) hash = (hash ^ b) * 0x100000001B3ull;
  return hash;
}

/// Seeded random blits over every format pair, stretch mode and raster operation: the fast paths must
/// match the reference path bit for bit, and the hash of every result must match the one recorded, so a
/// change that alters both paths alike is caught too. A deliberate change of the pictures records the new
/// hash here.
TEST(FastPaths, MatchTheReferencePathOnRandomBlits) {
  using Fmt = gdi_test::DibFormat;
  const auto& formats = gdi_test::kDibFormats;
  constexpr std::size_t kFormatCount = std::size(gdi_test::kDibFormats);
  const std::uint32_t seed = 20240601;
  std::mt19937 rng(seed);
  std::vector<gdi::Rgb> table(256);
  for (auto& c : table) c = rng() & 0xFFFFFF;
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (int round = 0; round < 1024; ++round) {
    const Fmt sf = formats[rng() % kFormatCount];
    const Fmt df = rng() % 2 ? sf : formats[rng() % kFormatCount];
    gdi::PixelFormat src_format, dst_format;
    ASSERT_TRUE(gdi::PixelFormat::make(sf.bpp, sf.compression, sf.masks, table, src_format));
    ASSERT_TRUE(gdi::PixelFormat::make(df.bpp, df.compression, df.masks, table, dst_format));
    const int sw = 1 + static_cast<int>(rng() % 40), sh = 1 + static_cast<int>(rng() % 20);
    const int dw = 1 + static_cast<int>(rng() % 40), dh = 1 + static_cast<int>(rng() % 20);
    const std::size_t sstride = gdi_test::stride_of(sw, sf.bpp), dstride = gdi_test::stride_of(dw, df.bpp);
    std::vector<BYTE> src_bits(sstride * static_cast<std::size_t>(sh));
    for (auto& b : src_bits) b = static_cast<BYTE>(rng());
    // Bits no colour uses (the top bit of 555, the top byte of 32-bit pixels) are left clear: a byte copy
    // keeps them where the colour path drops them.
    for (std::size_t i = 0; i < src_bits.size(); ++i) {
      if (sf.bpp == 16 && sf.compression == BI_RGB && i % 2 == 1) src_bits[i] &= 0x7F;
      if (sf.bpp == 32 && i % 4 == 3) src_bits[i] = 0;
    }
    std::vector<BYTE> initial(dstride * static_cast<std::size_t>(dh));
    for (auto& b : initial) b = static_cast<BYTE>(rng());
    auto fast_bits = initial, ref_bits = initial;
    gdi::Surface src{sw, sh, src_bits.data(), static_cast<std::ptrdiff_t>(sstride), &src_format};
    gdi::Surface fast{dw, dh, fast_bits.data(), static_cast<std::ptrdiff_t>(dstride), &dst_format};
    gdi::Surface ref{dw, dh, ref_bits.data(), static_cast<std::ptrdiff_t>(dstride), &dst_format};
    gdi::StretchJob job;
    job.src = &src;
    const bool same_size = rng() % 2;
    const int w = same_size ? std::min(sw, dw) : 1 + static_cast<int>(rng() % dw);
    const int h = same_size ? std::min(sh, dh) : 1 + static_cast<int>(rng() % dh);
    const int x = static_cast<int>(rng() % static_cast<unsigned>(dw - w + 1));
    const int y = static_cast<int>(rng() % static_cast<unsigned>(dh - h + 1));
    job.dest = RECT{x, y, x + w, y + h};
    const int sx = static_cast<int>(rng() % static_cast<unsigned>(sw)) - 2;
    const int sy = static_cast<int>(rng() % static_cast<unsigned>(sh)) - 2;
    job.source = same_size ? RECT{sx, sy, sx + w, sy + h}
                           : RECT{sx, sy, sx + 1 + static_cast<int>(rng() % sw),
                                  sy + 1 + static_cast<int>(rng() % sh)};
    job.mirror_x = !same_size && rng() % 4 == 0;
    job.combine = static_cast<gdi::Combine>(rng() % 4);
    job.mapping = rng() % 4 == 0 ? gdi::Mapping::Driver : gdi::Mapping::Gdi;
    // Half the rounds go through a raster operation, all 256 in turn, with a solid or tiled pattern.
    gdi::RasterOp op;
    if (round % 2 == 1) {
      op.code = static_cast<BYTE>(round / 2);
      if (rng() % 2) {
        op.pattern.width = 1 + static_cast<int>(rng() % 8);
        op.pattern.height = 1 + static_cast<int>(rng() % 8);
        op.pattern.raw.resize(static_cast<std::size_t>(op.pattern.width * op.pattern.height));
        for (auto& v : op.pattern.raw) v = rng();
        op.pattern.origin = POINT{static_cast<LONG>(rng() % 16) - 8, static_cast<LONG>(rng() % 16) - 8};
      } else {
        op.pattern = gdi::Pattern::solid(rng());
      }
      job.rop = &op;
    }
    const RECT clip[2] = {RECT{0, 0, dw, dh / 2}, RECT{dw / 3, dh / 2, dw, dh}};
    job.dst = &fast;
    gdi::stretch_blit(job, clip);
    job.dst = &ref;
    gdi::stretch_blit_reference(job, clip);
    ASSERT_EQ(fast_bits, ref_bits) << "seed " << seed << " round " << round;
    hash = fnv1a(hash, fast_bits);
  }
  EXPECT_EQ(hash, 0x35d770644884ac62ull) << std::hex << hash;
}

}  // namespace
