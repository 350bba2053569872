// The classic 3-D drawing helpers of the standard controls.
#include "platform/vcl/control_paint.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi_guards.h"
#include "platform/user/winuser.h"

namespace vcl {

// Draws and measures the classic look of the controls: filled rectangles, bevelled edges, caption
// text and scroll bar thumbs. Drawing goes to the caller's DC, while measuring makes a memory DC
// of its own. Frames are built from one-pixel fills, and draw_text puts back the text colour and
// background mode it changes.
void fill(HDC dc, const RECT& r, TColor color) {
  gdi::OwnedObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(color)));
  ::FillRect(dc, &r, brush.get());
}

void frame_3d(HDC dc, RECT& r, TColor top_color, TColor bottom_color, int width) {
  // Each round draws one ring and moves r inside it: a width of 2 leaves 6 by 6 of a 10 by 10
  // rectangle. A rectangle too small for the width stops the loop early.
  for (int i = 0; i < width && r.right - r.left > 0 && r.bottom - r.top > 0; ++i) {
    fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, top_color);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, top_color);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom_color);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom_color);
    InflateRect(&r, -1, -1);
  }
}

int draw_text(HDC dc, const TFont& font, const String& text, RECT r, UINT format, bool enabled) {
  gdi::SelectedObject selected_font(dc, font.Handle());
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_color = GetTextColor(dc);
  int height = 0;
  if (enabled) {
    SetTextColor(dc, ColorToRGB(font.Color()));
    height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  } else {
    // The highlight copy goes down first, one pixel right and down, so that the shadow copy covers
    // it where they overlap.
    RECT shifted = r;
    OffsetRect(&shifted, 1, 1);
    SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, ColorToRGB(clBtnShadow));
    height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  }
  SetTextColor(dc, old_color);
  SetBkMode(dc, old_mode);
  return height;
}

SIZE measure_text(const TFont& font, const String& text, UINT format, int max_width) {
  gdi::MemoryDC memory(nullptr);
  if (!memory.ok()) return SIZE{0, 0};
  gdi::SelectedObject selected_font(memory.dc(), font.Handle());
  RECT r{0, 0, max_width, 0};
  // An empty caption still takes one line's height, as a label shows it.
  const String measured = text.empty() ? String(u"0") : text;
  DrawTextW(memory.dc(), measured.c_str(), static_cast<int>(measured.size()), &r, format | DT_CALCRECT);
  return SIZE{text.empty() ? 0 : r.right - r.left, r.bottom - r.top};
}

ScrollThumb scroll_thumb(int bar_length, int range, int page, int position) {
  constexpr int kMinThumb = 8;
  const int button = std::min(kScrollBarSize, bar_length / 2);
  const int track = bar_length - 2 * button;
  if (track <= kMinThumb || range <= page || page <= 0) return {};
  // A bar of 100 has 16-pixel buttons and a track of 68; range 200 and page 50 give a thumb of 17.
  // Position 75 of 150 then puts it at 16 + 51 * 75 / 150 = 41. The 64-bit products keep large
  // ranges from overflowing.
  const int thumb = std::max(kMinThumb, static_cast<int>(static_cast<std::int64_t>(track) * page / range));
  const int at =
      button + static_cast<int>(static_cast<std::int64_t>(track - thumb) * position / (range - page));
  return {at, thumb};
}

}  // namespace vcl
