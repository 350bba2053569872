// The image printer on the platform's troublesome printers: banding beats the 64 KB drivers, the fallback
// beats a refusing one.
#include <gtest/gtest.h>

#include "platform/print/printers.h"
#include "tests/printing/dib_print_fixture.h"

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
