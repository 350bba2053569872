// The image printer on the platform's troublesome printers: banding beats the 64 KB drivers, the fallback
// beats a refusing one.
#include <gtest/gtest.h>

#include "platform/print/printers.h"
#include "tests/printing/prndib/dib_print_fixture.h"

using namespace prn_test;

namespace {

// Prints one page on a named printer, by the engine or by one whole-image StretchDIBits.
const print::Raster& print_page(print::Printer& printer, PackedDib& d, bool whole_image,
                                std::int32_t& result) {
  HDC dc = printer.create_dc();
  DOCINFOW doc{sizeof(DOCINFOW), u"prndib", nullptr, nullptr, 0};
  EXPECT_GT(StartDocW(dc, &doc), 0);
  StartPage(dc);
  if (whole_image) {
    result = StretchDIBits(dc, 0, 0, d.width, d.height, 0, 0, d.width, d.height, d.bits.data(),
                           reinterpret_cast<const BITMAPINFO*>(d.header.data()), DIB_RGB_COLORS, SRCCOPY);
  } else {
    result = print_whole(dc, d, 0, 0, d.width, d.height);
  }
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  return printer.pages().at(0);
}

// How many of a grid of sample points show the image's own pixel.
int matching_samples(const print::Raster& page, const gdi::PrinterCaps& model, PackedDib& d) {
  int matches = 0;
  for (int y = 0; y < d.height; y += 37)
    for (int x = 0; x < d.width; x += 41)
      matches += page.pixel(model.offset_x + x, model.offset_y + y) == pattern_color(x, y);
  return matches;
}

}  // namespace

TEST_F(DibPrintTest, BandsReachThePageOnTroublesomeDrivers) {
  PackedDib d = pattern24(2000, 2000);  // 12 MB of rows, far above what the 64 KB drivers take
  int samples = 0;
  for (int y = 0; y < d.height; y += 37)
    for (int x = 0; x < d.width; x += 41) ++samples;

  struct Case {
    const char* name;
    bool whole_image_fails;
  } cases[] = {{"Blank64K", true}, {"Garbled64K", true}, {"NoStretchDIB", true}, {"PDF", false}};
  for (const auto& c : cases) {
    auto printer = print::Printer::named(c.name);
    ASSERT_TRUE(printer.has_value()) << c.name;
    printer->set_keep_pages(true);
    printer->set_output_path(::testing::TempDir() + "prndib_" + c.name);
    const gdi::PrinterCaps model = printer->info().model;

    std::int32_t result = 0;
    const print::Raster& by_engine = print_page(*printer, d, false, result);
    EXPECT_EQ(result, 1) << c.name;
    EXPECT_EQ(matching_samples(by_engine, model, d), samples) << c.name;
    for (const auto& op : printer->log().pages.at(0)) {
      if (op.kind == print::LoggedOp::Kind::Placement && op.outcome != print::Outcome::Refused) {
        EXPECT_EQ(op.outcome, print::Outcome::Printed) << c.name;
        // Without banding support a band never passes 65503 bytes.
        if ((model.raster_caps & RC_BANDING) == 0) {
          EXPECT_LE(op.source_bytes, print::kTroubleByteLimit) << c.name;
        }
      }
    }

    const print::Raster& whole = print_page(*printer, d, true, result);
    if (c.whole_image_fails) {
      EXPECT_LT(matching_samples(whole, model, d), samples / 2) << c.name;
    } else {
      EXPECT_EQ(matching_samples(whole, model, d), samples) << c.name;
    }
  }
}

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
        if (first.empty()) first = single.bgr;
        EXPECT_EQ(single.bgr, first) << base << ", screen " << sw << "x" << sh;
        for (int row = 0; row < 2; ++row) {
          for (int col = 0; col < 2; ++col) {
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
