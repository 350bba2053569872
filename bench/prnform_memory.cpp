// Peak heap use of PrnFormPrint: printing a form at 1x and 4x of its size, on a printer with and
// without banding, must differ only by the page raster: a band's bitmap holds only the form pixels
// under the band.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/page_peak.h"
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
    const bench::PagePeak m = bench::measure_print_on_page(*info, [&](HDC dc) {
      return PrnFormPrint(form, dc, 0, 0, width, height, TRect(0, 0, width, height), nullptr, nullptr,
                          TPrnFormPaintFn{}, TPrnControlPaintFn{}, nullptr) != 0;
    });
    engine_peak = m.engine_peak;
    page = m.page;
    if (!m.ok) state.SkipWithError("PrnFormPrint failed");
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
