// Fonts and text: LOGFONTW round trips, metrics against extents, and where TextOutW puts its ink and
// background for each alignment, mode and clip.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/gdi_testing.h"
#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;

namespace {

// Draws text into a small memory bitmap and judges the result by scanning its pixels. The fixture
// selects a 16 pixel font and sets red text on blue over a white surface, so a colour scan can
// tell ink, text background and untouched paper apart. It also measures "Hello" once, and the
// tests take that size as the cell the text should fill. Exact colour matches work because the
// fonts built here ask for no antialiasing; the last test switches it on and looks for blended
// pixels instead.
LOGFONTW logfont(LONG height, const char16_t* face = u"Liberation Sans") {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  // The loop stops before the terminator; the zeroed structure supplies it. A face name may
  // therefore have at most 31 characters.
  for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

/// The bounding box of pixels of one colour, empty when there are none.
RECT box_of(HDC dc, int w, int h, COLORREF c) {
  // Starts inside out, so the first match sets all four sides. With no match left stays at w and
  // right at 0, which callers use as the sign of "none". Right and bottom are exclusive: a single
  // pixel at (3, 4) gives {3, 4, 4, 5}.
  RECT box{w, h, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (GetPixel(dc, x, y) == c) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    const LOGFONTW lf = logfont(-16);
    font = CreateFontIndirectW(&lf);
    // The font selected before is kept so that TearDown can put it back.
    old = SelectObject(d.dc, font);
    PatBlt(d.dc, 0, 0, 120, 40, WHITENESS);
    SetTextColor(d.dc, RGB(255, 0, 0));
    SetBkColor(d.dc, RGB(0, 0, 255));
    // The extent depends on the selected font, so this has to follow SelectObject.
    GetTextExtentPoint32W(d.dc, u"Hello", 5, &size);
  }
  void TearDown() override {
    // A font must not be deleted while a device context still has it selected, hence this order.
    SelectObject(d.dc, old);
    DeleteObject(font);
  }
  DibDc d{120, 40, 32};
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
  SIZE size{};
};

TEST_F(Text, FontsRoundTripAndMeasureConsistently) {
  LOGFONTW back{};
  ASSERT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof back));
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Liberation Sans");
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(d.dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 16);  // a negative height is the character height
  EXPECT_EQ(size.cy, tm.tmHeight);
  EXPECT_GT(size.cx, 0);
  SIZE empty{};
  EXPECT_TRUE(GetTextExtentPoint32W(d.dc, u"", 0, &empty));
  EXPECT_EQ(empty.cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32W(d.dc, u"x", -1, &empty));

  // A positive height is the cell height.
  const LOGFONTW cell = logfont(20);
  HFONT f = CreateFontIndirectW(&cell);
  HGDIOBJ prev = SelectObject(d.dc, f);
  GetTextMetricsW(d.dc, &tm);
  EXPECT_EQ(tm.tmHeight, 20);
  SelectObject(d.dc, prev);
  DeleteObject(f);
}

TEST_F(Text, OpaqueTextFillsItsCellAndInksInside) {
  ASSERT_TRUE(TextOutW(d.dc, 10, 5, u"Hello", 5));
  const RECT ink = box_of(d.dc, 120, 40, RGB(255, 0, 0));
  const RECT bk = box_of(d.dc, 120, 40, RGB(0, 0, 255));
  EXPECT_EQ(bk.left, 10);
  EXPECT_EQ(bk.top, 5);
  EXPECT_EQ(bk.bottom, 5 + size.cy);
  // Only an upper bound: ink in the last columns of the cell would hide the blue there.
  EXPECT_LE(bk.right, 10 + size.cx);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 10 + size.cx);
  EXPECT_LE(ink.bottom, 5 + size.cy);
  // The four bounds above also hold for the empty box {120, 40, 0, 0}; this line is what proves
  // that ink was drawn.
  EXPECT_LT(ink.left, ink.right);
  // Only text and background colours were drawn inside the cell: no grey without antialiasing.
  for (int y = 5; y < 5 + size.cy; ++y)
    for (int x = 10; x < 10 + size.cx; ++x) {
      const COLORREF c = GetPixel(d.dc, x, y);
      ASSERT_TRUE(c == RGB(255, 0, 0) || c == RGB(0, 0, 255)) << x << "," << y;
    }
}

