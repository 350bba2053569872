// The preview printer: its pages are the pages the printer itself gets, sampled down; and the contact
// sheet that shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/print/contact_sheet.h"
#include "platform/print/printers.h"
#include "tests/platform/print/print_test_util.h"

namespace print {
namespace {

// A 120 x 90 sheet at 60 dpi with an unprintable border of 6 left, 9 top, 12 right, 3 bottom.
PrinterInfo small_printer() {
  PrinterInfo info = *find_printer("Memory");
  info.model.sheet_width = 120;
  info.model.sheet_height = 90;
  info.model.offset_x = 6;
  info.model.offset_y = 9;
  info.model.printable_width = 102;
  info.model.printable_height = 78;
  info.model.dpi_x = 60;
  info.model.dpi_y = 60;
  return info;
}

// Two pages: a 24-bit picture stretched over most of the printable area, then one reaching past it.
std::vector<Raster> print_job(const PrinterInfo& info) {
  Printer printer(info);
  HDC dc = printer.create_dc();
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = u"preview";
  EXPECT_GT(StartDocW(dc, &doc), 0);
  constexpr int kW = 13, kH = 7;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kW;
  bmi.bmiHeader.biHeight = kH;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>((kW * 3 + 3) / 4 * 4) * kH);
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(i * 37 + 11);
  for (const RECT r : {RECT{3, 2, 91, 70}, RECT{-20, 30, 130, 100}}) {
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_NE(StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, kW, kH, bits.data(),
                            &bmi, DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_GT(EndPage(dc), 0);
  }
  EXPECT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  return printer.pages();
}

TEST(Preview, PagesAreThePrintersPagesSampledDown) {
  const PrinterInfo printer = small_printer();
  const std::vector<Raster> full = print_job(printer);
  for (const int dpi : {20, 17, 60}) {
    SCOPED_TRACE(dpi);
    const PrinterInfo preview = preview_printer(printer, dpi);
    EXPECT_EQ(preview.kind, OutputKind::Memory);
    const std::vector<Raster> small = print_job(preview);
    ASSERT_EQ(small.size(), full.size());
    for (std::size_t i = 0; i < full.size(); ++i) {
      EXPECT_EQ(small[i].width, 120 * dpi / 60);
      EXPECT_EQ(small[i].height, 90 * dpi / 60);
      EXPECT_EQ(test::first_difference(small[i], sample_down(full[i], 60, 60, dpi)), "");
    }
  }
}

TEST(Preview, SamplingDownAveragesEachFootprint) {
  // 5 x 2 pixels to 2 x 1: footprints of columns [0, 2) and [2, 5), both rows.
  Raster page;
  page.width = 5;
  page.height = 2;
  const std::uint8_t grey[10] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 91};
  for (const std::uint8_t v : grey) page.bgr.insert(page.bgr.end(), {v, v, v});
  const Raster out = sample_down(page, 100, 100, 40);
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  EXPECT_EQ(out.pixel(0, 0), RGB(30, 30, 30));  // (0 + 10 + 50 + 60) / 4
  EXPECT_EQ(out.pixel(1, 0), RGB(55, 55, 55));  // (20 + 30 + 40 + 70 + 80 + 91) / 6 = 55.2
}

TEST(Preview, ContactSheetFramesEachPageAndTintsItsMargin) {
  const PrinterInfo printer = small_printer();
  const std::vector<Raster> pages = print_job(preview_printer(printer, 20));  // 40 x 30 each
  const Raster sheet = contact_sheet(pages, printer.model, 2);
  EXPECT_EQ(sheet.width, 12 + 2 * (40 + 2 + 12));
  EXPECT_EQ(sheet.height, 12 + (30 + 2 + 12));
  const COLORREF ground = RGB(0x80, 0x80, 0x80), frame = RGB(0x30, 0x30, 0x30),
                 margin = RGB(0xE3, 0xE3, 0xE3);
  EXPECT_EQ(sheet.pixel(0, 0), ground);
  for (const int left : {13, 13 + 54}) {
    EXPECT_EQ(sheet.pixel(left - 1, 13), frame);
    EXPECT_EQ(sheet.pixel(left + 40, 40), frame);
    EXPECT_EQ(sheet.pixel(left, 13), margin);  // the unprintable corner, white paper tinted
  }
  // Inside the printable area the page is shown as it is.
  EXPECT_EQ(sheet.pixel(13 + 20, 13 + 15), pages[0].pixel(20, 15));
  EXPECT_EQ(sheet.pixel(13 + 54 + 20, 13 + 15), pages[1].pixel(20, 15));
}

}  // namespace
}  // namespace print
