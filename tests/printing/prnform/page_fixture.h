// Pages for the form printer's tests: a printer kept in memory, sized and behaving as a test needs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/wingdi.h"
#include "platform/print/printers.h"

namespace prnform_test {

/// A memory printer with a sheet of width x height device pixels at 96 dpi, all of it printable, with
/// the driver behaviour of `base` ("Memory", "NoStretchDIB", "NoDDB", ...) and optionally without
/// banding. begin() starts a job and a page, end() finishes both and returns the page.
class PageCapture {
 public:
  PageCapture(int width, int height, bool banding = true, const char* base = "Memory")
      : m_printer(make_info(width, height, banding, base)), m_dc(m_printer.create_dc()) {}
  ~PageCapture() {
    if (m_dc != nullptr) DeleteDC(m_dc);
  }
  PageCapture(const PageCapture&) = delete;
  PageCapture& operator=(const PageCapture&) = delete;

  HDC dc() const { return m_dc; }
  const print::Printer& printer() const { return m_printer; }

  void begin() {
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = u"form";
    ASSERT_GT(StartDocW(m_dc, &info), 0);
    ASSERT_GT(StartPage(m_dc), 0);
  }
  /// Ends the page and the job; the page as printed.
  print::Raster end() {
    EndPage(m_dc);
    EndDoc(m_dc);
    if (m_printer.pages().empty()) return {};
    return m_printer.pages().back();
  }
  /// The operations of the last page.
  const std::vector<print::LoggedOp>& ops() const { return m_printer.log().pages.back(); }

 private:
  static print::PrinterInfo make_info(int width, int height, bool banding, const char* base) {
    print::PrinterInfo info = *print::ad_hoc_printer(base, width, height, 96);
    info.kind = print::OutputKind::Memory;
    if (banding) {
      info.model.raster_caps |= RC_BANDING;
    } else {
      info.model.raster_caps &= ~RC_BANDING;
    }
    return info;
  }

  print::Printer m_printer;
  HDC m_dc;
};

/// The part (x, y, w, h) of a page, row by row.
inline std::vector<COLORREF> crop(const print::Raster& page, int x, int y, int w, int h) {
  std::vector<COLORREF> out;
  out.reserve(static_cast<std::size_t>(w) * h);
  for (int r = y; r < y + h; ++r) {
    for (int c = x; c < x + w; ++c) out.push_back(page.pixel(c, r));
  }
  return out;
}

}  // namespace prnform_test
