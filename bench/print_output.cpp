// Benchmark: a Letter page at 600 dpi covered with 1920 x 11 24-bit bands (the bands an image printer
// sends a driver without banding) on the Memory, PNG and PDF printers, including writing the files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/print/printers.h"

namespace {

// The timed loop covers a whole job, from creating the DC to deleting it; the printer, bitmap and
// directory are prepared once outside it.
void BM_LetterPage(benchmark::State& state, const char* printer_name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "prn-bench-print";
  std::filesystem::create_directories(dir);
  print::Printer printer = *print::Printer::named(printer_name);
  printer.set_output_path((dir / "page").string() +
                          (printer.info().kind == print::OutputKind::Pdf ? ".pdf" : ""));

  constexpr int kBandWidth = 1920;
  constexpr int kBandHeight = 11;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kBandWidth;
  info.bmiHeader.biHeight = kBandHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  // A row takes 1920 * 3 = 5760 bytes, already a multiple of 4, so the DIB needs no row padding.
  std::vector<BYTE> bits(static_cast<std::size_t>(kBandWidth) * 3 * kBandHeight);
  for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<BYTE>((i * 7) ^ (i >> 9));

  const gdi::PrinterCaps& m = printer.info().model;
  for (auto _ : state) {
    HDC dc = printer.create_dc();
    DOCINFOW doc{sizeof(DOCINFOW), u"bench", nullptr, nullptr, 0};
    StartDocW(dc, &doc);
    StartPage(dc);
    // Bands are sent at full size even at the edges: for a width of 5100 they start at 0, 1920 and
    // 3840, and the last reaches 5760.
    for (int y = 0; y < m.printable_height; y += kBandHeight) {
      for (int x = 0; x < m.printable_width; x += kBandWidth) {
        StretchDIBits(dc, x, y, kBandWidth, kBandHeight, 0, 0, kBandWidth, kBandHeight, bits.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
      }
    }
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
  }
  // Counts the pixels of the printable area, not those sent in overhanging bands. The 64-bit
  // factor keeps the product from overflowing `int`.
  state.SetItemsProcessed(state.iterations() * std::int64_t{m.printable_width} * m.printable_height);
  // The captures share this directory, so each creates it again at its start.
  std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_LetterPage, memory, "Memory")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LetterPage, png, "PNG")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LetterPage, pdf, "PDF")->Unit(benchmark::kMillisecond);

}  // namespace
