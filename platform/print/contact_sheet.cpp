// A contact sheet of preview pages: every page side by side with its border and unprintable margin.
#include "platform/print/contact_sheet.h"

#include <algorithm>
#include <cstdint>

namespace print {
namespace {

constexpr int kGap = 12;                // between pages and around the sheet
constexpr std::uint8_t kGround = 0x80;  // the sheet behind the pages
constexpr std::uint8_t kFrame = 0x30;   // the line around each page
constexpr std::uint8_t kMargin = 0xC8;  // the unprintable margin is tinted half way to this grey

void put(Raster& r, int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t red) {
  std::uint8_t* p = r.bgr.data() + (static_cast<std::size_t>(y) * r.width + x) * 3;
  p[0] = b;
  p[1] = g;
  p[2] = red;
}

/// A side of the printable area in preview pixels: the sheet's edge at `at`, scaled as sample_down does.
int scaled(int at, int side, int out_side) {
  return static_cast<int>(std::int64_t{at} * out_side / std::max(side, 1));
}

}  // namespace

Raster contact_sheet(std::span<const Raster> pages, const gdi::PrinterCaps& model, int columns) {
  columns = std::max(1, std::min<int>(columns, std::max<int>(static_cast<int>(pages.size()), 1)));
  const int rows = std::max(1, (static_cast<int>(pages.size()) + columns - 1) / columns);
  int cell_w = 1, cell_h = 1;
  for (const Raster& p : pages) {
    cell_w = std::max(cell_w, p.width);
    cell_h = std::max(cell_h, p.height);
  }
  // Each page gets a one-pixel frame outside it.
  Raster sheet;
  sheet.width = kGap + columns * (cell_w + 2 + kGap);
  sheet.height = kGap + rows * (cell_h + 2 + kGap);
  sheet.bgr.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 3, kGround);

  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Raster& page = pages[i];
    const int left = kGap + static_cast<int>(i % static_cast<std::size_t>(columns)) * (cell_w + 2 + kGap) + 1;
    const int top = kGap + static_cast<int>(i / static_cast<std::size_t>(columns)) * (cell_h + 2 + kGap) + 1;
    const int px0 = scaled(model.offset_x, model.sheet_width, page.width);
    const int py0 = scaled(model.offset_y, model.sheet_height, page.height);
    const int px1 = scaled(model.offset_x + model.printable_width, model.sheet_width, page.width);
    const int py1 = scaled(model.offset_y + model.printable_height, model.sheet_height, page.height);
    for (int y = -1; y <= page.height; ++y) {
      for (int x = -1; x <= page.width; ++x) {
        if (x < 0 || y < 0 || x == page.width || y == page.height) {
          put(sheet, left + x, top + y, kFrame, kFrame, kFrame);
          continue;
        }
        const std::uint8_t* p = page.bgr.data() + (static_cast<std::size_t>(y) * page.width + x) * 3;
        const bool margin = x < px0 || x >= px1 || y < py0 || y >= py1;
        auto tint = [&](std::uint8_t v) { return margin ? static_cast<std::uint8_t>((v + kMargin) / 2) : v; };
        put(sheet, left + x, top + y, tint(p[0]), tint(p[1]), tint(p[2]));
      }
    }
  }
  return sheet;
}

}  // namespace print
