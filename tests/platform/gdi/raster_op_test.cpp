// Raster operations: the named ternary operations, pattern brushes and their origin, monochrome sources
// and destinations under an operation, binary mix modes of pens and brushes, and the two-colour rule for
// pens, brushes and text on 1-bit surfaces.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;
using gdi_test::make_header;
using gdi_test::picture;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

/// A COLORREF as the 0xRRGGBB value a 24-bit pixel stores, and back.
DWORD bits_of(COLORREF c) { return (DWORD{GetRValue(c)} << 16) | (DWORD{GetGValue(c)} << 8) | GetBValue(c); }
COLORREF colour_of(DWORD v) {
  return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

/// Each named operation, written as the platform documents it, on the brush (P), the source (S) and the
/// destination (D), every bit at once.
TEST(RasterOps, NamedOperationsCombinePatternSourceAndDestinationAsDocumented) {
  using Fn = std::function<DWORD(DWORD, DWORD, DWORD)>;
  struct Case {
    const char* name;
    DWORD rop;
    Fn expected;
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, [](DWORD, DWORD s, DWORD) { return s; }},
      {"SRCPAINT", SRCPAINT, [](DWORD, DWORD s, DWORD d) { return s | d; }},
      {"SRCAND", SRCAND, [](DWORD, DWORD s, DWORD d) { return s & d; }},
      {"SRCINVERT", SRCINVERT, [](DWORD, DWORD s, DWORD d) { return s ^ d; }},
      {"SRCERASE", SRCERASE, [](DWORD, DWORD s, DWORD d) { return s & ~d; }},
      {"NOTSRCCOPY", NOTSRCCOPY, [](DWORD, DWORD s, DWORD) { return ~s; }},
      {"NOTSRCERASE", NOTSRCERASE, [](DWORD, DWORD s, DWORD d) { return ~(s | d); }},
      {"MERGECOPY", MERGECOPY, [](DWORD p, DWORD s, DWORD) { return p & s; }},
      {"MERGEPAINT", MERGEPAINT, [](DWORD, DWORD s, DWORD d) { return ~s | d; }},
      {"PATCOPY", PATCOPY, [](DWORD p, DWORD, DWORD) { return p; }},
      {"PATPAINT", PATPAINT, [](DWORD p, DWORD s, DWORD d) { return p | ~s | d; }},
      {"PATINVERT", PATINVERT, [](DWORD p, DWORD, DWORD d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](DWORD, DWORD, DWORD d) { return ~d; }},
      {"BLACKNESS", BLACKNESS, [](DWORD, DWORD, DWORD) { return DWORD{0}; }},
      {"WHITENESS", WHITENESS, [](DWORD, DWORD, DWORD) { return ~DWORD{0}; }},
  };
  const COLORREF p = RGB(0x12, 0x34, 0x56), s = RGB(0xF0, 0x0F, 0x3C), d = RGB(0xA5, 0x5A, 0x99);
  DibDc src(2, 1, 24);
  SetPixel(src.dc, 0, 0, s);
  SetPixel(src.dc, 1, 0, s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const COLORREF want = colour_of(c.expected(bits_of(p), bits_of(s), bits_of(d)) & 0xFFFFFF);
    // The same operation through each transfer that takes it: BitBlt, StretchBlt (enlarging one source
    // pixel), StretchDIBits and, for the operations without a source, PatBlt.
    DibDc dst(4, 1, 24);
    HBRUSH brush = CreateSolidBrush(p);
    HGDIOBJ old = SelectObject(dst.dc, brush);
    for (int x = 0; x < 4; ++x) SetPixel(dst.dc, x, 0, d);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop));
    EXPECT_TRUE(StretchBlt(dst.dc, 1, 0, 2, 1, src.dc, 0, 0, 1, 1, c.rop));
    auto h = make_header(1, 1, 24);
    const DWORD pixel = bits_of(s);
    EXPECT_EQ(StretchDIBits(dst.dc, 3, 0, 1, 1, 0, 0, 1, 1, &pixel, h.info(), DIB_RGB_COLORS, c.rop), 1);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dst.dc, x, 0), want) << x;
    if ((((c.rop >> 18) ^ (c.rop >> 16)) & 0x33) == 0) {
      SetPixel(dst.dc, 0, 0, d);
      EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 1, 1, c.rop));
      EXPECT_EQ(GetPixel(dst.dc, 0, 0), want);
    } else {
      EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 1, 1, c.rop));  // PatBlt has no source to give
    }
    SelectObject(dst.dc, old);
    DeleteObject(brush);
  }
}

