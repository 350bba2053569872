// Page rasters.
#include <cassert>

#include "platform/print/printers.h"

namespace print {

COLORREF Raster::pixel(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width && y < height && "a pixel of the sheet");
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return RGB(bgr[at + 2], bgr[at + 1], bgr[at]);
}

}  // namespace print
