// Peak heap use of PrnDibPrint: printing a 4000 x 3000 image at 1x and 4x must differ only by the page
// raster.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/print/printers.h"
#include "printing/PrnDib.h"

// Every heap block of the process goes through these, so the engine's GlobalAlloc blocks, its
// std::vector and the GDI's page raster are all counted.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void note_alloc(void* p) {
  if (p == nullptr) return;
  const std::int64_t live = g_live += static_cast<std::int64_t>(malloc_usable_size(p));
  std::int64_t peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
}

void note_free(void* p) {
  if (p != nullptr) g_live -= static_cast<std::int64_t>(malloc_usable_size(p));
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  note_alloc(p);
  return p;
}
void* calloc(std::size_t n, std::size_t size) {
  void* p = __libc_calloc(n, size);
  note_alloc(p);
  return p;
}
void* realloc(void* old, std::size_t n) {
  note_free(old);
  void* p = __libc_realloc(old, n);
  note_alloc(p != nullptr ? p : (n != 0 ? old : nullptr));
  return p;
}
void free(void* p) {
  note_free(p);
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  note_alloc(p);
  return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  *out = memalign(alignment, n);
  return *out != nullptr ? 0 : 12;
}
}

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
  for (auto _ : state) {
    print::Printer printer(*info);
    HDC dc = printer.create_dc();
    DOCINFOW doc{sizeof(DOCINFOW), u"bench", nullptr, nullptr, 0};
    StartDocW(dc, &doc);
    // The page raster comes with the page; the engine's own peak is measured above it.
    const std::int64_t before_page = g_live.load();
    StartPage(dc);
    PatBlt(dc, 0, 0, 1, 1, WHITENESS);
    page = g_live.load() - before_page;

    const std::int64_t start = g_live.load();
    g_peak = start;
    const std::int32_t result = PrnDibPrint(dc, 0, 0, width, height, 0, 0, kImageWidth, kImageHeight,
                                            image.header.data(), image.bits.data(), nullptr, TRUE, FALSE,
                                            TRect(0, 0, width, height), nullptr, nullptr);
    engine_peak = g_peak.load() - start;
    if (result != 1) state.SkipWithError("PrnDibPrint failed");
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
  }
  state.counters["engine_peak_KiB"] = static_cast<double>(engine_peak) / 1024.0;
  state.counters["page_MiB"] = static_cast<double>(page) / (1024.0 * 1024.0);
  state.counters["total_MiB"] = static_cast<double>(page + engine_peak) / (1024.0 * 1024.0);
}

BENCHMARK(BM_PrnDibPrintPeakMemory)->Arg(1)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
