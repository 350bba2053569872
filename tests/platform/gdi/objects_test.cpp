// Handles and objects: live counts, selection, deferred deletion, stock objects and GetObject.
#include <gtest/gtest.h>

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

}  // namespace
