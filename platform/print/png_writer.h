// Encodes a page raster as a PNG file through libpng.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/print/printers.h"

namespace print {

/// Asked between rows with the rows encoded so far and the rows of the page; false stops the encoding.
using RowCheck = std::function<bool(int row, int rows)>;

/// Encodes `raster` as an 8-bit RGB PNG into `out`. Returns an empty string on success, else
/// libpng's reason, or "cancelled" when `keep_going` stopped it.
std::string encode_png(const Raster& raster, std::vector<std::uint8_t>& out, const RowCheck& keep_going = {});

}  // namespace print
