// The non-client parts of windowed controls in the classic look: frames, client edges, captions and
// scroll bars, drawn into a DC whose origin is the window's top-left corner.
#include <algorithm>

#include "platform/vcl/control_paint.h"
#include "platform/vcl/controls.h"

namespace {

// Paints a window's frame, caption, edges and scroll bars from the outside in, choosing the parts
// by the window's style bits. PaintNonClient starts with the whole window and narrows one
// rectangle as it goes, so the order of its steps decides where each part lies. Scroll bars are
// drawn last, along the right and bottom of what is left. Their thumb depends on ScrollBarState,
// which a control overrides to give its range, page and position.
constexpr int kBar = vcl::kScrollBarSize;

// A small filled triangle, 4 pixels deep, pointing up (0), down (1), left (2) or right (3), centred in r.
void arrow(HDC dc, const RECT& r, int direction) {
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    // Half the width of the current row or column, without the middle pixel. It grows from 0 to 3
    // for up and left and shrinks for down and right, so the lines are 1, 3, 5 and 7 pixels long
    // with the point on the proper side.
    const int half = direction == 0 || direction == 2 ? i : 3 - i;
    if (direction <= 1) {
      vcl::fill(dc, RECT{cx - half, cy - 2 + i, cx + half + 1, cy - 1 + i}, clBtnText);
    } else {
      vcl::fill(dc, RECT{cx - 2 + i, cy - half, cx - 1 + i, cy + half + 1}, clBtnText);
    }
  }
}

void raised_button(HDC dc, RECT r) {
  vcl::fill(dc, r, clBtnFace);
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

void caption_bar(HDC dc, RECT& r, DWORD style, DWORD ex_style, const String& text, bool active) {
  const int height = (ex_style & WS_EX_TOOLWINDOW) != 0 ? 16 : 19;
  // The coloured bar is one row shorter than the caption, 18 of 19 or 15 of 16; the last row takes
  // the button colour and parts it from what lies below.
  RECT bar{r.left, r.top, r.right, r.top + height - 1};
  vcl::fill(dc, bar, active ? clActiveCaption : clInactiveCaption);
  vcl::fill(dc, RECT{r.left, bar.bottom, r.right, r.top + height}, clBtnFace);
  RECT text_rect{bar.left + 3, bar.top, bar.right - 2, bar.bottom};
  if ((style & WS_SYSMENU) != 0) {
    // The close box: a raised button with a cross.
    RECT close{bar.right - 2 - (height - 3), bar.top + 2, bar.right - 2, bar.bottom - 2};
    // In a caption of 19 the box is 16 wide and 14 high, in a tool window's caption of 16 it is 13
    // by 11.
    raised_button(dc, close);
    const int cx = (close.left + close.right) / 2 - 1;
    const int cy = (close.top + close.bottom) / 2 - 1;
    // Two diagonals over seven rows, each stroke 2 pixels wide; they meet in the middle row, where
    // i is 0.
    for (int i = -3; i <= 3; ++i) {
      vcl::fill(dc, RECT{cx + i, cy + i, cx + i + 2, cy + i + 1}, clBtnText);
      vcl::fill(dc, RECT{cx - i, cy + i, cx - i + 2, cy + i + 1}, clBtnText);
    }
    // The title ends before the close box, and one too long for the space is cut with an ellipsis.
    text_rect.right = close.left - 2;
  }
  TFont font;
  font.SetName(u"MS Sans Serif");
  font.SetHeight(-11);
  font.SetStyle(TFontStyles{fsBold});
  font.SetColor(active ? clCaptionText : clInactiveCaptionText);
  vcl::draw_text(dc, font, text, text_rect,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, true);
  // The caller's rectangle is moved down, so that the edges and scroll bars start below the
  // caption.
  r.top += height;
}

}  // namespace

