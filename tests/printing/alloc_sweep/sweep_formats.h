// The images the allocation-failure sweeps run over: every stored format the engine reads.
#pragma once

#include <string>
#include <vector>

#include "tools/mkbmp/bmp_writer.h"

namespace sweep {

// Pairs a name with the encoder options for one BMP variant, and lists the variants for the sweeps
// to loop over; the name labels their failure traces.
struct SweepImage {
  std::string name;
  bmpgen::Options options;
};

inline std::vector<SweepImage> sweep_images() {
  using bmpgen::Format;
  std::vector<SweepImage> images;
  // Nine formats here and three variants below make twelve images.
  const std::pair<const char*, Format> formats[] = {
      {"rgb24", Format::Rgb24},      {"rgb32", Format::Rgb32}, {"bf16", Format::Bitfields16},
      {"bf32", Format::Bitfields32}, {"pal8", Format::Pal8},   {"pal4", Format::Pal4},
      {"pal1", Format::Pal1},        {"rle8", Format::Rle8},   {"rle4", Format::Rle4}};
  // Both flags off means bottom-up rows and the ordinary header; each image added below turns on
  // just one.
  for (const auto& [name, format] : formats) images.push_back({name, {format, false, false}});
  images.push_back({"rgb24 top-down", {Format::Rgb24, true, false}});
  images.push_back({"pal8 core header", {Format::Pal8, false, true}});
  images.push_back({"rgb24 core header", {Format::Rgb24, false, true}});
  return images;
}

}  // namespace sweep
