// Peak heap use of PrnFormPrint: printing a form at 1x and 4x of its size, on a printer with and
// without banding, must differ only by the page raster: a band's bitmap holds only the form pixels
// under the band.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/print/printers.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "printing/PrnForm.h"

// Every heap block of the process goes through these, so the engine's GlobalAlloc blocks, its
// band bitmaps and the GDI's page raster are all counted.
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
    const std::int64_t before_page = g_live.load();
    StartPage(dc);
    PatBlt(dc, 0, 0, 1, 1, WHITENESS);
    page = g_live.load() - before_page;

    const std::int64_t start = g_live.load();
    g_peak = start;
    const BOOL result = PrnFormPrint(form, dc, 0, 0, width, height, TRect(0, 0, width, height), nullptr,
                                     nullptr, TPrnFormPaintFn{}, TPrnControlPaintFn{}, nullptr);
    engine_peak = g_peak.load() - start;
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
