// Item labels in the selection colours and the window scroll bars under the mouse.
#include "platform/vcl/view_paint.h"

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/controls.h"

namespace vcl {

namespace {
// The arrow buttons of a window scroll bar, as the non-client painting draws them.
constexpr int kScrollButton = kScrollBarSize;
}  // namespace

// Selects the font, background mode, text colour and alignment into dc for one DrawTextW call,
// then puts the caller's values back. An early return added between the two would leak this state
// into later drawing.
void draw_label(HDC dc, const TFont& font, const String& text, const RECT& r, LabelState state, UINT align) {
  TColor colour = font.Color();
  if (state == LabelState::Selected) {
    fill(dc, r, clHighlight);
    colour = clHighlightText;
  } else if (state == LabelState::SelectedUnfocused) {
    fill(dc, r, clBtnFace);
  }
  HGDIOBJ old_font = SelectObject(dc, font.Handle());
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour = SetTextColor(dc, ColorToRGB(colour));
  // DrawTextW places text properly only with left and top alignment, whatever the caller had set.
  const UINT old_align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  RECT box{r.left + 2, r.top, r.right - 2, r.bottom};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align);
  SetTextAlign(dc, old_align);
  SetTextColor(dc, old_colour);
  SetBkMode(dc, old_mode);
  SelectObject(dc, old_font);
}

int line_height(const TFont& font) { return measure_text(font, u"0", DT_SINGLELINE, 0).cy; }

int text_width(const TFont& font, const String& text) {
  return measure_text(font, text, DT_SINGLELINE | DT_NOPREFIX, 0).cx;
}

WORD scroll_request_at(int at, int length, int thumb_middle) {
  // On a bar too short for two full buttons each takes half: length 11 gives 5, so 0 to 4 is line
  // up, 6 to 10 line down and only 5 is track.
  const int button = std::min(kScrollButton, length / 2);
  if (at < button) return SB_LINEUP;
  if (at >= length - button) return SB_LINEDOWN;
  return at < thumb_middle ? SB_PAGEUP : SB_PAGEDOWN;
}

int scroll_thumb_middle(int length, int range, int page, int position) {
  const ScrollThumb thumb = scroll_thumb(length, range, page, position);
  // A length of 0 means there is no thumb.
  return thumb.length == 0 ? length / 2 : thumb.at + thumb.length / 2;
}

void register_double_click_class(const String& class_name) {
  WNDCLASSW wc{};
  if (GetClassInfoW(nullptr, class_name.c_str(), &wc) != FALSE) return;
  // Without this style a second quick press arrives as another WM_LBUTTONDOWN and never as
  // WM_LBUTTONDBLCLK.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &vcl_window_proc;
  wc.lpszClassName = class_name.c_str();
  RegisterClassW(&wc);
}

}  // namespace vcl
