// A small printer driver for the printing tests: configurable caps, a page raster, refusals and a record of
// placements.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/gdi/printer_dc.h"

namespace prn_test {

/// One bitmap that reached the driver.
struct Placed {
  gdi::PlacementVia via;
  RECT dest;
  int source_width;
  int source_height;
  int bits_per_pixel;
  bool clipped;  // the DC had a clip narrower than the printable area
};

/// Draws every placement and fill into a white 24-bit page of the sheet's size, unless told to refuse.
class TestPrinter : public gdi::PrinterDriver {
 public:
  explicit TestPrinter(gdi::PrinterCaps caps) : m_caps(caps) {}
  ~TestPrinter() override;

  gdi::PrinterCaps caps() const override { return m_caps; }
  int start_doc(const DOCINFOW&) override { return 1; }
  int start_page() override { return 1; }
  int end_page() override { return 1; }
  int end_doc() override { return 1; }
  int abort_doc() override { return 1; }
  HBITMAP page_bitmap() override;
  int place_bitmap(const gdi::BitmapPlacement& placement) override;
  void fill(const RECT& rect, COLORREF color, std::span<const RECT> clip) override;
  void drawn(const RECT&) override {}

  bool refuse_stretch_dibits = false;  // a driver that leaves StretchDIBits undone
  bool refuse_blits = false;           // BitBlt and StretchBlt of a DDB fail
  /// When set, every source pixel value of each placement's DIB goes into these sets, decoded as
  /// column = blue + 256 * (red & 0x0F) and row = green + 256 * (red >> 4) of a 24-bit source.
  bool collect_sources = false;
  std::set<int> source_columns;
  std::set<int> source_rows;

  std::vector<Placed> placements;

  /// The page pixel at device (x, y) of the printable area, as COLORREF.
  COLORREF pixel(int x, int y);
  /// The whole page raster, for comparing pages.
  std::vector<BYTE> page();
  void clear_page();

 private:
  gdi::PrinterCaps m_caps;
  HBITMAP m_page = nullptr;
  BYTE* m_bits = nullptr;
};

/// A printer DC over a TestPrinter; deletes the DC when it goes.
struct PrinterDc {
  std::shared_ptr<TestPrinter> driver;
  HDC dc = nullptr;

  explicit PrinterDc(gdi::PrinterCaps caps);
  ~PrinterDc();
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;
  TestPrinter* operator->() { return driver.get(); }
};

/// Caps of a simple printer: sheet w x h without margins, 24 bits, with or without banding.
gdi::PrinterCaps simple_caps(int width, int height, bool banding);

}  // namespace prn_test
