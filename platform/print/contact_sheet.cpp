// A contact sheet of preview pages: every page side by side with its border and unprintable margin.
#include "platform/print/contact_sheet.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/print/page_frame.h"

namespace print {

// Copies the framed pages row by row into one bitmap whose cells are all as large as the widest
// and the tallest page. A smaller page sits at the top left of its cell, and the ground shows
// around it. The sheet is sized and filled first, and the copying uses the same cell and gap sizes
// to find its place.
Raster contact_sheet(std::span<const Raster> pages, const gdi::PrinterCaps& model, int columns) {
  columns = std::max(1, std::min<int>(columns, std::max<int>(static_cast<int>(pages.size()), 1)));
  // Rounds up: 5 pages in 2 columns give (5 + 1) / 2 = 3 rows. No pages still give one empty cell.
  const int rows = std::max(1, (static_cast<int>(pages.size()) + columns - 1) / columns);
  int cell_w = 1, cell_h = 1;
  for (const Raster& p : pages) {
    cell_w = std::max(cell_w, p.width);
    cell_h = std::max(cell_h, p.height);
  }
  // Each page gets a one-pixel frame outside it.
  Raster sheet;
  sheet.width = kPreviewGap + columns * (cell_w + 2 + kPreviewGap);
  sheet.height = kPreviewGap + rows * (cell_h + 2 + kPreviewGap);
  sheet.bgr.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 3, kPreviewGround);

  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Raster framed = framed_page(pages[i], model);
    const int left =
        kPreviewGap + static_cast<int>(i % static_cast<std::size_t>(columns)) * (cell_w + 2 + kPreviewGap);
    const int top =
        kPreviewGap + static_cast<int>(i / static_cast<std::size_t>(columns)) * (cell_h + 2 + kPreviewGap);
    for (int y = 0; y < framed.height; ++y) {
      std::memcpy(sheet.bgr.data() + (static_cast<std::size_t>(top + y) * sheet.width + left) * 3,
                  framed.bgr.data() + static_cast<std::size_t>(y) * framed.width * 3,
                  static_cast<std::size_t>(framed.width) * 3);
    }
  }
  return sheet;
}

}  // namespace print
