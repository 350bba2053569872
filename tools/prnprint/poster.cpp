// A poster's page grid: pages that overlap their neighbours, where each is cut, and its cut marks.
#include "tools/prnprint/poster.h"

#include <algorithm>
#include <string>

#include "platform/gdi/gdi_guards.h"

namespace prnprint {

RECT PosterGrid::kept(int column, int row) const {
  RECT r{};
  r.left = static_cast<LONG>(column > 0 ? overlap_x / 2 : 0);
  r.top = static_cast<LONG>(row > 0 ? overlap_y / 2 : 0);
  r.right = static_cast<LONG>(column < across - 1 ? page_w - overlap_x + overlap_x / 2 : page_w);
  r.bottom = static_cast<LONG>(row < down - 1 ? page_h - overlap_y + overlap_y / 2 : page_h);
  return r;
}

std::int64_t tenths_mm_to_pixels(std::int64_t tenths_mm, std::int64_t dpi) { return tenths_mm * dpi / 254; }

int pages_for(std::int64_t size, std::int64_t page, std::int64_t overlap, int limit) {
  const std::int64_t step = page - overlap;
  if (step < 1) return 0;
  if (size <= page) return 1;
  const std::int64_t n = 1 + (size - page + step - 1) / step;
  return n > limit ? 0 : static_cast<int>(n);
}

namespace {

/// A dashed line filling `r`, black and white dashes of `dash` pixels along its longer side.
void dashed(HDC dc, const RECT& r, int dash) {
  const bool across = r.right - r.left >= r.bottom - r.top;
  const LONG start = across ? r.left : r.top, end = across ? r.right : r.bottom;
  for (LONG at = start, i = 0; at < end; at += dash, ++i) {
    const LONG to = std::min<LONG>(at + dash, end);
    const DWORD rop = i % 2 == 0 ? BLACKNESS : WHITENESS;
    if (across) {
      PatBlt(dc, at, r.top, to - at, r.bottom - r.top, rop);
    } else {
      PatBlt(dc, r.left, at, r.right - r.left, to - at, rop);
    }
  }
}

/// The label on a white ground at the start of `strip`, clipped to it.
void label(HDC dc, const RECT& strip, int column, int row, int dpi) {
  const std::string utf8 = "row " + std::to_string(row + 1) + " / column " + std::to_string(column + 1);
  const std::u16string wide(utf8.begin(), utf8.end());
  const LONG height = std::max<LONG>(1, std::min<LONG>(dpi / 8, (strip.bottom - strip.top) * 3 / 4));
  LOGFONTW lf{};
  lf.lfHeight = -height;
  lf.lfWeight = FW_NORMAL;
  const char16_t face[] = u"Arial";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  gdi::OwnedObject<HFONT> font(CreateFontIndirectW(&lf));
  if (!font) return;
  gdi::SavedDC saved(dc);
  IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
  SelectObject(dc, font.get());
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  const LONG pad = std::max<LONG>(1, height / 4);
  TextOutW(dc, strip.left + pad * 4, strip.top + pad, reinterpret_cast<LPCWSTR>(wide.c_str()),
           static_cast<int>(wide.size()));
}

}  // namespace

void draw_cut_marks(HDC dc, const PosterGrid& grid, int column, int row, int dpi) {
  const RECT keep = grid.kept(column, row);
  const LONG w = static_cast<LONG>(grid.page_w), h = static_cast<LONG>(grid.page_h);
  const LONG thick = std::max<LONG>(1, dpi / 100);
  const int dash = std::max(2, dpi / 10);
  // The strips cut away on each side; a mark runs along the cut, on the side that goes.
  const RECT right{keep.right, 0, w, h}, left{0, 0, keep.left, h};
  const RECT bottom{0, keep.bottom, w, h}, top{0, 0, w, keep.top};
  if (right.right > right.left)
    dashed(dc, RECT{right.left, 0, std::min(right.right, right.left + thick), h}, dash);
  if (left.right > left.left)
    dashed(dc, RECT{std::max(left.left, left.right - thick), 0, left.right, h}, dash);
  if (bottom.bottom > bottom.top) {
    dashed(dc, RECT{0, bottom.top, w, std::min(bottom.bottom, bottom.top + thick)}, dash);
  }
  if (top.bottom > top.top) dashed(dc, RECT{0, std::max(top.top, top.bottom - thick), w, top.bottom}, dash);

  // The label goes in a strip beyond the marks: below, above, right or left, whichever is there.
  auto inner = [&](RECT r, int dx, int dy) {
    r.left += dx > 0 ? thick : 0;
    r.right -= dx < 0 ? thick : 0;
    r.top += dy > 0 ? thick : 0;
    r.bottom -= dy < 0 ? thick : 0;
    return r;
  };
  for (const RECT& strip : {inner(bottom, 0, 1), inner(top, 0, -1), inner(right, 1, 0), inner(left, -1, 0)}) {
    if (strip.right - strip.left > thick && strip.bottom - strip.top > thick) {
      label(dc, strip, column, row, dpi);
      return;
    }
  }
}

}  // namespace prnprint
