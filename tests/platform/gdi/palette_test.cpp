// Palettes and palette devices: an 8-bit screen and a palette printer map colours through the
// selected palette.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_testing.h"
#include "platform/user/draw.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

TEST(Palette, CreateSelectAndQuery) {
  struct {
    LOGPALETTE lp;
    PALETTEENTRY more[2];
  } p{{0x300, 3, {{255, 0, 0, 0}}}, {{0, 255, 0, 0}, {0, 0, 255, 0}}};
  HPALETTE pal = CreatePalette(&p.lp);
  ASSERT_NE(pal, nullptr);
  PALETTEENTRY e[3]{};
  EXPECT_EQ(GetPaletteEntries(pal, 1, 5, e), 2u);
  EXPECT_EQ(e[1].peBlue, 255);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 200, 10)), 1u);
  WORD count = 0;
  EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
  EXPECT_EQ(count, 3);

  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE old = SelectPalette(dc, pal, TRUE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(SelectPalette(dc, old, FALSE), pal);
  DeleteDC(dc);
  DeleteObject(pal);

  LOGPALETTE bad{0x200, 1, {{0, 0, 0, 0}}};
  EXPECT_EQ(CreatePalette(&bad), nullptr);
}

TEST(Palette, AnEightBitScreenIsAPaletteDeviceThatMapsThroughTheSelectedPalette) {
  gdi::testing::ScopedScreen screen(1024, 768, 8);
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, RC_PALETTE);
  EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 0);

  LOGPALETTE lp{0x300, 1, {{0, 0, 255, 0}}};
  HPALETTE pal = CreatePalette(&lp);
  HPALETTE old = SelectPalette(dc, pal, FALSE);
  EXPECT_EQ(RealizePalette(dc), 1u);
  // Any colour drawn becomes the one entry of the palette.
  EXPECT_EQ(SetPixel(dc, 5, 5, RGB(200, 10, 10)), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 255));
  // A colour the system palette lacks shows exactly once its palette is realized.
  LOGPALETTE odd{0x300, 1, {{13, 77, 200, 0}}};
  HPALETTE odd_pal = CreatePalette(&odd);
  SelectPalette(dc, odd_pal, FALSE);
  EXPECT_NE(SetPixel(dc, 7, 5, RGB(13, 77, 200)), RGB(13, 77, 200));
  EXPECT_EQ(RealizePalette(dc), 1u);
  EXPECT_EQ(SetPixel(dc, 7, 5, RGB(13, 77, 200)), RGB(13, 77, 200));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 255));  // static colours stay where they were
  SelectPalette(dc, old, FALSE);
  DeleteObject(odd_pal);
  // With the default palette, a colour snaps to the nearest static colour.
  EXPECT_EQ(SetPixel(dc, 6, 5, RGB(250, 5, 5)), RGB(255, 0, 0));

  // Bitmaps compatible with it are 8-bit.
  HBITMAP bmp = CreateCompatibleBitmap(dc, 2, 2);
  BITMAP bm{};
  GetObject(bmp, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  DeleteObject(bmp);
  ReleaseDC(nullptr, dc);
  DeleteObject(pal);
}

TEST(Palette, ATrueColourScreenIsNoPaletteDevice) {
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1920);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1080);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING, 0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(RealizePalette(dc), 0u);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(250, 5, 5)), RGB(250, 5, 5));
  ReleaseDC(nullptr, dc);
}

}  // namespace