namespace vcl {

// One scroll bar: two arrow buttons, the track and, when the control tells its state, the thumb.
void draw_scroll_bar(HDC dc, RECT r, bool vertical, bool has_state, int range, int page, int position) {
  vcl::fill(dc, r, clScrollBar);
  const int length = vertical ? r.bottom - r.top : r.right - r.left;
  // In a short bar the buttons share the length and do not overlap: 20 pixels leave at most 10 for
  // each.
  const int button = std::min(kBar, length / 2);
  RECT first = r;
  RECT second = r;
  if (vertical) {
    first.bottom = first.top + button;
    second.top = second.bottom - button;
  } else {
    first.right = first.left + button;
    second.left = second.right - button;
  }
  raised_button(dc, first);
  raised_button(dc, second);
  arrow(dc, first, vertical ? 0 : 2);
  arrow(dc, second, vertical ? 1 : 3);
  if (!has_state) return;
  // The whole length is passed, buttons included, and the position returned is added to the bar's
  // outer end. A length of 0 means that no thumb is drawn.
  const ScrollThumb thumb = scroll_thumb(length, range, page, position);
  if (thumb.length == 0) return;
  RECT t = r;
  if (vertical) {
    t.top = r.top + thumb.at;
    t.bottom = t.top + thumb.length;
  } else {
    t.left = r.left + thumb.at;
    t.right = t.left + thumb.length;
  }
  raised_button(dc, t);
}

}  // namespace vcl

// Without an override the bars show only their track and arrows.
bool TWinControl::ScrollBarState(bool, int&, int&, int&) const { return false; }

void TWinControl::PaintNonClient(HDC DC) {
  const DWORD style = WindowStyle();
  const DWORD ex = WindowExStyle();
  RECT r{0, 0, Width(), Height()};
  // The widest frame wins: 2 + 2 pixels for a sizing frame, 2 + 1 for a dialog frame, 1 for a
  // plain border. WS_CAPTION contains the dialog frame's bit, so a captioned window that cannot be
  // sized takes the second branch.
  if ((style & WS_THICKFRAME) != 0) {
    DrawEdge(DC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    vcl::frame_3d(DC, r, clBtnFace, clBtnFace, 2);
  } else if ((style & WS_DLGFRAME) != 0 || (ex & WS_EX_DLGMODALFRAME) != 0) {
    DrawEdge(DC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    vcl::frame_3d(DC, r, clBtnFace, clBtnFace, 1);
  } else if ((style & WS_BORDER) != 0) {
    vcl::frame_3d(DC, r, clWindowFrame, clWindowFrame, 1);
  }
  // WS_CAPTION is two bits, the border's and the dialog frame's, so both must be set; testing for
  // either would give bordered controls a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    // Without the first test a control that has no window would count as active whenever
    // GetActiveWindow returns null.
    const bool active = HandleAllocated() && GetActiveWindow() == m_handle;
    caption_bar(DC, r, style, ex, Caption(), active);
  }
  if ((ex & WS_EX_CLIENTEDGE) != 0) DrawEdge(DC, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if ((ex & WS_EX_STATICEDGE) != 0) DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  const bool vertical = (style & WS_VSCROLL) != 0;
  const bool horizontal = (style & WS_HSCROLL) != 0;
  int range = 0;
  int page = 0;
  int position = 0;
  if (vertical) {
    const bool known = ScrollBarState(true, range, page, position);
    // With both bars shown, each stops short of the corner, which belongs to neither and is filled
    // at the end.
    vcl::draw_scroll_bar(DC, RECT{r.right - kBar, r.top, r.right, r.bottom - (horizontal ? kBar : 0)}, true,
                         known, range, page, position);
  }
  if (horizontal) {
    const bool known = ScrollBarState(false, range, page, position);
    vcl::draw_scroll_bar(DC, RECT{r.left, r.bottom - kBar, r.right - (vertical ? kBar : 0), r.bottom}, false,
                         known, range, page, position);
  }
  if (vertical && horizontal)
    vcl::fill(DC, RECT{r.right - kBar, r.bottom - kBar, r.right, r.bottom}, clBtnFace);
}
