// A memory DC takes its colour model from the bitmap selected into it: on an 8-bit palette screen a
// true-colour bitmap keeps every colour, a DIB section keeps its own colour table, a bitmap of the screen
// maps through the palette and a monochrome one takes the two-colour rule. The device caps stay the
// screen's whatever the bitmap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/gdi_testing.h"
#include "platform/user/draw.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

constexpr int kW = 60;
constexpr int kH = 30;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
/// Not among the static colours of a palette device, so a palette snap would move it.
constexpr COLORREF kOdd = RGB(13, 77, 200);

/// The colour of the default palette a palette device shows for c.
COLORREF default_palette_color(COLORREF c) {
  auto* pal = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  PALETTEENTRY e{};
  GetPaletteEntries(pal, GetNearestPaletteIndex(pal, c), 1, &e);
  return RGB(e.peRed, e.peGreen, e.peBlue);
}

HBITMAP dib_section(HDC dc, const gdi_test::DibHeader& h) {
  void* bits = nullptr;
  return CreateDIBSection(dc, h.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
}

struct ModelCase {
  const char* name;
  std::function<HBITMAP(HDC screen)> make;
  /// The colour drawn, and what each bitmap holds for it (background white).
  COLORREF drawn;
  COLORREF expected;
};

/// Draws with one colour into a memory DC of an 8-bit screen and checks what each operation leaves.
class ColourModel : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    screen_dc = GetDC(nullptr);
    dc = CreateCompatibleDC(screen_dc);
    bitmap = GetParam().make(screen_dc);
    ASSERT_NE(bitmap, nullptr);
    old = SelectObject(dc, bitmap);
    ASSERT_NE(old, nullptr);
    SetBkColor(dc, kWhite);
    PatBlt(dc, 0, 0, kW, kH, WHITENESS);
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen_dc);
  }

  gdi::testing::ScopedScreen screen{800, 600, 8};
  HDC screen_dc = nullptr;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_P(ColourModel, FillsPixelsLinesAndBlitsKeepTheBitmapsColours) {
  const ModelCase& c = GetParam();
  HBRUSH brush = CreateSolidBrush(c.drawn);
  const RECT r{2, 2, 12, 12};
  ASSERT_TRUE(FillRect(dc, &r, brush));
  DeleteObject(brush);
  EXPECT_EQ(GetPixel(dc, 2, 2), c.expected) << "FillRect";
  EXPECT_EQ(GetPixel(dc, 11, 11), c.expected) << "FillRect";
  EXPECT_EQ(GetPixel(dc, 12, 12), kWhite) << "FillRect";

  EXPECT_EQ(SetPixel(dc, 20, 3, c.drawn), c.expected) << "SetPixel";
  EXPECT_EQ(GetPixel(dc, 20, 3), c.expected) << "SetPixel";

  HPEN pen = CreatePen(PS_SOLID, 1, c.drawn);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  MoveToEx(dc, 15, 20, nullptr);
  LineTo(dc, 40, 20);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  EXPECT_EQ(GetPixel(dc, 15, 20), c.expected) << "LineTo";
  EXPECT_EQ(GetPixel(dc, 39, 20), c.expected) << "LineTo";

  // A copy from a true-colour source lands as the colour drawn directly would.
  gdi_test::DibDc source(4, 4, 32);
  PatBlt(source.dc, 0, 0, 4, 4, WHITENESS);
  SetPixel(source.dc, 1, 1, c.drawn);
  ASSERT_TRUE(BitBlt(dc, 44, 2, 4, 4, source.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dc, 45, 3), c.expected) << "BitBlt";
  EXPECT_EQ(GetPixel(dc, 44, 2), kWhite) << "BitBlt";
}

TEST_P(ColourModel, TextInksInTheBitmapsColourOverItsBackground) {
  const ModelCase& c = GetParam();
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  lf.lfQuality = NONANTIALIASED_QUALITY;
  const std::u16string face = u"Liberation Sans";
  face.copy(lf.lfFaceName, face.size());
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetTextColor(dc, c.drawn);
  SetBkMode(dc, OPAQUE);
  PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
  ASSERT_TRUE(TextOutW(dc, 2, 2, u"HW", 2));
  SIZE size{};
  GetTextExtentPoint32W(dc, u"HW", 2, &size);
  SelectObject(dc, old_font);
  DeleteObject(font);

  int ink = 0;
  for (int y = 2; y < 2 + size.cy; ++y)
    for (int x = 2; x < 2 + size.cx; ++x) {
      const COLORREF p = GetPixel(dc, x, y);
      ASSERT_TRUE(p == c.expected || p == kWhite) << x << "," << y << ": " << std::hex << p;
      ink += p == c.expected ? 1 : 0;
    }
  EXPECT_GT(ink, 20);
}

TEST_P(ColourModel, DeviceCapsStayTheScreens) {
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, RC_PALETTE);
  EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
}

/// Holds the static colours nearest kOdd too, so a snap to the screen's palette shows.
const gdi_test::DibHeader kTable8 =
    gdi_test::make_header(kW, kH, 8,
                          {kBlack, kWhite, RGB(0, 0, 128), RGB(0, 128, 128), RGB(0, 0, 255), kOdd,
                           RGB(250, 250, 250), RGB(200, 30, 30)});

INSTANTIATE_TEST_SUITE_P(
    OnAnEightBitScreen, ColourModel,
    ::testing::Values(
        ModelCase{"Dib24", [](HDC s) { return dib_section(s, gdi_test::make_header(kW, kH, 24)); }, kOdd,
                  kOdd},
        ModelCase{"Dib32", [](HDC s) { return dib_section(s, gdi_test::make_header(kW, -kH, 32)); }, kOdd,
                  kOdd},
        ModelCase{"Bitmap32", [](HDC) { return CreateBitmap(kW, kH, 1, 32, nullptr); }, kOdd, kOdd},
        // Its own table holds the colour exactly; a colour it lacks takes the nearest entry.
        ModelCase{"Dib8Exact", [](HDC s) { return dib_section(s, kTable8); }, kOdd, kOdd},
        ModelCase{"Dib8Nearest", [](HDC s) { return dib_section(s, kTable8); }, RGB(20, 70, 190), kOdd},
        ModelCase{"CompatibleWithScreen", [](HDC s) { return CreateCompatibleBitmap(s, kW, kH); }, kOdd,
                  default_palette_color(kOdd)},
        // Two colours: anything but the background colour is black, even a colour close to white.
        ModelCase{"Mono", [](HDC) { return CreateBitmap(kW, kH, 1, 1, nullptr); }, RGB(250, 250, 250),
                  kBlack}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

TEST(ColourModelDefault, TheStockMonochromeBitmapOfANewMemoryDcIsTwoColour) {
  gdi::testing::ScopedScreen screen(800, 600, 8);
  HDC dc = CreateCompatibleDC(nullptr);
  SetBkColor(dc, kWhite);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(250, 250, 250)), kBlack);
  EXPECT_EQ(SetPixel(dc, 0, 0, kWhite), kWhite);
  DeleteDC(dc);
}

TEST(ColourModelDefault, AScreenDcStillMapsThroughItsPalette) {
  gdi::testing::ScopedScreen screen(800, 600, 8);
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(SetPixel(dc, 0, 0, kOdd), default_palette_color(kOdd));
  ReleaseDC(nullptr, dc);
}

}  // namespace
