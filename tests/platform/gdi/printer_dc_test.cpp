// Printer DCs over a small test driver: capabilities, placements, fills, raster drawing and the job.
#include "platform/gdi/printer_dc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::make_header;

namespace {

/// A sheet of 30 x 20 pixels with a printable area of 24 x 14 at (2, 3); records what reaches it and
/// draws it the way a well-behaved driver does.
class TestDriver : public gdi::PrinterDriver {
 public:
  // The height is negative, so the section is stored top row first and bits points at the top left
  // of the sheet, which is what lets sheet_pixel index rows by y directly.
  TestDriver() {
    auto h = make_header(30, -20, 24);
    page = CreateDIBSection(nullptr, h.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  ~TestDriver() override { DeleteObject(page); }

  // Built afresh from the fields on each call, so a test can change raster_caps or bits_per_pixel
  // after the DC exists and see the new values through GetDeviceCaps. The offsets, extents and
  // resolutions differ between x and y, so swapped axes would fail a test.
  gdi::PrinterCaps caps() const override {
    gdi::PrinterCaps c;
    c.sheet_width = 30;
    c.sheet_height = 20;
    c.offset_x = 2;
    c.offset_y = 3;
    c.printable_width = 24;
    c.printable_height = 14;
    c.dpi_x = 300;
    c.dpi_y = 150;
    c.raster_caps = raster_caps;
    c.bits_per_pixel = bits_per_pixel;
    return c;
  }
  // Counts from 1, since SetUp takes only a positive result from StartDocW as success.
  int start_doc(const DOCINFOW&) override { return ++docs; }
  // The assignment is also the result: true becomes 1 here, and end_page negates the false it
  // stores to return 1 as well.
  int start_page() override { return in_page = true; }
  int end_page() override { return !(in_page = false); }
  int end_doc() override { return 1; }
  int abort_doc() override { return aborted = 1; }
  // Hands out the sheet only between start_page and end_page; outside a page the caller gets null
  // and has no surface to draw on.
  HBITMAP page_bitmap() override { return in_page ? page : nullptr; }
  // Records the placement before looking at refuse, so a refused call still adds to placements.
  // The clip is copied into a vector of its own, so tests can read it after the call has ended.
  // Success is the source height for StretchDIBits, which reports scan lines, and 1 for the blits;
  // 0 means failure.
  int place_bitmap(const gdi::BitmapPlacement& p) override {
    Placed placed{p.source_rect,
                  p.dest_rect,
                  p.mirror_x,
                  p.mirror_y,
                  std::vector<RECT>(p.clip.begin(), p.clip.end()),
                  p.via,
                  p.source.bits_per_pixel,
                  p.source.width};
    placements.push_back(placed);
    if (refuse) return 0;
    // The point is where the printable area starts on the sheet. It repeats offset_x and offset_y
    // from caps(), here and in fill(), so the three must change together.
    gdi::render_placement(page, POINT{2, 3}, p);
    return p.via == gdi::PlacementVia::StretchDIBits ? p.source.height : 1;
  }
  void fill(const RECT& rect, COLORREF color, std::span<const RECT> clip) override {
    fills.push_back(rect);
    gdi::render_fill(page, POINT{2, 3}, rect, color, clip);
  }
  // Only notes the bounds and draws nothing: by now the pixels are already in the bitmap that
  // page_bitmap() returned.
  void drawn(const RECT& bounds) override { drawn_bounds.push_back(bounds); }

  // Takes sheet coordinates, not device ones: device (0, 0) is sheet (2, 3). A row holds 30 * 3 =
  // 90 bytes, padded to 92 for DWORD alignment, and each pixel is stored blue, green, red.
  COLORREF sheet_pixel(int x, int y) const {
    const BYTE* p = static_cast<const BYTE*>(bits) + y * 92 + x * 3;  // stride of 30 pixels at 24 bits
    return RGB(p[2], p[1], p[0]);
  }

  // The members stand in the order of the braced list in place_bitmap, which fills them by
  // position.
  struct Placed {
    RECT source_rect;
    RECT dest_rect;
    bool mirror_x, mirror_y;
    std::vector<RECT> clip;
    gdi::PlacementVia via;
    int source_bpp;
    int source_width;
  };
  HBITMAP page = nullptr;
  void* bits = nullptr;
  bool in_page = false;
  bool refuse = false;
  int docs = 0;
  int aborted = 0;
  int raster_caps = RC_BITBLT | RC_BANDING | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP | RC_DIBTODEV;
  int bits_per_pixel = 24;
  std::vector<Placed> placements;
  std::vector<RECT> fills;
  std::vector<RECT> drawn_bounds;
};

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Opens a document and a page on a fresh TestDriver before each test, so that drawing has a page
// to land in, and keeps the driver at hand for checking what reached it. Tests that end the page
// or abort the job themselves still go through the same TearDown, which ignores the results of its
// calls.
class PrinterDc : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_shared<TestDriver>();
    dc = gdi::CreatePrinterDC(driver);
    DOCINFOW di{sizeof(DOCINFOW), u"doc", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
  }
  void TearDown() override {
    // Closes in the reverse order of SetUp: page, document, DC, and last the fixture's own
    // reference to the driver.
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    driver.reset();
  }
  std::shared_ptr<TestDriver> driver;
  HDC dc = nullptr;
};

TEST_F(PrinterDc, AnswersCapabilitiesFromTheDriver) {
  struct Case {
    int index;
    int value;
  };
  const Case cases[] = {
      {HORZRES, 24},        {VERTRES, 14},        {PHYSICALWIDTH, 30},        {PHYSICALHEIGHT, 20},
      {PHYSICALOFFSETX, 2}, {PHYSICALOFFSETY, 3}, {LOGPIXELSX, 300},          {LOGPIXELSY, 150},
      {BITSPIXEL, 24},      {PLANES, 1},          {TECHNOLOGY, DT_RASPRINTER}};
  for (const auto& c : cases) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING, RC_BANDING);
  EXPECT_EQ(gdi::GetPrinterDriver(dc), driver.get());
  // A memory DC compatible with the printer makes bitmaps of the printer's format, and has no sheet.
  HDC mem = CreateCompatibleDC(dc);
  EXPECT_EQ(GetDeviceCaps(mem, PHYSICALWIDTH), 0);
  EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSX), 300);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
  BITMAP bm{};
  GetObject(bmp, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  EXPECT_EQ(gdi::GetPrinterDriver(mem), nullptr);
  DeleteObject(bmp);
  DeleteDC(mem);
}

