// The image printer's page invariants on the platform's own printers.
#include <gtest/gtest.h>

#include "platform/print/printers.h"
#include "tests/printing/prndib/dib_print_fixture.h"

using namespace prn_test;

// Prints one image through complete print jobs and compares the resulting pixels. The page_of
// lambda builds a fresh printer, runs one job and returns its first kept page, while the loops
// vary the base printer, the reduction and the screen size. A full page must not change with the
// screen size, and four quarter pages must equal the areas they cover on it.
TEST_F(DibPrintTest, PageIsTheSameForEveryBandSizeAndAsAPosterOnThePlatformsPrinters) {
  PackedDib d = pattern24(37, 23);
  // Prints the destination (3, 4, 101 x 67) on one w x h page of an ad hoc printer, shifted by (dx, dy).
  const auto page_of = [&](const char* base, int w, int h, int dx, int dy) {
    auto info = print::ad_hoc_printer(base, w, h, 600);
    EXPECT_TRUE(info.has_value()) << base;
    print::Printer printer(*info);
    printer.set_keep_pages(true);
    printer.set_output_path(::testing::TempDir() + "prndib_invariant");
    HDC dc = printer.create_dc();
    DOCINFOW doc{sizeof(DOCINFOW), u"prndib", nullptr, nullptr, 0};
    StartDocW(dc, &doc);
    StartPage(dc);
    EXPECT_EQ(print_whole(dc, d, 3 - dx, 4 - dy, 101, 67, TRect(0, 0, w, h)), 1) << base;
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    return printer.pages().at(0);
  };
  for (const char* base : {"Memory", "NoBanding"}) {
    for (const auto& [rx, ry] : {std::pair{1, 1}, std::pair{3, 2}}) {
      PrnDibSetReduction(rx, ry);
      std::vector<std::uint8_t> first;
      for (const auto& [sw, sh] : {std::pair{1920, 1080}, std::pair{16, 9}, std::pair{7, 5}}) {
        gdi::testing::ScopedScreen screen(sw, sh, 32);
        const print::Raster single = page_of(base, 108, 72, 0, 0);
        // Starts empty for each printer and reduction, so pages are compared across screen sizes
        // but not between reductions.
        if (first.empty()) first = single.bgr;
        EXPECT_EQ(single.bgr, first) << base << ", screen " << sw << "x" << sh;
        for (int row = 0; row < 2; ++row) {
          for (int col = 0; col < 2; ++col) {
            // The shift moves the destination: at column 1, row 1 it starts at (3 - 54, 4 - 36) =
            // (-51, -32), and the page must show columns 54 to 107 and rows 36 to 71 of the full
            // one.
            const print::Raster part = page_of(base, 54, 36, col * 54, row * 36);
            int mismatches = 0;
            for (int y = 0; y < 36; ++y)
              for (int x = 0; x < 54; ++x)
                mismatches += part.pixel(x, y) != single.pixel(col * 54 + x, row * 36 + y);
            EXPECT_EQ(mismatches, 0) << base << " poster page " << col << "," << row << ", reduction " << rx
                                     << "x" << ry << ", screen " << sw << "x" << sh;
          }
        }
      }
    }
  }
}
