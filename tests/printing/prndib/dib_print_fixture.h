// Shared helpers of the image printer's print tests: settings reset, patterns, printing and reference pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/gdi/gdi_testing.h"
#include "platform/user/message_box.h"
#include "printing/PrnDib.h"
#include "tests/printing/dib_fixture.h"
#include "tests/printing/test_printer.h"

namespace prn_test {

constexpr TRect kNoClip(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
                        std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());

/// Every test starts and ends with the engine's default settings and no recorded boxes.
class DibPrintTest : public ::testing::Test {
 public:
  static void reset_settings() {
    PrnDibSetShowErrors(0);
    PrnDibSetUseDdb(0);
    PrnDibSetSleepAfterBlt(-1);
    PrnDibSetMessageOwner(nullptr);
    PrnDibSetReduction(1, 1);
    PrnDibSetWinStretch(0);
  }

 protected:
  void SetUp() override {
    reset_settings();
    user::clear_shown_message_boxes();
  }
  void TearDown() override {
    reset_settings();
    user::clear_shown_message_boxes();
  }
};

/// A 24-bit image whose pixel (x, y) encodes its own position: blue = x mod 256, green = y mod 256,
/// red = (x div 256) + 16 * (y div 256) (the TestPrinter's source decoding).
inline PackedDib pattern24(int width, int height, bool top_down = false) {
  PackedDib d = make_dib(width, height, 24, {}, top_down);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int red = ((x >> 8) & 15) | ((y >> 8) << 4);
      d.set(x, y, static_cast<std::uint32_t>((x & 255) | ((y & 255) << 8) | (red << 16)));
    }
  }
  return d;
}

/// The page colour that pattern24's pixel (x, y) prints as.
inline COLORREF pattern_color(int x, int y) {
  return RGB(static_cast<BYTE>(((x >> 8) & 15) | ((y >> 8) << 4)), static_cast<BYTE>(y & 255),
             static_cast<BYTE>(x & 255));
}

/// Fills every pixel with seeded random values of the image's bit depth.
inline void randomize(PackedDib& d, unsigned seed) {
  std::mt19937 rng(seed);
  const std::uint64_t values = d.bpp >= 32 ? 0x100000000ull : (1ull << d.bpp);
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) d.set(x, y, static_cast<std::uint32_t>(rng() % values));
}

/// Prints the whole image into (x, y, w, h).
inline std::int32_t print_whole(HDC dc, PackedDib& d, int x, int y, int w, int h, TRect clip = kNoClip,
                                TPrnProgressFn progress = nullptr, void* user = nullptr) {
  return PrnDibPrint(dc, x, y, w, h, 0, 0, d.width, d.height, d.header.data(), d.bits.data(), nullptr, -1, 0,
                     clip, progress, user);
}

/// The page that one whole-image StretchDIBits leaves on a fresh printer with the same caps: the
/// driver samples floor(d * S / D) as the engine must.
inline std::vector<BYTE> reference_page(const gdi::PrinterCaps& caps, PackedDib& d, int x, int y, int w,
                                        int h) {
  PrinterDc printer(caps);
  const int lines =
      StretchDIBits(printer.dc, x, y, w, h, 0, 0, d.width, d.height, d.bits.data(),
                    reinterpret_cast<const BITMAPINFO*>(d.header.data()), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(lines, d.height);
  return printer->page();
}

}  // namespace prn_test
