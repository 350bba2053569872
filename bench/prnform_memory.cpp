// Peak heap use of PrnFormPrint: printing a form at 1x and 4x of its size, on a printer with and
// without banding, must differ only by the page raster: a band's bitmap holds only the form pixels
// under the band, and the job keeps one output band at a time. Every band goes out at 24 bits, the
// largest output a band can have.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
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
  std::int64_t band = 0;
  std::int64_t surface = 0;
  TPrnFormOptions options{sizeof(TPrnFormOptions), 0, 0, -1};
  for (auto _ : state) {
    const bench::PagePeak m = bench::measure_print_on_page(*info, [&](HDC dc) {
      std::int32_t band_width = 0;
      std::int32_t band_height = 0;
      if (prn_bands::band_size(dc, 24, band_width, band_height)) {
        band_width = std::min(band_width, width);
        band_height = std::min(band_height, height);
        band = prn_bands::dib_stride(band_width, 24) * band_height;
        // The form pixels under a band, with a pixel more on each side where a band edge cuts one.
        surface = prn_bands::dib_stride(band_width / scale + 2, 24) * (band_height / scale + 2);
      }
      return PrnFormPrint(form, dc, 0, 0, width, height, TRect(0, 0, width, height), nullptr, nullptr,
                          TPrnFormPaintFn{}, TPrnControlPaintFn{}, &options) != 0;
    });
    engine_peak = m.engine_peak;
    page = m.page;
    if (!m.ok) state.SkipWithError("PrnFormPrint failed");
  }
  form->Free();
  state.counters["engine_peak_KiB"] = static_cast<double>(engine_peak) / 1024.0;
  state.counters["page_MiB"] = static_cast<double>(page) / (1024.0 * 1024.0);
  state.counters["band_KiB"] = static_cast<double>(band) / 1024.0;
  state.counters["surface_KiB"] = static_cast<double>(surface) / 1024.0;
  // The band's bitmap at the form's resolution and one output band, with half a band and a fixed
  // 128 KiB of room for the tables and what the controls' painting keeps (fonts); on a banding printer a
  // second output band held at once passes it.
  constexpr std::int64_t kFixedRoom = 128 * 1024;
  const bool one_band = band > 0 && engine_peak * 2 <= (surface + band + kFixedRoom) * 2 + band;
  state.SetLabel(std::string("goal: engine peak within one band: ") + (one_band ? "met" : "MISSED"));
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
