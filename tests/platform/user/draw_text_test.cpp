// DrawTextW: measuring with DT_CALCRECT, line and word breaks, alignment, and '&' mnemonics.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/winuser.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

// Checks DrawTextW through its return value, the rectangle it leaves and the black pixels on a 200
// x 60 surface. The fixture selects one font into that surface and whitens it before each test.
// Expected widths and heights come from the same DC, through width_of and tm, so the tests hold no
// fixed font measurements. ink_columns scans the whole surface, so a test that draws again has to
// whiten it first unless the old ink cannot affect its check.
class DrawText : public ::testing::Test {
 protected:
  void SetUp() override {
    LOGFONTW lf{};
    // A negative height asks for the character height, not the cell height. With antialiasing off,
    // ink is pure black, the one colour ink_columns looks for.
    lf.lfHeight = -13;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    std::u16string face = u"Liberation Sans";
    // copy writes no terminator; the zeroed lf supplies it.
    face.copy(lf.lfFaceName, face.size());
    font = CreateFontIndirectW(&lf);
    old = SelectObject(d.dc, font);
    GetTextMetricsW(d.dc, &tm);
    PatBlt(d.dc, 0, 0, 200, 60, WHITENESS);
    SetBkMode(d.dc, TRANSPARENT);
  }
  void TearDown() override {
    // The font has to leave the DC before it is deleted, since a selected font is still in use.
    SelectObject(d.dc, old);
    DeleteObject(font);
  }
  int width_of(const std::u16string& s) {
    SIZE size{};
    GetTextExtentPoint32W(d.dc, s.data(), static_cast<int>(s.size()), &size);
    return size.cx;
  }
  /// Columns holding ink, as [first, last).
  std::pair<int, int> ink_columns() {
    // On a blank surface these start values survive as {200, 0}, so a last of 0 means no ink and
    // first < last fails.
    int first = 200, last = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x)
        if (GetPixel(d.dc, x, y) == RGB(0, 0, 0)) first = std::min(first, x), last = std::max(last, x + 1);
    return {first, last};
  }
  gdi_test::DibDc d{200, 60, 32};
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
  TEXTMETRICW tm{};
};

TEST_F(DrawText, CalcRectMeasuresLinesWithoutDrawing) {
  struct Case {
    const char16_t* text;
    UINT format;
    std::u16string widest;
    int lines;
  };
  const Case cases[] = {
      {u"Hello", DT_SINGLELINE, u"Hello", 1},
      {u"ab\r\nlonger line\nc", 0, u"longer line", 3},
      {u"&File", DT_SINGLELINE, u"File", 1},
      {u"A&&B", DT_SINGLELINE, u"A&B", 1},
      {u"&File", DT_SINGLELINE | DT_NOPREFIX, u"&File", 1},
      {u"one two one two", DT_WORDBREAK, u"one two", 2},
      {u"", 0, u"", 0},
  };
  for (const auto& c : cases) {
    RECT r{5, 7, 5 + width_of(u"one two"), 8};
    // Without word breaking the rectangle has no width, so the measured width can only come from
    // the text.
    if (!(c.format & DT_WORDBREAK)) r.right = 5;
    const int h = DrawTextW(d.dc, c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(h, c.lines * tm.tmHeight) << std::string(c.widest.begin(), c.widest.end());
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.right - r.left, c.widest.empty() ? 0 : width_of(c.widest));
    EXPECT_EQ(r.bottom - r.top, h);
  }
  EXPECT_EQ(ink_columns().second, 0);  // nothing was drawn
}

TEST_F(DrawText, AlignsEachLineInsideTheRectangle) {
  const int w = width_of(u"Hi");
  struct Case {
    UINT format;
    int cell_left;
  };
  // For a text 12 pixels wide the cells would start at 20, 64 and 108.
  const Case cases[] = {{DT_LEFT, 20}, {DT_CENTER, 20 + (100 - w) / 2}, {DT_RIGHT, 120 - w}};
  for (const auto& c : cases) {
    PatBlt(d.dc, 0, 0, 200, 60, WHITENESS);
    RECT r{20, 0, 120, 30};
    DrawTextW(d.dc, u"Hi", 2, &r, c.format | DT_SINGLELINE);
    const auto [first, last] = ink_columns();
    // Glyphs may be narrower than their advance, so the ink is only bounded by the cell, not
    // matched to it.
    EXPECT_GE(first, c.cell_left) << c.format;
    EXPECT_LE(last, c.cell_left + w) << c.format;
    EXPECT_LT(first, last);
  }
  RECT r{0, 10, 100, 50};
  // The result runs from the rectangle's top to the text's bottom, so it includes the centring
  // gap: a 16-pixel line would give 12 + 16 = 28.
  EXPECT_EQ(DrawTextW(d.dc, u"Hi", 2, &r, DT_SINGLELINE | DT_VCENTER), (40 - tm.tmHeight) / 2 + tm.tmHeight);
}

TEST_F(DrawText, AMnemonicIsUnderlinedBelowTheBaseline) {
  RECT r{0, 0, 200, 30};
  DrawTextW(d.dc, u"F", 1, &r, DT_SINGLELINE);
  // This row lies below the baseline, where an F has no strokes of its own.
  const int row = tm.tmAscent + 1;
  int plain = 0;
  for (int x = 0; x < 200; ++x) plain += GetPixel(d.dc, x, row) == RGB(0, 0, 0);
  PatBlt(d.dc, 0, 0, 200, 60, WHITENESS);
  DrawTextW(d.dc, u"&F", 2, &r, DT_SINGLELINE);
  int underlined = 0;
  for (int x = 0; x < 200; ++x) underlined += GetPixel(d.dc, x, row) == RGB(0, 0, 0);
  EXPECT_EQ(underlined, width_of(u"F"));
  EXPECT_LT(plain, underlined);
}

TEST_F(DrawText, ClipsToTheRectangleUnlessNoClip) {
  RECT r{10, 0, 14, 30};
  DrawTextW(d.dc, u"WWWW", 4, &r, DT_SINGLELINE);
  auto [first, last] = ink_columns();
  EXPECT_GE(first, 10);
  EXPECT_LE(last, 14);
  // Drawn over the clipped text without whitening: that ink ends by column 14, so anything further
  // right is new.
  DrawTextW(d.dc, u"WWWW", 4, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(ink_columns().second, 14);
}

}  // namespace
