// A preview page as previews show it: framed by a dark line, its unprintable margin tinted grey.
#include "platform/print/page_frame.h"

#include <algorithm>
#include <cstddef>

namespace print {
namespace {

constexpr std::uint8_t kFrame = 0x30;   // the line around each page
constexpr std::uint8_t kMargin = 0xC8;  // the unprintable margin is tinted half way to this grey

/// An edge of the printable area in page pixels: the sheet's edge at `at`, scaled as sample_down does.
int scaled(int at, int side, int out_side) {
  return static_cast<int>(std::int64_t{at} * out_side / std::max(side, 1));
}

}  // namespace

Raster framed_page(const Raster& page, const gdi::PrinterCaps& model) {
  Raster framed;
  framed.width = page.width + 2;
  framed.height = page.height + 2;
  framed.bgr.assign(static_cast<std::size_t>(framed.width) * framed.height * 3, kFrame);
  const int px0 = scaled(model.offset_x, model.sheet_width, page.width);
  const int py0 = scaled(model.offset_y, model.sheet_height, page.height);
  const int px1 = scaled(model.offset_x + model.printable_width, model.sheet_width, page.width);
  const int py1 = scaled(model.offset_y + model.printable_height, model.sheet_height, page.height);
  for (int y = 0; y < page.height; ++y) {
    const std::uint8_t* from = page.bgr.data() + static_cast<std::size_t>(y) * page.width * 3;
    std::uint8_t* to = framed.bgr.data() + (static_cast<std::size_t>(y + 1) * framed.width + 1) * 3;
    for (int x = 0; x < page.width; ++x) {
      const bool margin = x < px0 || x >= px1 || y < py0 || y >= py1;
      for (int c = 0; c < 3; ++c) {
        const std::uint8_t v = from[x * 3 + c];
        to[x * 3 + c] = margin ? static_cast<std::uint8_t>((v + kMargin) / 2) : v;
      }
    }
  }
  return framed;
}

}  // namespace print
