// Handles and objects: live counts, selection, deferred deletion, stock objects and GetObject.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/gdi/gdi_testing.h"
#include "platform/user/draw.h"
#include "tests/platform/gdi/gdi_fixture.h"

using gdi::testing::live_objects;
using gdi_test::make_header;

namespace {

TEST(Objects, LiveCountsFollowCreationAndDeletionPerType) {
  const auto brushes = live_objects(OBJ_BRUSH);
  const auto dcs = live_objects(OBJ_DC);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(live_objects(OBJ_BRUSH), brushes + 1);
  EXPECT_EQ(live_objects(OBJ_DC), dcs + 1);  // memory DCs count as DCs
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(live_objects(OBJ_BRUSH), brushes);
  EXPECT_EQ(live_objects(OBJ_DC), dcs);
  EXPECT_FALSE(DeleteObject(brush));  // a freed handle is gone
  EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(Objects, SelectReturnsThePreviousObjectAndAFreshMemoryDcHoldsAMonoBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP first = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP bm{};
  ASSERT_EQ(GetObject(first, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);

  // A bitmap compatible with the fresh memory DC is monochrome; one compatible with the screen is not.
  HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(GetObject(colour, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmBits, nullptr);

  EXPECT_EQ(SelectObject(dc, colour), first);
  EXPECT_EQ(SelectObject(dc, mono), colour);
  EXPECT_EQ(SelectObject(dc, first), mono);
  DeleteObject(mono);
  DeleteObject(colour);
  DeleteDC(dc);
}

TEST(Objects, ABitmapLivesInOneMemoryDcAtATime) {
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(a, 4, 4);
  HGDIOBJ old_a = SelectObject(a, bmp);
  ASSERT_NE(old_a, nullptr);
  EXPECT_EQ(SelectObject(b, bmp), nullptr);
  SelectObject(a, old_a);
  HGDIOBJ old_b = SelectObject(b, bmp);
  EXPECT_NE(old_b, nullptr);
  SelectObject(b, old_b);
  DeleteObject(bmp);
  DeleteDC(a);
  DeleteDC(b);
}

TEST(Objects, DeletingASelectedObjectWaitsUntilItIsDeselected) {
  const auto before = live_objects(OBJ_BITMAP);
  gdi_test::DibDc target(4, 4, 32);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old_brush = SelectObject(target.dc, brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);  // still alive and still drawing
  EXPECT_TRUE(PatBlt(target.dc, 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(255, 0, 0));
  SelectObject(target.dc, old_brush);
  EXPECT_EQ(GetObjectType(brush), 0u);

  // A bitmap deleted while selected survives until its DC goes.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(target.dc, 2, 2);
  SelectObject(dc, bmp);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(live_objects(OBJ_BITMAP), before + 2);
  DeleteDC(dc);
  EXPECT_EQ(live_objects(OBJ_BITMAP), before + 1);
}

TEST(Objects, StockObjectsAreNotCountedAndSurviveDeletion) {
  const auto total = gdi::testing::live_objects_total();
  for (int i : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, DEFAULT_GUI_FONT, DEFAULT_PALETTE}) {
    HGDIOBJ h = GetStockObject(i);
    ASSERT_NE(h, nullptr) << i;
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_NE(GetObjectType(h), 0u) << i;
  }
  EXPECT_EQ(gdi::testing::live_objects_total(), total);
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(GetStockObject(WHITE_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
  LOGFONTW lf{};
  ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_NE(lf.lfHeight, 0);
}

TEST(Objects, GetObjectOfADibSectionDescribesItsPixels) {
  auto h = make_header(10, -3, 24);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, h.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bmp, nullptr);
  ASSERT_NE(bits, nullptr);
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(bmp, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, 10);
  EXPECT_EQ(ds.dsBm.bmHeight, 3);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 32);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biBitCount, 24);
  EXPECT_EQ(ds.dsBmih.biSizeImage, 96u);
  EXPECT_EQ(GetObject(bmp, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  DeleteObject(bmp);
}

TEST(Objects, InvalidDibHeadersAreRefused) {
  struct Case {
    const char* what;
    LONG width;
    LONG height;
    WORD bpp;
    DWORD compression;
  };
  const Case cases[] = {
      {"zero width", 0, 4, 24, BI_RGB},
      {"zero height", 4, 0, 24, BI_RGB},
      {"negative width", -4, 4, 24, BI_RGB},
      {"bad depth", 4, 4, 7, BI_RGB},
      {"bitfields at 24 bits", 4, 4, 24, BI_BITFIELDS},
      {"huge", 1 << 30, 1 << 30, 32, BI_RGB},
  };
  for (const auto& c : cases) {
    auto h = make_header(c.width, c.height, c.bpp);
    h.header.biCompression = c.compression;
    if (c.compression == BI_BITFIELDS) h.masks()[0] = 0;
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, h.info(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.what;
    EXPECT_EQ(bits, nullptr) << c.what;
  }
}

/// GetObject for every object type: the description's size without a buffer, 0 for a buffer smaller than
/// the description, and nothing for regions and DCs, which have none.
TEST(Objects, GetObjectDescribesEveryKindOfObject) {
  HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
  HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  LOGFONTW lf{};
  lf.lfHeight = -13;
  HFONT font = CreateFontIndirectW(&lf);
  HPALETTE pal = nullptr;
  {
    struct {
      LOGPALETTE head;
      PALETTEENTRY more[2];
    } lp{{0x300, 3, {{1, 2, 3, 0}}}, {}};
    pal = CreatePalette(&lp.head);
  }
  HBITMAP ddb = CreateBitmap(10, 2, 1, 1, nullptr);
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  HDC dc = CreateCompatibleDC(nullptr);

  LOGPEN lp{};
  EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof lp));
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(GetObject(pen, sizeof lp - 1, &lp), 0);
  LOGBRUSH lb{};
  EXPECT_EQ(GetObject(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
  EXPECT_EQ(GetObject(brush, 1, &lb), 0);
  LOGFONTW back{};
  EXPECT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -13);
  WORD entries = 0;
  EXPECT_EQ(GetObject(pal, sizeof entries, &entries), 2);
  EXPECT_EQ(entries, 3);
  // A device bitmap reports WORD-aligned rows, the way its bits come out of GetBitmapBits.
  BITMAP bm{};
  EXPECT_EQ(GetObject(ddb, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidthBytes, 2);
  EXPECT_EQ(GetObject(ddb, sizeof bm / 2, &bm), 0);
  EXPECT_EQ(GetObject(ddb, sizeof bm * 2, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(GetObject(rgn, sizeof bm, &bm), 0);
  EXPECT_EQ(GetObject(dc, sizeof bm, &bm), 0);
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                    static_cast<HGDIOBJ>(pal), static_cast<HGDIOBJ>(ddb), static_cast<HGDIOBJ>(rgn)})
    DeleteObject(h);
  DeleteDC(dc);
}

/// A DIB section's buffer between the sizes of BITMAP and DIBSECTION gets the BITMAP.
TEST(Objects, ADibSectionFillsABitmapWhenTheBufferHoldsNoMore) {
  auto h = make_header(3, 2, 8);
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, h.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  DIBSECTION ds{};
  EXPECT_EQ(GetObject(bmp, sizeof ds - 4, &ds), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);  // DWORD-aligned
  DeleteObject(bmp);
}

/// CreateCompatibleBitmap on a memory DC holding a DIB section makes a DIB section of the same format.
TEST(Bitmaps, ACompatibleBitmapOfADibSectionIsADibSectionOfItsFormat) {
  gdi_test::DibDc d(make_header(4, 4, 4, {RGB(1, 2, 3), RGB(4, 5, 6)}));
  HBITMAP made = CreateCompatibleBitmap(d.dc, 5, 3);
  DIBSECTION ds{};
  ASSERT_EQ(GetObject(made, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_NE(ds.dsBm.bmBits, nullptr);
  EXPECT_EQ(ds.dsBm.bmWidth, 5);
  EXPECT_EQ(ds.dsBmih.biBitCount, 4);
  HDC other = CreateCompatibleDC(d.dc);
  HGDIOBJ old = SelectObject(other, made);
  RGBQUAD table[2]{};
  EXPECT_EQ(GetDIBColorTable(other, 0, 2, table), 2u);
  EXPECT_EQ(table[1].rgbRed, 4);
  EXPECT_EQ(table[1].rgbBlue, 6);
  SelectObject(other, old);
  DeleteObject(made);
  // A device bitmap in the DC makes a device bitmap.
  HBITMAP ddb = CreateCompatibleBitmap(other, 2, 2);
  BITMAP bm{};
  GetObject(ddb, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBits, nullptr);
  DeleteObject(ddb);
  DeleteDC(other);
}

TEST(Bitmaps, DibColorTablesReadAndChangeTheSelectedSection) {
  gdi_test::DibDc d(make_header(2, 1, 8));  // grey ramp: entry i is (i, i, i)
  RGBQUAD q[4]{};
  EXPECT_EQ(GetDIBColorTable(d.dc, 10, 4, q), 4u);
  EXPECT_EQ(q[3].rgbGreen, 13);
  EXPECT_EQ(GetDIBColorTable(d.dc, 254, 4, q), 2u);  // only the entries that exist
  EXPECT_EQ(GetDIBColorTable(d.dc, 256, 1, q), 0u);
  // Setting an entry recolours the pixels that use it.
  d.bytes()[0] = 7;
  const RGBQUAD red{0, 0, 255, 0};
  EXPECT_EQ(SetDIBColorTable(d.dc, 7, 1, &red), 1u);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(255, 0, 0));
  // No table: a 24-bit section or a device bitmap.
  gdi_test::DibDc direct(2, 1, 24);
  EXPECT_EQ(GetDIBColorTable(direct.dc, 0, 1, q), 0u);
  HDC mem = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBColorTable(mem, 0, 1, q), 0u);
  DeleteDC(mem);
}

/// GetBitmapBits and SetBitmapBits move WORD-aligned rows, top row first, whatever the bitmap's layout.
TEST(Bitmaps, BitmapBitsComeInWordAlignedRowsFromTheTop) {
  auto h = make_header(3, 2, 24);  // bottom-up, rows of 9 bytes stored in 12
  gdi_test::DibDc d(h);
  SetPixel(d.dc, 0, 0, RGB(1, 2, 3));
  SetPixel(d.dc, 2, 1, RGB(4, 5, 6));
  EXPECT_EQ(GetBitmapBits(d.bitmap, 0, nullptr), 20);
  BYTE out[24];
  std::fill(std::begin(out), std::end(out), 0xAA);
  EXPECT_EQ(GetBitmapBits(d.bitmap, sizeof out, out), 20);
  EXPECT_EQ(out[0], 3);  // top row first, blue green red
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[10 + 6], 6);
  EXPECT_EQ(out[20], 0xAA);  // nothing past the bits
  EXPECT_EQ(GetBitmapBits(d.bitmap, 4, out), 4);
  // Back in: rows in the same order land where they came from.
  out[10 + 6] = 9;
  EXPECT_EQ(SetBitmapBits(d.bitmap, 20, out), 20);
  EXPECT_EQ(GetPixel(d.dc, 2, 1), RGB(4, 5, 9));
  // A monochrome device bitmap: 10 pixels in 2 bytes a row.
  const BYTE mono[4] = {0xC0, 0x40, 0x00, 0x80};
  HBITMAP ddb = CreateBitmap(10, 2, 1, 1, nullptr);
  EXPECT_EQ(SetBitmapBits(ddb, sizeof mono, mono), 4);
  BYTE back[4]{};
  EXPECT_EQ(GetBitmapBits(ddb, sizeof back, back), 4);
  EXPECT_EQ(back[0], 0xC0);
  EXPECT_EQ(back[3], 0x80);
  DeleteObject(ddb);
  EXPECT_EQ(GetBitmapBits(nullptr, 4, back), 0);
}

TEST(Bitmaps, GetCurrentPositionExFollowsMoveToAndLineTo) {
  gdi_test::DibDc d(4, 4, 24);
  POINT p{-1, -1};
  EXPECT_TRUE(GetCurrentPositionEx(d.dc, &p));
  EXPECT_EQ(p.x, 0);
  MoveToEx(d.dc, 3, 1, nullptr);
  LineTo(d.dc, 2, 2);
  EXPECT_TRUE(GetCurrentPositionEx(d.dc, &p));
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 2);
  EXPECT_FALSE(GetCurrentPositionEx(d.dc, nullptr));
  EXPECT_FALSE(GetCurrentPositionEx(nullptr, &p));
}

}  // namespace
