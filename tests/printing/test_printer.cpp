// The printing tests' printer driver, and the GDI object leak counter of the printing tests.
#include "tests/printing/test_printer.h"

#include <cstring>

#include "platform/gdi/gdi_testing.h"
#include "tests/support/leak_check.h"

namespace prn_test {

namespace {

// Emulates a printer behind a GDI printer DC. The page is a 24-bit DIB section of the sheet's
// size, created white on first use; placements and fills are drawn into it shifted by the
// printable area's offset, and tests read it back through m_bits, which points into m_page and is
// valid only while that bitmap lives. PrinterDc joins such a driver to a DC. Initialising this
// constant also registers the live GDI object count as a leak counter.
const bool g_gdi_counter = [] {
  prn::testing::register_leak_counter("GDI objects", [] { return gdi::testing::live_objects_total(); });
  return true;
}();

// Rows are padded to 32 bits: width 5 is 120 bits, so 16 bytes.
int stride24(int width) { return (width * 24 + 31) / 32 * 4; }

}  // namespace

TestPrinter::~TestPrinter() {
  if (m_page != nullptr) DeleteObject(m_page);
}

HBITMAP TestPrinter::page_bitmap() {
  if (m_page != nullptr) return m_page;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = m_caps.sheet_width;
  // The negative height stores the top row first, which the addressing in pixel() relies on.
  info.bmiHeader.biHeight = -m_caps.sheet_height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  m_page = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  m_bits = static_cast<BYTE*>(bits);
  clear_page();
  return m_page;
}

void TestPrinter::clear_page() {
  if (m_bits != nullptr) {
    std::memset(m_bits, 0xFF, static_cast<std::size_t>(stride24(m_caps.sheet_width)) * m_caps.sheet_height);
  }
}

int TestPrinter::place_bitmap(const gdi::BitmapPlacement& p) {
  const bool stretch_dibits = p.via == gdi::PlacementVia::StretchDIBits;
  const RECT printable{0, 0, m_caps.printable_width, m_caps.printable_height};
  bool clipped = false;
  // Each rectangle is judged alone, so two halves that together cover the page still count as
  // clipped.
  for (const RECT& c : p.clip) {
    clipped = clipped || c.left > printable.left || c.top > printable.top || c.right < printable.right ||
              c.bottom < printable.bottom;
  }
  // Recorded before the refusal below, so tests see refused attempts too.
  placements.push_back({p.via, p.dest_rect, p.source_rect.right - p.source_rect.left,
                        p.source_rect.bottom - p.source_rect.top, p.source.bits_per_pixel, clipped});
  if (stretch_dibits ? refuse_stretch_dibits : refuse_blits) return 0;

  if (collect_sources && p.source.bits_per_pixel == 24) {
    for (int y = p.source_rect.top; y < p.source_rect.bottom; ++y) {
      const BYTE* row = p.source.top_row + y * p.source.row_step;
      for (int x = p.source_rect.left; x < p.source_rect.right; ++x) {
        const BYTE* px = row + 3 * x;
        // Blue 5, green 2, red 0x31 gives column 5 + 256 = 261 and row 2 + 768 = 770.
        source_columns.insert(px[0] + 256 * (px[2] & 0x0F));
        source_rows.insert(px[1] + 256 * (px[2] >> 4));
      }
    }
  }
  gdi::render_placement(page_bitmap(), POINT{m_caps.offset_x, m_caps.offset_y}, p);
  // As in GDI, StretchDIBits reports scan lines and a blit just nonzero.
  return stretch_dibits ? p.source_rect.bottom - p.source_rect.top : 1;
}

void TestPrinter::fill(const RECT& rect, COLORREF color, std::span<const RECT> clip) {
  gdi::render_fill(page_bitmap(), POINT{m_caps.offset_x, m_caps.offset_y}, rect, color, clip);
}

COLORREF TestPrinter::pixel(int x, int y) {
  page_bitmap();
  const BYTE* p = m_bits + static_cast<std::size_t>(y + m_caps.offset_y) * stride24(m_caps.sheet_width) +
                  3 * static_cast<std::size_t>(x + m_caps.offset_x);
  return RGB(p[2], p[1], p[0]);
}

std::vector<BYTE> TestPrinter::page() {
  page_bitmap();
  return {m_bits, m_bits + static_cast<std::size_t>(stride24(m_caps.sheet_width)) * m_caps.sheet_height};
}

PrinterDc::PrinterDc(gdi::PrinterCaps caps)
    : driver(std::make_shared<TestPrinter>(caps)), dc(gdi::CreatePrinterDC(driver)) {}

// The body runs before the members are destroyed, so the driver outlives the DC.
PrinterDc::~PrinterDc() {
  if (dc != nullptr) DeleteDC(dc);
}

gdi::PrinterCaps simple_caps(int width, int height, bool banding) {
  gdi::PrinterCaps caps;
  caps.sheet_width = width;
  caps.sheet_height = height;
  caps.printable_width = width;
  caps.printable_height = height;
  if (!banding) caps.raster_caps &= ~RC_BANDING;
  return caps;
}

}  // namespace prn_test
