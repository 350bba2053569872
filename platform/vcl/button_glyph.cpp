// Glyph strips and the glyph-and-caption layout of bitmap and speed buttons.
#include "platform/vcl/button_glyph.h"

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"

namespace vcl {

namespace {

// Draws a glyph and a caption on a button face, copying the bitmap's pixels to the DC one at a
// time. draw_button_content measures both parts and places them along one axis, then hands the
// glyph to draw_glyph, which picks the image and the transparent colour and leaves the copying to
// draw_transparent. glyph_size and draw_glyph clamp the image count to 1 to 4 in the same way, so
// layout and drawing agree on the width of one image.
COLORREF strip_pixel(const TBitmap& glyph, int x, int y) {
  const std::uint32_t p = glyph.Pixels()[static_cast<std::size_t>(y) * glyph.Width() + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The limit is a channel sum of 576: a grey of 192, 192, 192 reaches it and is not dark, while
// 128, 128, 128 sums to 384 and is.
bool is_dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 192; }

}  // namespace

SIZE glyph_size(const TBitmap& glyph, int num_glyphs) {
  const int n = std::clamp(num_glyphs, 1, 4);
  return SIZE{glyph.Width() / n, glyph.Height()};
}

void draw_transparent(HDC dc, const TBitmap& bitmap, int src_x, int w, int h, int x, int y,
                      COLORREF transparent, bool emboss) {
  if (bitmap.Empty() || bitmap.Pixels() == nullptr) return;
  // A part reaching past the bitmap's right or bottom edge is cut to what exists; a result of zero
  // or less makes the loops draw nothing.
  w = std::min(w, bitmap.Width() - src_x);
  h = std::min(h, bitmap.Height());
  if (!emboss) {
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        const COLORREF c = strip_pixel(bitmap, src_x + col, row);
        if (c != transparent) SetPixel(dc, x + col, y + row, c);
      }
    }
    return;
  }
  const COLORREF highlight = ColorToRGB(clBtnHighlight);
  const COLORREF shadow = ColorToRGB(clBtnShadow);
  // The highlight goes first so that the shadow pass overwrites it where the two overlap.
  for (int pass = 0; pass < 2; ++pass) {
    const int shift = pass == 0 ? 1 : 0;
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        const COLORREF c = strip_pixel(bitmap, src_x + col, row);
        if (c == transparent || !is_dark(c)) continue;
        SetPixel(dc, x + col + shift, y + row + shift, pass == 0 ? highlight : shadow);
      }
    }
  }
}

void draw_glyph(HDC dc, const TBitmap& glyph, int num_glyphs, int index, int x, int y, bool enabled) {
  if (glyph.Empty() || glyph.Pixels() == nullptr) return;
  const int count = std::clamp(num_glyphs, 1, 4);
  const SIZE size = glyph_size(glyph, count);
  const COLORREF transparent = strip_pixel(glyph, 0, glyph.Height() - 1);
  // A disabled button takes image 1 whatever the index is; otherwise an index past the end falls
  // back to the last image.
  const int image = !enabled && count >= 2 ? 1 : std::clamp(index, 0, count - 1);
  draw_transparent(dc, glyph, image * size.cx, size.cx, size.cy, x, y, transparent, !enabled && count < 2);
}

void draw_button_content(HDC dc, const ButtonContent& content, const RECT& r, bool enabled, int image_index,
                         int offset) {
  const bool has_glyph = content.glyph != nullptr && !content.glyph->Empty();
  const bool has_text = content.caption != nullptr && !content.caption->empty() && content.font != nullptr;
  const SIZE g = has_glyph ? glyph_size(*content.glyph, content.num_glyphs) : SIZE{0, 0};
  const SIZE t = has_text ? measure_text(*content.font, *content.caption, DT_SINGLELINE, 0) : SIZE{0, 0};
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const bool across = content.layout == blGlyphLeft || content.layout == blGlyphRight;
  const int room = across ? width : height;
  const int glyph_extent = across ? g.cx : g.cy;
  const int text_extent = across ? t.cx : t.cy;
  // With only one part present there is no gap, so a lone glyph is centred by its own size.
  int spacing = has_glyph && has_text ? content.spacing : 0;
  int margin = content.margin;
  // With room 100, glyph 16, text 40 and spacing 4, a margin of -1 becomes 20 and the text starts
  // at 40. If spacing is -1 too, the 44 free pixels are split in three: margin and spacing are 14,
  // and the text starts at 44.
  if (margin < 0) {
    if (spacing < 0) {
      margin = (room - glyph_extent - text_extent) / 3;
      spacing = margin;
    } else {
      margin = (room - glyph_extent - text_extent - spacing) / 2;
    }
  } else if (spacing < 0) {
    spacing = (room - margin - glyph_extent - text_extent) / 2;
  }
  // Positions along the layout's axis, from the side the glyph is on.
  int glyph_at = margin;
  int text_at = margin + glyph_extent + spacing;
  if (content.layout == blGlyphRight || content.layout == blGlyphBottom) {
    glyph_at = room - margin - glyph_extent;
    text_at = glyph_at - spacing - text_extent;
  }
  POINT gp{};
  RECT tr{};
  if (across) {
    gp = POINT{r.left + glyph_at, r.top + (height - g.cy) / 2};
    tr = RECT{r.left + text_at, r.top + (height - t.cy) / 2, r.left + text_at + t.cx,
              r.top + (height - t.cy) / 2 + t.cy};
  } else {
    gp = POINT{r.left + (width - g.cx) / 2, r.top + glyph_at};
    tr = RECT{r.left + (width - t.cx) / 2, r.top + text_at, r.left + (width - t.cx) / 2 + t.cx,
              r.top + text_at + t.cy};
  }
  // A caption alone ignores layout and margin: it gets the full width, and DT_CENTER centres it.
  if (!has_glyph) tr = RECT{r.left, r.top + (height - t.cy) / 2, r.right, r.top + (height - t.cy) / 2 + t.cy};
  if (has_glyph)
    draw_glyph(dc, *content.glyph, content.num_glyphs, image_index, gp.x + offset, gp.y + offset, enabled);
  if (has_text) {
    OffsetRect(&tr, offset, offset);
    draw_text(dc, *content.font, *content.caption, tr, DT_CENTER | DT_SINGLELINE, enabled);
  }
}

}  // namespace vcl