TEST_F(Text, AlignmentMovesTheCellAndTransparentModeLeavesTheBackground) {
  SetBkMode(d.dc, TRANSPARENT);
  // The reference point is now the lower right corner of the cell, so the cell spans 100 - cx to
  // 100 and 35 - cy to 35.
  SetTextAlign(d.dc, TA_RIGHT | TA_BOTTOM);
  ASSERT_TRUE(TextOutW(d.dc, 100, 35, u"Hello", 5));
  EXPECT_EQ(box_of(d.dc, 120, 40, RGB(0, 0, 255)).right, 0);  // no background drawn
  const RECT right = box_of(d.dc, 120, 40, RGB(255, 0, 0));
  EXPECT_LE(right.right, 100);
  EXPECT_GE(right.left, 100 - size.cx);
  EXPECT_LE(right.bottom, 35);
  EXPECT_GE(right.top, 35 - size.cy);

  // The same text drawn left-aligned from the cell's corner inks the same pixels.
  DibDc other(120, 40, 32);
  PatBlt(other.dc, 0, 0, 120, 40, WHITENESS);
  SelectObject(other.dc, font);
  SetTextColor(other.dc, RGB(255, 0, 0));
  SetBkMode(other.dc, TRANSPARENT);
  TextOutW(other.dc, 100 - size.cx, 35 - size.cy, u"Hello", 5);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(GetPixel(other.dc, x, y), GetPixel(d.dc, x, y)) << x << "," << y;
  // TearDown still has to delete the font, so this second device context lets go of it first.
  SelectObject(other.dc, GetStockObject(SYSTEM_FONT));
}

TEST_F(Text, ClippedOutputStaysInsideItsRectangle) {
  // The text starts at x = 10, so the clip cuts two columns off the left of the cell and
  // everything from column 20 on.
  const RECT clip{12, 0, 20, 40};
  ASSERT_TRUE(ExtTextOutW(d.dc, 10, 5, ETO_CLIPPED, &clip, u"Hello", 5, nullptr));
  const RECT bk = box_of(d.dc, 120, 40, RGB(0, 0, 255));
  EXPECT_EQ(bk.left, 12);
  EXPECT_EQ(bk.right, 20);
  const RECT ink = box_of(d.dc, 120, 40, RGB(255, 0, 0));
  EXPECT_GE(ink.left, 12);
  EXPECT_LE(ink.right, 20);
  // ETO_OPAQUE paints the rectangle even without text.
  const RECT r{0, 30, 5, 35};
  ASSERT_TRUE(ExtTextOutW(d.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  // The rectangle's right and bottom are exclusive, so (4, 34) is its last pixel.
  EXPECT_EQ(GetPixel(d.dc, 4, 34), RGB(0, 0, 255));
}

TEST_F(Text, AntialiasedTextBlendsTowardsTheBackground) {
  LOGFONTW lf = logfont(-16);
  lf.lfQuality = ANTIALIASED_QUALITY;
  HFONT smooth = CreateFontIndirectW(&lf);
  SelectObject(d.dc, smooth);
  SetBkMode(d.dc, TRANSPARENT);
  SetTextColor(d.dc, RGB(0, 0, 0));
  TextOutW(d.dc, 2, 2, u"Ag", 2);
  bool grey = false;
  for (int y = 0; y < 40 && !grey; ++y)
    for (int x = 0; x < 120 && !grey; ++x) {
      const COLORREF c = GetPixel(d.dc, x, y);
      // Black on white can only blend to greys, so any pixel that is neither end colour and has
      // equal red and green counts.
      grey = c != RGB(0, 0, 0) && c != RGB(255, 255, 255) && GetRValue(c) == GetGValue(c);
    }
  EXPECT_TRUE(grey);
  SelectObject(d.dc, font);
  DeleteObject(smooth);
}

}  // namespace