TEST_F(PrinterDc, StretchDibitsBecomesAPlacementInDeviceCoordinates) {
  // Each row is 2 * 3 = 6 bytes padded to 8, and the first row in memory is the lower one.
  auto h = make_header(2, 2, 24);                            // bottom-up
  const BYTE bits[16] = {0,   0, 255, 0,   255, 0,   0, 0,   // bottom row: red, green
                         255, 0, 0,   255, 255, 255, 0, 0};  // top row: blue, white
  SetWindowOrgEx(dc, -4, -1, nullptr);                       // logical (0, 0) is device (4, 1)
  // Logical x 0 to 3 and y 0 to 10 become device 4 to 7 and 1 to 11 under the origin set above,
  // which is the clip the driver should receive.
  IntersectClipRect(dc, 0, 0, 3, 10);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, h.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  ASSERT_EQ(driver->placements.size(), 1u);
  const auto& p = driver->placements[0];
  EXPECT_TRUE(same(p.dest_rect, RECT{4, 1, 8, 5}));
  EXPECT_TRUE(same(p.source_rect, RECT{0, 0, 2, 2}));
  EXPECT_EQ(p.via, gdi::PlacementVia::StretchDIBits);
  ASSERT_EQ(p.clip.size(), 1u);
  EXPECT_TRUE(same(p.clip[0], RECT{4, 1, 7, 11}));
  // Drawn by the driver's stretch at the sheet offset (2, 3), cut by the clip at device x = 7.
  EXPECT_EQ(driver->sheet_pixel(6, 4), RGB(0, 0, 255));
  // Sheet (8, 4) is device (6, 1), two pixels into a destination that doubles the source, so it
  // shows source column 1 of the top row: white. Sheet (6, 7) is device (4, 4), in the lower half,
  // and shows the bottom row's red.
  EXPECT_EQ(driver->sheet_pixel(8, 4), RGB(255, 255, 255));
  EXPECT_EQ(driver->sheet_pixel(6, 7), RGB(255, 0, 0));
  EXPECT_EQ(driver->sheet_pixel(9, 4), RGB(0, 0, 0));  // device x = 7 is clipped

  // A refusing driver makes StretchDIBits fail; a call clipped away never reaches it.
  driver->refuse = true;
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, h.info(), DIB_RGB_COLORS, SRCCOPY), 0);
  // Logical x 50 lies beyond the clip, so the call returns its 2 scan lines even though the driver
  // refuses. The count of 2 placements below is the first call plus the refused one.
  EXPECT_EQ(StretchDIBits(dc, 50, 0, 4, 4, 0, 0, 2, 2, bits, h.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(driver->placements.size(), 2u);
}

TEST_F(PrinterDc, TheClipIsAlwaysTheWholePrintableAreaAtMost) {
  auto h = make_header(1, 1, 32);
  const DWORD pixel = 0xFF0000;
  // The destination runs past the printable area on all four sides, so the clip alone decides what
  // is painted: sheet columns 2 to 25 and rows 3 to 16.
  EXPECT_EQ(StretchDIBits(dc, -5, -5, 100, 100, 0, 0, 1, 1, &pixel, h.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  ASSERT_EQ(driver->placements.size(), 1u);
  ASSERT_EQ(driver->placements[0].clip.size(), 1u);
  EXPECT_TRUE(same(driver->placements[0].clip[0], RECT{0, 0, 24, 14}));
  EXPECT_EQ(driver->sheet_pixel(1, 3), RGB(0, 0, 0));    // the margin stays blank
  EXPECT_EQ(driver->sheet_pixel(2, 3), RGB(255, 0, 0));  // printable area starts here
  EXPECT_EQ(driver->sheet_pixel(25, 16), RGB(255, 0, 0));
  EXPECT_EQ(driver->sheet_pixel(26, 16), RGB(0, 0, 0));
  EXPECT_EQ(driver->sheet_pixel(25, 17), RGB(0, 0, 0));
}

TEST_F(PrinterDc, BlitsFromACompatibleMemoryDcDescribeItsBitmap) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 3, 2);
  HGDIOBJ old = SelectObject(mem, bmp);
  SetPixel(mem, 2, 1, RGB(0, 255, 0));
  EXPECT_TRUE(BitBlt(dc, 1, 1, 3, 2, mem, 0, 0, SRCCOPY));
  EXPECT_TRUE(StretchBlt(dc, 10, 1, -6, 4, mem, 0, 0, 3, 2, SRCCOPY));
  ASSERT_EQ(driver->placements.size(), 2u);
  EXPECT_EQ(driver->placements[0].via, gdi::PlacementVia::BitBlt);
  EXPECT_EQ(driver->placements[0].source_bpp, 24);
  EXPECT_EQ(driver->placements[0].source_width, 3);
  // The pixel set at (2, 1) in the bitmap lands at device (3, 2) because the blit starts at (1,
  // 1), and the sheet offset is then added. The second blit starts at device x = 5 and leaves it
  // alone.
  EXPECT_EQ(driver->sheet_pixel(2 + 3, 3 + 2), RGB(0, 255, 0));
  EXPECT_EQ(driver->placements[1].via, gdi::PlacementVia::StretchBlt);
  // With x = 10 and width -6 the left edge is 10 - 6 + 1 = 5 and the right edge 11, so the
  // starting column 10 is included.
  EXPECT_TRUE(same(driver->placements[1].dest_rect, RECT{5, 1, 11, 5}));  // x + w + 1 .. x
  EXPECT_TRUE(driver->placements[1].mirror_x);
  driver->refuse = true;
  EXPECT_FALSE(BitBlt(dc, 1, 1, 3, 2, mem, 0, 0, SRCCOPY));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

TEST_F(PrinterDc, FillsGoToTheDriverAndOtherDrawingIntoThePage) {
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(dc, brush);
  EXPECT_TRUE(PatBlt(dc, 20, 10, 10, 10, PATCOPY));
  ASSERT_EQ(driver->fills.size(), 1u);
  // The driver gets the rectangle already cut to the printable area: 20 + 10 = 30 becomes 24, and
  // 10 + 10 = 20 becomes 14.
  EXPECT_TRUE(same(driver->fills[0], RECT{20, 10, 24, 14}));
  EXPECT_EQ(driver->sheet_pixel(25, 16), RGB(0, 0, 255));
  EXPECT_EQ(driver->sheet_pixel(26, 17), RGB(0, 0, 0));
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(9, 9, 9)), RGB(9, 9, 9));
  EXPECT_EQ(driver->sheet_pixel(2, 3), RGB(9, 9, 9));
  ASSERT_EQ(driver->drawn_bounds.size(), 1u);
  EXPECT_TRUE(same(driver->drawn_bounds[0], RECT{0, 0, 1, 1}));
  // The printable columns are 0 to 23, so 24 is the first one outside.
  EXPECT_EQ(SetPixel(dc, 24, 0, RGB(9, 9, 9)), CLR_INVALID);  // outside the printable area
  SelectObject(dc, old);
  DeleteObject(brush);
}

