// Both engines on the platform's troublesome printers, as one table: drivers that blank or garble a
// bitmap of 64 KB or more and one that refuses StretchDIBits. Small bands (65503 bytes at most without
// banding support) and the device-dependent fallback bring every pixel to the page.
#include <gtest/gtest.h>

#include <functional>

#include "platform/print/printers.h"
#include "tests/printing/prndib/dib_print_fixture.h"
#include "tests/printing/prnform/form_fixture.h"

namespace {

using prn_test::PackedDib;
using prnform_test::SampleForm;
using prnform_test::Surface;

// What one engine prints: its call on a DC, and the colour it must put at destination pixel (x, y) of a
// destination large enough that one bitmap of it would pass any of the drivers' limits.
struct EnginePage {
  const char* name;
  int width, height;
  std::function<bool(HDC)> print;
  std::function<COLORREF(int, int)> expected;
};

// Prints one page with `print` on a named printer; the page and its logged operations.
const print::Raster& print_page(print::Printer& printer, const std::function<bool(HDC)>& print, bool& ok) {
  HDC dc = printer.create_dc();
  DOCINFOW doc{sizeof(DOCINFOW), u"troublesome", nullptr, nullptr, 0};
  EXPECT_GT(StartDocW(dc, &doc), 0);
  StartPage(dc);
  ok = print(dc);
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  return printer.pages().back();
}

// Both engines' settings at their defaults around the test.
class TroublesomeDrivers : public ::testing::Test {
 protected:
  static void defaults() {
    prnform_test::FormPrinterTest::defaults();
    prn_test::DibPrintTest::reset_settings();
  }
  void SetUp() override { defaults(); }
  void TearDown() override { defaults(); }
};

}  // namespace

TEST_F(TroublesomeDrivers, EveryPixelOfBothEnginesReachesThePage) {
  PackedDib image = prn_test::pattern24(2000, 2000);  // 12 MB of rows
  SampleForm sample;
  // The form as the class library paints it; the print shows form pixel (x * F / D, y * F / D).
  Surface direct(sample.width(), sample.height(), RGB(1, 2, 3));
  TMessage wm_print{WM_PRINT, reinterpret_cast<WPARAM>(direct.dc()),
                    PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, 0};
  sample.form()->Dispatch(wm_print);

  const EnginePage engines[] = {
      {"PrnDib", 2000, 2000, [&](HDC dc) { return prn_test::print_whole(dc, image, 0, 0, 2000, 2000) == 1; },
       [](int x, int y) { return prn_test::pattern_color(x, y); }},
      {"PrnForm", 1800, 1300,
       [&](HDC dc) {
         return PrnFormPrint(sample.form(), dc, 0, 0, 1800, 1300, prn_test::kNoClip, nullptr, nullptr, {}, {},
                             nullptr) != 0;
       },
       [&](int x, int y) { return direct.at(x * sample.width() / 1800, y * sample.height() / 1300); }},
  };
  struct Driver {
    const char* name;
    bool one_bitmap_fails;  // the whole image in one StretchDIBits does not reach the page
  } drivers[] = {{"Blank64K", true}, {"Garbled64K", true}, {"NoStretchDIB", true}, {"PDF", false}};

  for (const Driver& driver : drivers) {
    auto printer = print::Printer::named(driver.name);
    ASSERT_TRUE(printer.has_value()) << driver.name;
    printer->set_keep_pages(true);
    printer->set_output_path(::testing::TempDir() + "troublesome_" + driver.name);
    const gdi::PrinterCaps model = printer->info().model;
    for (const EnginePage& engine : engines) {
      SCOPED_TRACE(testing::Message() << engine.name << " on " << driver.name);
      bool ok = false;
      const print::Raster& page = print_page(*printer, engine.print, ok);
      EXPECT_TRUE(ok);
      int mismatches = 0;
      for (int y = 0; y < engine.height; y += 37) {
        for (int x = 0; x < engine.width; x += 41) {
          mismatches += page.pixel(model.offset_x + x, model.offset_y + y) != engine.expected(x, y);
        }
      }
      EXPECT_EQ(mismatches, 0);
      for (const auto& op : printer->log().pages.back()) {
        if (op.kind != print::LoggedOp::Kind::Placement || op.outcome == print::Outcome::Refused) continue;
        EXPECT_EQ(op.outcome, print::Outcome::Printed);
        // Without banding support a band never passes 65503 bytes.
        if ((model.raster_caps & RC_BANDING) == 0) {
          EXPECT_LE(op.source_bytes, print::kTroubleByteLimit);
        }
      }
    }

    // The driver really is troublesome: the image handed over whole does not survive it.
    bool ignored = false;
    const print::Raster& whole = print_page(
        *printer,
        [&](HDC dc) {
          return StretchDIBits(dc, 0, 0, image.width, image.height, 0, 0, image.width, image.height,
                               image.bits.data(), reinterpret_cast<const BITMAPINFO*>(image.header.data()),
                               DIB_RGB_COLORS, SRCCOPY) != 0;
        },
        ignored);
    int matches = 0;
    int samples = 0;
    for (int y = 0; y < image.height; y += 37) {
      for (int x = 0; x < image.width; x += 41, ++samples) {
        matches += whole.pixel(model.offset_x + x, model.offset_y + y) == prn_test::pattern_color(x, y);
      }
    }
    if (driver.one_bitmap_fails) {
      EXPECT_LT(matches, samples / 2) << driver.name;
    } else {
      EXPECT_EQ(matches, samples) << driver.name;
    }
  }
}