/// A pattern brush repeats its bitmap from the brush origin, which is in device coordinates.
TEST(RasterOps, PatternBrushesTileFromTheBrushOrigin) {
  DibDc tile(3, 2, 24);
  const COLORREF a = RGB(200, 0, 0), b = RGB(0, 0, 200);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(tile.dc, x, y, x == 0 && y == 0 ? a : b);
  HBRUSH brush = CreatePatternBrush(tile.bitmap);
  ASSERT_NE(brush, nullptr);
  LOGBRUSH lb{};
  EXPECT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_PATTERN);
  // The brush keeps its own copy: later changes to the bitmap do not reach it.
  SetPixel(tile.dc, 1, 1, a);
  DibDc d(7, 4, 32);
  HGDIOBJ old = SelectObject(d.dc, brush);
  EXPECT_TRUE(PatBlt(d.dc, 0, 0, 7, 4, PATCOPY));
  EXPECT_EQ(picture(d.dc, 7, 4, {{a, 'a'}, {b, 'b'}}),
            "abbabba\n"
            "bbbbbbb\n"
            "abbabba\n"
            "bbbbbbb\n");
  POINT was{};
  EXPECT_TRUE(SetBrushOrgEx(d.dc, 2, 1, &was));
  EXPECT_EQ(was.x, 0);
  // The window origin moves the drawing, not the pattern.
  SetWindowOrgEx(d.dc, 1, 0, nullptr);
  EXPECT_TRUE(PatBlt(d.dc, 1, 0, 7, 4, PATCOPY));
  SetWindowOrgEx(d.dc, 0, 0, nullptr);
  EXPECT_EQ(picture(d.dc, 7, 4, {{a, 'a'}, {b, 'b'}}),
            "bbbbbbb\n"
            "bbabbab\n"
            "bbbbbbb\n"
            "bbabbab\n");
  // FillRgn uses the same tiling.
  HRGN rgn = CreateRectRgn(0, 0, 7, 2);
  PatBlt(d.dc, 0, 0, 7, 2, BLACKNESS);
  EXPECT_TRUE(FillRgn(d.dc, rgn, brush));
  DeleteObject(rgn);
  EXPECT_EQ(picture(d.dc, 7, 2, {{a, 'a'}, {b, 'b'}}), "bbbbbbb\nbbabbab\n");
  SelectObject(d.dc, old);
  DeleteObject(brush);
}

/// A monochrome pattern shows 0 bits in the text colour and 1 bits in the background colour.
TEST(RasterOps, MonochromePatternBrushesTakeTheTextAndBackgroundColours) {
  const BYTE bits[2] = {0x40, 0};  // 0 1 0 0 ..., WORD-aligned rows
  HBITMAP mono = CreateBitmap(3, 1, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(mono);
  DeleteObject(mono);  // the brush holds its own copy
  DibDc d(3, 1, 24);
  SetTextColor(d.dc, RGB(255, 0, 0));
  SetBkColor(d.dc, RGB(0, 255, 0));
  HGDIOBJ old = SelectObject(d.dc, brush);
  EXPECT_TRUE(PatBlt(d.dc, 0, 0, 3, 1, PATCOPY));
  EXPECT_EQ(picture(d.dc, 3, 1, {{RGB(255, 0, 0), 't'}, {RGB(0, 255, 0), 'b'}}), "tbt\n");
  SelectObject(d.dc, old);
  DeleteObject(brush);
}

/// Blits between monochrome and colour convert through the text and background colours before the
/// operation combines the bits.
TEST(RasterOps, MonochromeConversionHappensBeforeTheOperation) {
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mono, 2, 1);
  HGDIOBJ old = SelectObject(mono, bmp);
  SetPixel(mono, 0, 0, kBlack);
  SetPixel(mono, 1, 0, kWhite);
  DibDc colour(2, 1, 24);
  const COLORREF d = RGB(0x0F, 0xF0, 0x55);
  SetPixel(colour.dc, 0, 0, d);
  SetPixel(colour.dc, 1, 0, d);
  SetTextColor(colour.dc, RGB(0xFF, 0x00, 0x0F));
  SetBkColor(colour.dc, RGB(0x00, 0xFF, 0xF0));
  ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono, 0, 0, SRCINVERT));
  EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(0xF0, 0xF0, 0x5A));  // text colour ^ d
  EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(0x0F, 0x0F, 0xA5));  // background colour ^ d
  // Colour to monochrome: the source's background colour is 1, the rest 0, then ANDed.
  SetBkColor(colour.dc, RGB(0x0F, 0x0F, 0xA5));
  ASSERT_TRUE(BitBlt(mono, 0, 0, 2, 1, colour.dc, 0, 0, SRCAND));
  EXPECT_EQ(GetPixel(mono, 0, 0), kBlack);  // 0 & 0
  EXPECT_EQ(GetPixel(mono, 1, 0), kWhite);  // 1 & 1
  SelectObject(mono, old);
  DeleteObject(bmp);
  DeleteDC(mono);
}

