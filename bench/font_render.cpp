// Benchmark: measuring and rendering a control caption and a line of printed text with cached glyphs.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/font/font_engine.h"

namespace {

const std::u16string kCaption = u"Print this form!";
const std::u16string kLine = u"The quick brown fox jumps over the lazy dog, 0123456789 times.";

gdi::font::FontSpec spec_for(int height, bool antialias) {
  return {.face = u"Arial", .height = height, .antialias = antialias};
}

void BM_Advance(benchmark::State& state) {
  auto font = gdi::font::resolve(spec_for(-11, false));
  for (auto _ : state) benchmark::DoNotOptimize(font->advance(kLine));
  state.SetItemsProcessed(state.iterations() * std::int64_t(kLine.size()));
}
BENCHMARK(BM_Advance);

// Character heights of dialog text on a screen and of 10 pt text on a 600 dpi printer.
void BM_Render(benchmark::State& state) {
  auto font = gdi::font::resolve(spec_for(static_cast<int>(state.range(0)), state.range(1) != 0));
  const std::u16string& text = state.range(0) > -20 ? kCaption : kLine;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    const gdi::font::GlyphRunMask mask = font->render(text);
    pixels += std::int64_t(mask.width) * mask.height;
    benchmark::DoNotOptimize(mask.coverage.data());
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(text.size()));
  state.SetBytesProcessed(pixels);
}
BENCHMARK(BM_Render)->Args({-11, 0})->Args({-11, 1})->Args({-83, 0})->Args({-83, 1});

}  // namespace
