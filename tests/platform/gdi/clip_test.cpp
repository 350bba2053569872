// Window origin, clipping kept in device coordinates, and the SaveDC/RestoreDC state stack.
#include <gtest/gtest.h>

#include <vector>

#include "platform/user/draw.h"
#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The clip is set while the origin is (2,2), so logical 2..5 becomes device 0..3. Moving the
// origin back to (0,0) must change neither the box nor the pixels drawn; a clip stored in logical
// units would land on device 2..5 instead.
TEST(Clip, StaysInDeviceCoordinatesWhenTheOriginMovesLater) {
  DibDc d(10, 10, 32);
  SetWindowOrgEx(d.dc, 2, 2, nullptr);
  EXPECT_EQ(IntersectClipRect(d.dc, 2, 2, 5, 5), SIMPLEREGION);  // device 0..3
  SetWindowOrgEx(d.dc, 0, 0, nullptr);
  RECT box{};
  EXPECT_EQ(GetClipBox(d.dc, &box), SIMPLEREGION);
  EXPECT_TRUE(EqualRect(&box, std::data({RECT{0, 0, 3, 3}})));
  PatBlt(d.dc, 0, 0, 10, 10, WHITENESS);
  EXPECT_EQ(GetPixel(d.dc, 2, 2), kWhite);
  EXPECT_EQ(GetPixel(d.dc, 3, 3), CLR_INVALID);  // outside the clip
  // Reading outside the clip gives CLR_INVALID, so the clip has to go before (3,3) can show that
  // the fill left it black.
  SelectClipRgn(d.dc, nullptr);
  EXPECT_EQ(GetPixel(d.dc, 3, 3), kBlack);
  // With no clip region set, the box falls back to the whole 10x10 bitmap.
  EXPECT_EQ(GetClipBox(d.dc, &box), SIMPLEREGION);
  EXPECT_TRUE(EqualRect(&box, std::data({RECT{0, 0, 10, 10}})));
}

TEST(Clip, ExcludeMakesAComplexRegionAndGetClipBoxAnswersInLogicalUnits) {
  DibDc d(10, 10, 32);
  // A 10x10 area with a square hole cannot be one rectangle, hence COMPLEXREGION. The hole covers
  // pixels 3, 4 and 5 on both axes; right and bottom edges are exclusive, which is why (6,6) turns
  // white below.
  EXPECT_EQ(ExcludeClipRect(d.dc, 3, 3, 6, 6), COMPLEXREGION);
  PatBlt(d.dc, 0, 0, 10, 10, WHITENESS);
  EXPECT_EQ(GetPixel(d.dc, 2, 3), kWhite);
  SelectClipRgn(d.dc, nullptr);
  EXPECT_EQ(GetPixel(d.dc, 3, 3), kBlack);
  EXPECT_EQ(GetPixel(d.dc, 5, 5), kBlack);
  EXPECT_EQ(GetPixel(d.dc, 6, 6), kWhite);

  HRGN rgn = CreateRectRgn(1, 1, 4, 4);
  EXPECT_EQ(SelectClipRgn(d.dc, rgn), SIMPLEREGION);
  DeleteObject(rgn);  // the DC keeps its own copy
  // Logical is device plus window origin here, so the device box 1..4 reads back as 11..14 across
  // and 21..24 down. Logical (1,1) is now device (-9,-19), well outside the clip.
  SetWindowOrgEx(d.dc, 10, 20, nullptr);
  RECT box{};
  GetClipBox(d.dc, &box);
  EXPECT_TRUE(EqualRect(&box, std::data({RECT{11, 21, 14, 24}})));
  EXPECT_TRUE(PtVisible(d.dc, 11, 21));
  EXPECT_FALSE(PtVisible(d.dc, 1, 1));
  EXPECT_EQ(IntersectClipRect(d.dc, 0, 0, 0, 0), NULLREGION);
}

TEST(SaveDC, RestoresByAbsoluteAndRelativeLevel) {
  DibDc d(4, 4, 32);
  EXPECT_EQ(SaveDC(d.dc), 1);
  SetTextColor(d.dc, RGB(1, 0, 0));
  EXPECT_EQ(SaveDC(d.dc), 2);
  SetTextColor(d.dc, RGB(2, 0, 0));
  EXPECT_EQ(SaveDC(d.dc), 3);
  SetTextColor(d.dc, RGB(3, 0, 0));
  // Three states are saved, so 4 is too high, 0 names no level and -4 reaches below the first. The
  // failed calls must leave the stack as it was, or the -1 that follows would restore the wrong
  // colour.
  EXPECT_FALSE(RestoreDC(d.dc, 4));
  EXPECT_FALSE(RestoreDC(d.dc, 0));
  EXPECT_FALSE(RestoreDC(d.dc, -4));
  // Pops level 3, which was saved while the colour was still RGB(2, 0, 0).
  EXPECT_TRUE(RestoreDC(d.dc, -1));
  EXPECT_EQ(GetTextColor(d.dc), RGB(2, 0, 0));
  // Going straight to level 1 discards level 2 as well and brings back the default black. The
  // stack is then empty, so the next SaveDC numbers from 1 again.
  EXPECT_TRUE(RestoreDC(d.dc, 1));
  EXPECT_EQ(GetTextColor(d.dc), RGB(0, 0, 0));
  EXPECT_FALSE(RestoreDC(d.dc, 1));  // that level is gone
  EXPECT_EQ(SaveDC(d.dc), 1);
  EXPECT_TRUE(RestoreDC(d.dc, -1));
}

