// Peak heap use of PrnDibPrint: printing a 4000 x 3000 image at 1x and 4x must differ only by the page
// raster.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/page_peak.h"
#include "printing/PrnDib.h"

namespace {

constexpr int kImageWidth = 4000;
constexpr int kImageHeight = 3000;

struct Image {
  std::vector<BYTE> header;
  std::vector<BYTE> bits;
};

Image make_image() {
  Image image;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = kImageWidth;
  h.biHeight = kImageHeight;
  h.biPlanes = 1;
  h.biBitCount = 24;
  image.header.resize(sizeof h);
  std::memcpy(image.header.data(), &h, sizeof h);
  const std::size_t stride = (kImageWidth * 3 + 3) / 4 * 4;
  image.bits.resize(stride * kImageHeight);
  for (std::size_t i = 0; i < image.bits.size(); ++i) image.bits[i] = static_cast<BYTE>(i * 7 + i / stride);
  return image;
}

void BM_PrnDibPrintPeakMemory(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int width = kImageWidth * scale;
  const int height = kImageHeight * scale;
  static const Image image = make_image();
  const auto info = print::ad_hoc_printer("Memory", width, height, 600);
  if (!info) {
    state.SkipWithError("no memory printer of that size");
    return;
  }
  std::int64_t engine_peak = 0;
  std::int64_t page = 0;
  std::int64_t band = 0;
  for (auto _ : state) {
    const bench::PagePeak m = bench::measure_print_on_page(*info, [&](HDC dc) {
      std::int32_t band_width = 0;
      std::int32_t band_height = 0;
      if (prn_bands::band_size(dc, 24, band_width, band_height)) {
        band = prn_bands::dib_stride(band_width, 24) * band_height;
      }
      return PrnDibPrint(dc, 0, 0, width, height, 0, 0, kImageWidth, kImageHeight, image.header.data(),
                         image.bits.data(), nullptr, TRUE, FALSE, TRect(0, 0, width, height), nullptr,
                         nullptr) == 1;
    });
    engine_peak = m.engine_peak;
    page = m.page;
    if (!m.ok) state.SkipWithError("PrnDibPrint failed");
  }
  state.counters["engine_peak_KiB"] = static_cast<double>(engine_peak) / 1024.0;
  state.counters["page_MiB"] = static_cast<double>(page) / (1024.0 * 1024.0);
  state.counters["total_MiB"] = static_cast<double>(page + engine_peak) / (1024.0 * 1024.0);
  state.counters["band_KiB"] = static_cast<double>(band) / 1024.0;
  // One band resident at a time, with room for the band's header and sampling tables; two bands
  // held at once (a new block before the old one is freed, or a copy) would pass 1.5 bands.
  const bool one_band = band > 0 && engine_peak * 2 <= band * 3;
  state.SetLabel(std::string("goal: engine peak within one band: ") + (one_band ? "met" : "MISSED"));
}

BENCHMARK(BM_PrnDibPrintPeakMemory)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
