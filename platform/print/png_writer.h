// Encodes a page raster as a PNG file through libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/print/printers.h"

namespace print {

/// Encodes `raster` as an 8-bit RGB PNG into `out`. Returns an empty string on success, else
/// libpng's reason.
std::string encode_png(const Raster& raster, std::vector<std::uint8_t>& out);

}  // namespace print
