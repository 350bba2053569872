// Page rasters, and their sampling down for previews.
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "platform/print/printers.h"

namespace print {

COLORREF Raster::pixel(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width && y < height && "a pixel of the sheet");
  // Rows follow one another without padding, three bytes a pixel: in a raster 10 wide, pixel (2,
  // 1) starts at byte (1 * 10 + 2) * 3 = 36.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  // Bytes are stored blue, green, red, while RGB takes red first.
  return RGB(bgr[at + 2], bgr[at + 1], bgr[at]);
}

namespace {

/// Where output pixel i's footprint starts along a side of `from` page pixels sampled to `to`.
int edge(int i, int from, int to) { return static_cast<int>(std::int64_t{i} * from / to); }

}  // namespace

// Box filter: each output pixel is the mean of the page pixels in its footprint, channel by
// channel.
Raster sample_down(const Raster& page, int from_dpi_x, int from_dpi_y, int to_dpi) {
  Raster out;
  // 2550 pixels at 300 dpi become 850 at 100; the 64-bit product cannot overflow.
  out.width = std::max(1, static_cast<int>(std::int64_t{page.width} * to_dpi / std::max(from_dpi_x, 1)));
  out.height = std::max(1, static_cast<int>(std::int64_t{page.height} * to_dpi / std::max(from_dpi_y, 1)));
  // Never enlarges, so every footprint holds at least one page pixel and the divisor `n` below is
  // never zero.
  out.width = std::min(out.width, std::max(page.width, 1));
  out.height = std::min(out.height, std::max(page.height, 1));
  out.bgr.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3, 0xFF);
  // A page with an empty side comes back white.
  if (page.width < 1 || page.height < 1) return out;
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(out.width) * 3);
  for (int oy = 0; oy < out.height; ++oy) {
    // Neighbouring footprints share an edge, so no pixel is skipped or counted twice: 10 sampled
    // to 4 splits at 0, 2, 5, 7, 10.
    const int y0 = edge(oy, page.height, out.height), y1 = edge(oy + 1, page.height, out.height);
    std::fill(sums.begin(), sums.end(), 0);
    for (int y = y0; y < y1; ++y) {
      const std::uint8_t* row = page.bgr.data() + static_cast<std::size_t>(y) * page.width * 3;
      for (int ox = 0; ox < out.width; ++ox) {
        const int x0 = edge(ox, page.width, out.width), x1 = edge(ox + 1, page.width, out.width);
        std::uint64_t* s = &sums[static_cast<std::size_t>(ox) * 3];
        for (int x = x0; x < x1; ++x) {
          s[0] += row[x * 3];
          s[1] += row[x * 3 + 1];
          s[2] += row[x * 3 + 2];
        }
      }
    }
    std::uint8_t* dst = out.bgr.data() + static_cast<std::size_t>(oy) * out.width * 3;
    for (int ox = 0; ox < out.width; ++ox) {
      const std::uint64_t n = std::uint64_t(y1 - y0) * std::uint64_t(edge(ox + 1, page.width, out.width) -
                                                                     edge(ox, page.width, out.width));
      // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
      for (int c = 0; c < 3; ++c)
        dst[ox * 3 + c] = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(ox) * 3 + c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace print
