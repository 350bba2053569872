// Peak heap use of PrnFormPrint: printing a form at 1x and 4x of its size, on a printer with and
// without banding, must differ only by the page raster: a band's bitmap holds only the form pixels
// under the band.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/heap_peak.h"
#include "platform/print/printers.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "printing/PrnForm.h"

namespace {

constexpr int kFormWidth = 800;
constexpr int kFormHeight = 600;

/// A borderless form covered with buttons, so that every band renders controls.
TForm* make_form() {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, kFormWidth, kFormHeight);
  for (int y = 10; y + 30 < kFormHeight; y += 40) {
    for (int x = 10; x + 90 < kFormWidth; x += 100) {
      auto* button = New<TButton>(form);
      button->SetParent(form);
      button->SetBounds(x, y, 90, 30);
      button->SetCaption(u"Button");
    }
  }
  return form;
}

void BM_PrnFormPrintPeakMemory(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const bool banding = state.range(1) != 0;
  const int width = kFormWidth * scale;
  const int height = kFormHeight * scale;
  auto info = print::ad_hoc_printer("Memory", width, height, 600);
  if (!info) {
    state.SkipWithError("no memory printer of that size");
    return;
  }
  if (banding) {
    info->model.raster_caps |= RC_BANDING;
  } else {
    info->model.raster_caps &= ~RC_BANDING;
  }
  TForm* form = make_form();
  std::int64_t engine_peak = 0;
  std::int64_t page = 0;
  for (auto _ : state) {
    print::Printer printer(*info);
    HDC dc = printer.create_dc();
    DOCINFOW doc{sizeof(DOCINFOW), u"bench", nullptr, nullptr, 0};
    StartDocW(dc, &doc);
    // The page raster comes with the page; the engine's own peak is measured above it.
    const std::int64_t before_page = bench::heap_live();
    StartPage(dc);
    PatBlt(dc, 0, 0, 1, 1, WHITENESS);
    page = bench::heap_live() - before_page;

    const std::int64_t start = bench::heap_live();
    bench::reset_heap_peak();
    const BOOL result = PrnFormPrint(form, dc, 0, 0, width, height, TRect(0, 0, width, height), nullptr,
                                     nullptr, TPrnFormPaintFn{}, TPrnControlPaintFn{}, nullptr);
    engine_peak = bench::heap_peak() - start;
    if (result == 0) state.SkipWithError("PrnFormPrint failed");
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
  }
  form->Free();
  state.counters["engine_peak_KiB"] = static_cast<double>(engine_peak) / 1024.0;
  state.counters["page_MiB"] = static_cast<double>(page) / (1024.0 * 1024.0);
}

BENCHMARK(BM_PrnFormPrintPeakMemory)
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({1, 0})
    ->Args({4, 0})
    ->ArgNames({"scale", "banding"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