TEST_F(PrinterDc, TextAndShapesAreRasterisedIntoThePageAndReported) {
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkColor(dc, RGB(0, 0, 255));
  ASSERT_TRUE(TextOutW(dc, 1, 1, u"I", 1));
  ASSERT_FALSE(driver->drawn_bounds.empty());
  const RECT b = driver->drawn_bounds.back();
  EXPECT_GE(b.left, 1);
  EXPECT_GE(b.top, 1);
  EXPECT_LE(b.right, 24);
  EXPECT_LE(b.bottom, 14);
  EXPECT_EQ(driver->sheet_pixel(2 + 1, 3 + 1), RGB(0, 0, 255));  // the opaque cell starts at (1, 1)
  // The text has already left entries, so the rectangle is judged by growth in the count.
  const auto drawn = driver->drawn_bounds.size();
  Rectangle(dc, 20, 10, 30, 20);
  EXPECT_GT(driver->drawn_bounds.size(), drawn);
  EXPECT_TRUE(driver->fills.empty());  // only fills reach fill()
  EXPECT_EQ(driver->sheet_pixel(2 + 20, 3 + 10), RGB(0, 0, 0));
}

TEST_F(PrinterDc, APalettePrinterMapsColoursThroughTheSelectedPalette) {
  // The DC was created in SetUp with a 24-bit driver; changing the fields now works because the
  // capabilities are read from the driver again.
  driver->raster_caps |= RC_PALETTE;
  driver->bits_per_pixel = 8;
  EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, RC_PALETTE);
  EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(250, 5, 5)), RGB(255, 0, 0));  // the default palette's red
  LOGPALETTE lp{0x300, 1, {{0, 128, 0, 0}}};
  HPALETTE pal = CreatePalette(&lp);
  HPALETTE old = SelectPalette(dc, pal, FALSE);
  RealizePalette(dc);
  // White has just one entry to map to, so even WHITENESS comes out as the palette's green.
  PatBlt(dc, 1, 0, 1, 1, WHITENESS);
  EXPECT_EQ(driver->sheet_pixel(2 + 1, 3), RGB(0, 128, 0));
  HBITMAP bmp = CreateCompatibleBitmap(dc, 2, 2);
  BITMAP bm{};
  GetObject(bmp, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 8);
  DeleteObject(bmp);
  SelectPalette(dc, old, FALSE);
  DeleteObject(pal);
}

