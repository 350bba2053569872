// A poster's page grid: pages that overlap their neighbours, where each is cut, and its cut marks.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"

namespace prnprint {

/// The grid of `across` x `down` pages, each with a usable area of page_w x page_h device pixels,
/// neighbours sharing `overlap_x` columns and `overlap_y` rows (each page repeats its neighbours' edge
/// strip). The grid's own coordinates start at the first page's usable corner.
struct PosterGrid {
  int across = 1, down = 1;
  std::int64_t page_w = 1, page_h = 1;
  std::int64_t overlap_x = 0, overlap_y = 0;

  std::int64_t step_x() const { return page_w - overlap_x; }
  std::int64_t step_y() const { return page_h - overlap_y; }
  /// The whole grid's extent, the area the image is placed in.
  std::int64_t width() const { return page_w + (across - 1) * step_x(); }
  std::int64_t height() const { return page_h + (down - 1) * step_y(); }
  /// Where page (column, row), counted from 0, starts in the grid.
  std::int64_t page_x(int column) const { return column * step_x(); }
  std::int64_t page_y(int row) const { return row * step_y(); }
  /// The part of page (column, row) that is kept, in its usable area's coordinates: each overlap is
  /// cut through its middle (floor(overlap / 2) from the later page's edge), so kept parts laid side
  /// by side are the grid exactly.
  RECT kept(int column, int row) const;
};

/// Device pixels of `tenths_mm` tenths of a millimetre at `dpi`, rounded down.
std::int64_t tenths_mm_to_pixels(std::int64_t tenths_mm, std::int64_t dpi);

/// The fewest pages along a side for `size` device pixels: page + (n - 1) * (page - overlap) >= size.
/// 0 when the overlap leaves no step or the count passes `limit`.
int pages_for(std::int64_t size, std::int64_t page, std::int64_t overlap, int limit);

/// Draws the cut marks of page (column, row) and its "row r / column c" label on a DC whose origin is
/// the page's usable corner: a dashed black-and-white line along each cut, and the label, all inside
/// the strips that are cut away, so nothing that is kept is touched. `dpi` sizes the line and text.
void draw_cut_marks(HDC dc, const PosterGrid& grid, int column, int row, int dpi);

}  // namespace prnprint
