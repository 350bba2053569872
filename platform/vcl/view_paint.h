// Helpers shared by the item views (grids, tree and list views, tabs and bars): item labels in the
// selection colours and the window scroll bars as the mouse meets them.
#pragma once

#include "platform/vcl/graphics.h"
#include "platform/vcl/types.h"

namespace vcl {

/// How an item's label shows that it is selected.
enum class LabelState { Normal, Selected, SelectedUnfocused };

/// Draws text on one line, 2 pixels in from r's left, vertically centred in r, in the font; a selected label
/// fills r in the highlight colour first (the face colour when its view has lost the focus), and its
/// text is drawn in the highlight text colour (the font's colour when unfocused). Text is never
/// anti-aliased and '&' is drawn as it is.
void draw_label(HDC dc, const TFont& font, const String& text, const RECT& r, LabelState state,
                UINT align = 0);

/// The height of one line of text in the font.
int line_height(const TFont& font);
/// The width of text on one line in the font.
int text_width(const TFont& font, const String& text);

/// The request a press on a window scroll bar makes: at is where along the bar (from its top or left
/// end) it lands, length the bar's length. The arrow buttons at the ends scroll a line, the track
/// between them a page towards the press (before or after the thumb's middle, thumb_middle).
WORD scroll_request_at(int at, int length, int thumb_middle);

/// The middle of a window scroll bar's thumb along a bar of that length, for the state the non-client
/// painting draws (range, page, position in the control's units); the bar's middle when it has none.
int scroll_thumb_middle(int length, int range, int page, int position);

/// Registers the window class of a control class that takes double clicks (CS_DBLCLKS), before its
/// first window is created; a class already registered stays as it is.
void register_double_click_class(const String& class_name);

}  // namespace vcl
