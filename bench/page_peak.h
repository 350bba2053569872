// One print onto a fresh page of a Memory printer, with the page raster and the print's own heap peak
// measured apart: what the memory benchmarks of both engines report.
#pragma once

#include <cstdint>

#include "bench/heap_peak.h"
#include "platform/print/printers.h"

namespace bench {

struct PagePeak {
  std::int64_t page = 0;         // bytes the page raster took when the page began
  std::int64_t engine_peak = 0;  // the print's peak above what was live when it started
  bool ok = false;               // what `print` answered
};

/// Starts a job and a page on a printer made from `info`, then runs `print(dc)` and measures it.
template <class Print>
PagePeak measure_print_on_page(const print::PrinterInfo& info, Print&& print) {
  PagePeak r;
  print::Printer printer(info);
  HDC dc = printer.create_dc();
  DOCINFOW doc{sizeof(DOCINFOW), u"bench", nullptr, nullptr, 0};
  StartDocW(dc, &doc);
  // The page raster comes with the page; the engine's own peak is measured above it.
  const std::int64_t before_page = heap_live();
  StartPage(dc);
  PatBlt(dc, 0, 0, 1, 1, WHITENESS);
  r.page = heap_live() - before_page;

  const std::int64_t start = heap_live();
  reset_heap_peak();
  r.ok = print(dc);
  r.engine_peak = heap_peak() - start;
  EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
  return r;
}

}  // namespace bench