TEST_F(PrinterDc, JobCallsReachTheDriverAndOtherDcsRefuseThem) {
  EXPECT_EQ(AbortDoc(dc), 1);
  EXPECT_EQ(driver->aborted, 1);
  HDC mem = CreateCompatibleDC(nullptr);
  DOCINFOW di{sizeof(DOCINFOW), u"x", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocW(mem, &di), SP_ERROR);
  EXPECT_EQ(StartPage(mem), SP_ERROR);
  DeleteDC(mem);
  // Outside a page nothing can be drawn, and nothing breaks.
  EndPage(dc);
  EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
  // A fill outside a page still reports success, unlike SetPixel, which returns CLR_INVALID.
  EXPECT_TRUE(PatBlt(dc, 0, 0, 5, 5, WHITENESS));
}

// Calls render_placement directly, with no DC or driver, on a page one row high. The 7 to 3 ratio
// is uneven, so the result shows both how source pixels are chosen and when the mirroring happens.
TEST(RenderPlacement, StretchesWithTheDriverMappingAndMirrors) {
  auto h = make_header(3, -1, 8, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
  auto page_header = make_header(7, -1, 24);
  void* page_bits = nullptr;
  HBITMAP page = CreateDIBSection(nullptr, page_header.info(), DIB_RGB_COLORS, &page_bits, nullptr, 0);
  const BYTE src[4] = {0, 1, 2, 0};
  gdi::BitmapPlacement p;
  p.source.width = 3;
  p.source.height = 1;
  p.source.bits_per_pixel = 8;
  // The span only refers to the colours inside h, so h has to stay alive until the placement is
  // rendered.
  p.source.colors = std::span<const RGBQUAD>(h.colors, 3);
  p.source.top_row = src;
  p.source.row_step = 4;
  p.source_rect = RECT{0, 0, 3, 1};
  p.dest_rect = RECT{0, 0, 7, 1};
  p.mirror_x = true;
  gdi::render_placement(page, POINT{0, 0}, p);
  // Destination d takes source floor(d * 3 / 7) = 0 0 0 1 1 2 2, then mirrored.
  const COLORREF r = RGB(255, 0, 0), g = RGB(0, 255, 0), b = RGB(0, 0, 255);
  // Stretching gives r r r g g b b, and reversing that gives this row. Mirroring the source before
  // stretching would give b b b g g r r instead, so the order of the two steps matters.
  const COLORREF want[7] = {b, b, g, g, r, r, r};
  const BYTE* px = static_cast<const BYTE*>(page_bits);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(RGB(px[3 * x + 2], px[3 * x + 1], px[3 * x]), want[x]) << x;
  DeleteObject(page);
}

}  // namespace