/// The sixteen mix modes of SetROP2 for pen pixels and brush interiors, on pen or brush P and
/// destination D.
TEST(RasterOps, MixModesCombinePensAndBrushInteriorsWithTheDestination) {
  using Fn = std::function<DWORD(DWORD, DWORD)>;
  const Fn modes[16] = {
      [](DWORD, DWORD) { return DWORD{0}; },      // R2_BLACK
      [](DWORD p, DWORD d) { return ~(p | d); },  // R2_NOTMERGEPEN
      [](DWORD p, DWORD d) { return ~p & d; },    // R2_MASKNOTPEN
      [](DWORD p, DWORD) { return ~p; },          // R2_NOTCOPYPEN
      [](DWORD p, DWORD d) { return p & ~d; },    // R2_MASKPENNOT
      [](DWORD, DWORD d) { return ~d; },          // R2_NOT
      [](DWORD p, DWORD d) { return p ^ d; },     // R2_XORPEN
      [](DWORD p, DWORD d) { return ~(p & d); },  // R2_NOTMASKPEN
      [](DWORD p, DWORD d) { return p & d; },     // R2_MASKPEN
      [](DWORD p, DWORD d) { return ~(p ^ d); },  // R2_NOTXORPEN
      [](DWORD, DWORD d) { return d; },           // R2_NOP
      [](DWORD p, DWORD d) { return ~p | d; },    // R2_MERGENOTPEN
      [](DWORD p, DWORD) { return p; },           // R2_COPYPEN
      [](DWORD p, DWORD d) { return p | ~d; },    // R2_MERGEPENNOT
      [](DWORD p, DWORD d) { return p | d; },     // R2_MERGEPEN
      [](DWORD, DWORD) { return ~DWORD{0}; },     // R2_WHITE
  };
  const COLORREF pen_colour = RGB(0x3C, 0xA5, 0x0F), brush_colour = RGB(0x81, 0x18, 0xE7);
  const COLORREF d = RGB(0x55, 0x0F, 0xCC);
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    SCOPED_TRACE(mode);
    DibDc dc(5, 4, 24);
    HPEN pen = CreatePen(PS_SOLID, 1, pen_colour);
    HBRUSH brush = CreateSolidBrush(brush_colour);
    HGDIOBJ old_pen = SelectObject(dc.dc, pen);
    HGDIOBJ old_brush = SelectObject(dc.dc, brush);
    gdi_test::paint(dc.dc, 5, 4, [&](int, int) { return d; });
    EXPECT_EQ(SetROP2(dc.dc, mode), R2_COPYPEN);
    EXPECT_EQ(GetROP2(dc.dc), mode);
    MoveToEx(dc.dc, 0, 0, nullptr);
    LineTo(dc.dc, 5, 0);
    Rectangle(dc.dc, 0, 1, 5, 4);
    const auto fn = modes[mode - 1];
    const COLORREF pen_px = colour_of(fn(bits_of(pen_colour), bits_of(d)) & 0xFFFFFF);
    const COLORREF brush_px = colour_of(fn(bits_of(brush_colour), bits_of(d)) & 0xFFFFFF);
    EXPECT_EQ(GetPixel(dc.dc, 2, 0), pen_px);    // the line
    EXPECT_EQ(GetPixel(dc.dc, 0, 2), pen_px);    // the rectangle's frame
    EXPECT_EQ(GetPixel(dc.dc, 2, 2), brush_px);  // its interior
    SetROP2(dc.dc, R2_COPYPEN);
    SelectObject(dc.dc, old_pen);
    SelectObject(dc.dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  DibDc dc(1, 1, 24);
  EXPECT_EQ(SetROP2(dc.dc, 0), 0);
  EXPECT_EQ(SetROP2(dc.dc, 17), 0);
  EXPECT_EQ(GetROP2(dc.dc), R2_COPYPEN);
}

/// On a two-colour surface a pen, brush or text colour equal to a table entry takes that entry; one equal
/// to the background colour takes the entry nearest the background; any other colour the other entry.
TEST(RasterOps, TwoColourSurfacesMapPensBrushesAndTextByTheBackgroundRule) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  struct Case {
    COLORREF background;
    COLORREF colour;
    COLORREF expected;
  };
  const Case cases[] = {
      {RGB(0, 0, 200), red, red},             // an entry takes itself
      {RGB(200, 0, 0), blue, blue},           // whatever the background
      {RGB(200, 0, 0), RGB(200, 0, 0), red},  // the background: the entry nearest it
      {RGB(0, 0, 200), RGB(0, 0, 200), blue},
      {RGB(200, 0, 0), RGB(190, 10, 0), blue},  // any other colour: the other entry,
      {RGB(0, 0, 200), RGB(190, 10, 0), red},   // even when it lies nearer this one
      {RGB(0, 0, 200), RGB(0, 0, 190), red},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.background << " " << c.colour);
    DibDc d(make_header(4, 1, 1, {red, blue}));
    SetBkColor(d.dc, c.background);
    HBRUSH brush = CreateSolidBrush(c.colour);
    HPEN pen = CreatePen(PS_SOLID, 1, c.colour);
    HGDIOBJ old_brush = SelectObject(d.dc, brush);
    HGDIOBJ old_pen = SelectObject(d.dc, pen);
    EXPECT_TRUE(PatBlt(d.dc, 0, 0, 1, 1, PATCOPY));
    SetPixel(d.dc, 1, 0, c.colour);
    MoveToEx(d.dc, 2, 0, nullptr);
    LineTo(d.dc, 3, 0);
    RECT r{3, 0, 4, 1};
    HRGN rgn = CreateRectRgnIndirect(&r);
    FillRgn(d.dc, rgn, brush);
    DeleteObject(rgn);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(d.dc, x, 0), c.expected) << x;
    SelectObject(d.dc, old_brush);
    SelectObject(d.dc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  // Text: the background colour of an opaque cell takes the entry nearest it, and a text colour near
  // that same entry takes the other one, so the letters stay visible.
  DibDc d(make_header(40, 20, 1, {red, blue}));
  SetBkColor(d.dc, RGB(200, 0, 0));
  SetTextColor(d.dc, RGB(190, 10, 0));
  LOGFONTW lf{};
  lf.lfHeight = -16;
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old_font = SelectObject(d.dc, font);
  const RECT cell{0, 0, 40, 20};
  EXPECT_TRUE(ExtTextOutW(d.dc, 2, 2, ETO_OPAQUE, &cell, u"HH", 2, nullptr));
  int reds = 0, blues = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const COLORREF c = GetPixel(d.dc, x, y);
      reds += c == red;
      blues += c == blue;
    }
  }
  EXPECT_EQ(reds + blues, 40 * 20);
  EXPECT_GT(reds, blues);  // the cell
  EXPECT_GT(blues, 20);    // the letters
  SelectObject(d.dc, old_font);
  DeleteObject(font);
}

}  // namespace