TEST(SaveDC, RestoresObjectsColoursModesAndPalette) {
  DibDc d(4, 4, 32);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPALETTE default_pal = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  LOGPALETTE lp{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE pal = CreatePalette(&lp);
  const int level = SaveDC(d.dc);
  HGDIOBJ old_brush = SelectObject(d.dc, brush);
  SelectPalette(d.dc, pal, FALSE);
  SetBkMode(d.dc, TRANSPARENT);
  SetBkColor(d.dc, RGB(9, 9, 9));
  SetStretchBltMode(d.dc, COLORONCOLOR);
  SetViewportOrgEx(d.dc, 1, 1, nullptr);
  DeleteObject(brush);  // deferred: the DC still holds it
  ASSERT_TRUE(RestoreDC(d.dc, level));
  EXPECT_EQ(GetCurrentObject(d.dc, OBJ_BRUSH), old_brush);
  EXPECT_EQ(GetCurrentObject(d.dc, OBJ_PAL), default_pal);
  EXPECT_EQ(GetBkMode(d.dc), OPAQUE);
  EXPECT_EQ(GetBkColor(d.dc), kWhite);
  EXPECT_EQ(GetStretchBltMode(d.dc), BLACKONWHITE);
  POINT vp{};
  GetViewportOrgEx(d.dc, &vp);
  EXPECT_EQ(vp.x, 0);
  EXPECT_EQ(GetObjectType(brush), 0u);  // freed once no state held it
  // The palette can be deleted now because RestoreDC has put the default one back into the DC.
  DeleteObject(pal);
}

/// One page: window origins moved with MoveWindowOrg, nested clips and SaveDC/RestoreDC, checked pixel
/// by pixel against the picture worked out by hand.
TEST(Page, OriginNestedClipsAndStateStackCombine) {
  constexpr int W = 40, H = 30;
  DibDc d(W, H, 24);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  PatBlt(d.dc, 0, 0, W, H, WHITENESS);

  const int outer = SaveDC(d.dc);
  MoveWindowOrg(d.dc, 5, 4);              // logical (0,0) -> device (5,4)
  IntersectClipRect(d.dc, 0, 0, 30, 20);  // device 5..35 x 4..24
  SaveDC(d.dc);
  MoveWindowOrg(d.dc, 10, 10);                // logical (0,0) -> device (15,14)
  IntersectClipRect(d.dc, -5, -5, 100, 100);  // device 10.. x 9..  within the outer clip
  ExcludeClipRect(d.dc, 0, 0, 5, 5);          // device 15..20 x 14..19 left out
  // At origin (15,14) this spans device -85..115 by -86..114, more than the bitmap, so the clip
  // alone shapes the red area.
  RECT all{-100, -100, 100, 100};
  FillRect(d.dc, &all, red);
  RestoreDC(d.dc, -1);       // back to origin (5,4) and the outer clip
  RECT strip{0, 0, 2, 100};  // device 5..7 x 4..24
  FillRect(d.dc, &strip, blue);
  RestoreDC(d.dc, outer);  // no clip, no origin
  RECT corner{0, 0, 3, 3};
  FillRect(d.dc, &corner, green);

  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      COLORREF want = RGB(255, 255, 255);
      const bool in_outer = x >= 5 && x < 35 && y >= 4 && y < 24;
      // The red, blue and green areas do not overlap: red starts at x 10, blue ends before x 7 and
      // green lies outside the outer clip.
      const bool in_inner = in_outer && x >= 10 && y >= 9 && !(x >= 15 && x < 20 && y >= 14 && y < 19);
      if (in_inner) want = RGB(255, 0, 0);
      if (in_outer && x < 7) want = RGB(0, 0, 255);
      if (x < 3 && y < 3) want = RGB(0, 255, 0);
      ASSERT_EQ(GetPixel(d.dc, x, y), want) << x << "," << y;
    }
  }
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(green);
}

TEST(Regions, CombineAndQuery) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  // CombineRgn writes into an existing region, so an empty one is created first and reused by each
  // case.
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode;
    int type;
    RECT box;
    POINT in;
    POINT out;
  };
  // The two squares share 5..10 on both axes. Each out point tests the shape and not just the box
  // where it can: (14,0) is inside the RGN_OR box but in neither square, and (7,7) is in both, so
  // RGN_XOR drops it.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {5, 5}, {4, 4}},
      {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {14, 14}, {14, 0}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {0, 0}, {7, 7}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {0, 9}, {9, 9}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombineRgn(r, a, b, c.mode), c.type) << c.mode;
    RECT box{};
    GetRgnBox(r, &box);
    EXPECT_TRUE(EqualRect(&box, &c.box)) << c.mode;
    EXPECT_TRUE(PtInRegion(r, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(r, c.out.x, c.out.y)) << c.mode;
  }
  // RGN_COPY reads only the first source, so the second may be null.
  EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(r, a));
  EXPECT_EQ(OffsetRgn(r, 1, 1), SIMPLEREGION);
  EXPECT_FALSE(EqualRgn(r, a));
  EXPECT_EQ(CombineRgn(r, a, b, 99), ERROR);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(r);
}

}  // namespace
