// Throughput of the GDI's same-size transfers against memcpy of the same bytes: a screen-sized band
// (1920 x 1080) at 24 and 32 bits, through StretchDIBits into a DIB section and BitBlt between memory DCs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace {

// Each benchmark builds its buffers, DCs and bitmaps before its timed loop, so the loop holds just
// the transfer and the barriers that stop the compiler from dropping it. header describes the
// pixel layout that image_bytes sizes, so the two must agree on width, height and row padding.
// Depths arrive as benchmark arguments, the source first and the destination second where there
// are two. Byte counts follow the depth of the source, which makes a converting transfer
// comparable with the memcpy of its source image.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The positive height makes the image bottom-up, and the zeroed compression field means BI_RGB, so
// no colour masks follow the header.
BITMAPINFO header(int bpp) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kWidth;
  bmi.bmiHeader.biHeight = kHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = static_cast<WORD>(bpp);
  return bmi;
}

// Rows are padded to 4 bytes as a DIB requires: at 24 bits (46080 + 31) / 32 * 4 gives 5760 bytes,
// times 1080 rows is 6220800.
std::size_t image_bytes(int bpp) {
  return static_cast<std::size_t>(((kWidth * bpp + 31) / 32) * 4) * kHeight;
}

/// A memory DC holding a DIB section; freed with the object.
struct DibTarget {
  explicit DibTarget(int bpp) {
    const BITMAPINFO bmi = header(bpp);
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    auto* p = static_cast<BYTE*>(bits);
    // Filling the section also touches its pages before timing starts. The pattern repeats every
    // 256 bytes.
    for (std::size_t i = 0; i < image_bytes(bpp); ++i) p[i] = static_cast<BYTE>(i * 7);
  }
  ~DibTarget() {
    // The bitmap must leave the DC before it is deleted, because GDI does not delete a bitmap that
    // is still selected. The memory behind bits belongs to the bitmap and goes with it.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  HGDIOBJ old = nullptr;
};

void BM_Memcpy(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  std::vector<BYTE> src(image_bytes(bpp), 1), dst(image_bytes(bpp));
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(src.size()));
}

void BM_StretchDIBits(benchmark::State& state) {
  const int src_bpp = static_cast<int>(state.range(0));
  const int dst_bpp = static_cast<int>(state.range(1));
  const BITMAPINFO bmi = header(src_bpp);
  std::vector<BYTE> bits(image_bytes(src_bpp), 3);
  DibTarget target(dst_bpp);
  for (auto _ : state) {
    const int lines = StretchDIBits(target.dc, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, bits.data(),
                                    &bmi, DIB_RGB_COLORS, SRCCOPY);
    benchmark::DoNotOptimize(lines);
    benchmark::ClobberMemory();
  }
  // Counts bytes read, not written: 24 to 32 bits reports 6220800 bytes a pass although the
  // destination holds 8294400.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image_bytes(src_bpp)));
}

void BM_BitBlt(benchmark::State& state) {
  const int src_bpp = static_cast<int>(state.range(0));
  const int dst_bpp = static_cast<int>(state.range(1));
  DibTarget source(src_bpp);
  DibTarget target(dst_bpp);
  for (auto _ : state) {
    const BOOL ok = BitBlt(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image_bytes(src_bpp)));
}

/// A band enlarged 2.5 times, as a driver or WinStretch does: the stretching path rather than a copy.
void BM_StretchDIBitsEnlarge(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const BITMAPINFO bmi = header(bpp);
  std::vector<BYTE> bits(image_bytes(bpp), 3);
  DibTarget target(bpp);
  for (auto _ : state) {
    // Multiplying before dividing matters, as 2 / 5 alone is 0 in integers. The source rectangle
    // is 768 x 432, a part of the full-size image that bmi describes.
    const int lines = StretchDIBits(target.dc, 0, 0, kWidth, kHeight, 0, 0, kWidth * 2 / 5, kHeight * 2 / 5,
                                    bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    benchmark::DoNotOptimize(lines);
    benchmark::ClobberMemory();
  }
  // Source and target share one depth, so this is the size of the filled destination, not of the
  // smaller rectangle read.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image_bytes(bpp)));
}

}  // namespace

BENCHMARK(BM_StretchDIBitsEnlarge)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchDIBits)
    ->Args({24, 24})
    ->Args({32, 32})
    ->Args({24, 32})
    ->Args({32, 24})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBlt)->Args({24, 24})->Args({32, 32})->Args({24, 32})->Args({32, 24})->Unit(
    benchmark::kMillisecond);
