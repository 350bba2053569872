// Drawing helpers shared by the standard controls: the classic 3-D look in system colours.
#pragma once

#include "platform/vcl/graphics.h"

namespace vcl {

/// Fills a rectangle with one colour.
void fill(HDC dc, const RECT& r, TColor color);

/// Lines along the edges of r, Width deep: top and left in top_color, bottom and right in bottom_color
/// (the top-right and bottom-left corner pixels belong to the bottom colour). Shrinks r by Width.
void frame_3d(HDC dc, RECT& r, TColor top_color, TColor bottom_color, int width);

/// Draws text in the font's colour with a transparent background; disabled text is embossed in the
/// highlight and shadow colours, as the platform greys out control captions. Returns the text height.
int draw_text(HDC dc, const TFont& font, const String& text, RECT r, UINT format, bool enabled);

/// The thickness of a window scroll bar, which is also the length of its arrow buttons.
constexpr int kScrollBarSize = 16;

/// Where a window scroll bar's thumb lies along a bar of bar_length (from its top or left end) for a
/// control's range, page and position: at least 8 pixels long, placed by position within range - page.
/// Length 0 when the bar shows none (a track too short, or nothing to scroll). Painting and the mouse
/// both use it, so a press lands where the thumb is drawn.
struct ScrollThumb {
  int at = 0;
  int length = 0;
};
ScrollThumb scroll_thumb(int bar_length, int range, int page, int position);

/// A scroll bar in r: the two arrow buttons, the track and, when `has_state` and the page is less
/// than the range, the thumb (at least 8 pixels) placed by position within range - page.
void draw_scroll_bar(HDC dc, RECT r, bool vertical, bool has_state, int range, int page, int position);

/// The size of text in the font (DT_CALCRECT with the given format, width limited by max_width when
/// word-breaking), measured on a screen-compatible DC.
SIZE measure_text(const TFont& font, const String& text, UINT format, int max_width);

}  // namespace vcl
