// DrawEdge: the classic 3-D edges drawn with the system colours.
#include <algorithm>

#include "platform/gdi/call_trace.h"
#include "platform/user/draw.h"
#include "platform/user/sys_color.h"

namespace {

/// The two colours of one edge line: left and top, right and bottom.
struct EdgeLine {
  int top_left = -1;  // COLOR_ index; -1 when the line is not drawn
  int bottom_right = -1;
};

EdgeLine outer_line(UINT edge, UINT flags) {
  if (!(edge & BDR_OUTER)) return {};
  if (flags & BF_MONO) return {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
  if (flags & BF_FLAT) return {COLOR_3DSHADOW, COLOR_3DSHADOW};
  const bool soft = flags & BF_SOFT;
  if (edge & BDR_RAISEDOUTER) return {soft ? COLOR_3DHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  return {soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};
}

EdgeLine inner_line(UINT edge, UINT flags) {
  if (!(edge & BDR_INNER)) return {};
  if (flags & BF_MONO) return {COLOR_WINDOW, COLOR_WINDOW};
  if (flags & BF_FLAT) return {COLOR_3DFACE, COLOR_3DFACE};
  const bool soft = flags & BF_SOFT;
  if (edge & BDR_RAISEDINNER) return {soft ? COLOR_3DLIGHT : COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
  return {soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

void fill(HDC hdc, LONG l, LONG t, LONG r, LONG b, int color) {
  const RECT rc{l, t, r, b};
  FillRect(hdc, &rc, GetSysColorBrush(color));
}

/// Draws one line of the edge along the chosen sides and shrinks `r` past it. The right and bottom
/// lines run the full length; the left and top ones stop short of them, so the corners they share
/// take the right and bottom colour, as in the classic look.
void draw_line(HDC hdc, RECT& r, const EdgeLine& line, UINT flags) {
  if (line.top_left < 0) return;
  if (flags & BF_LEFT)
    fill(hdc, r.left, r.top, r.left + 1, r.bottom - ((flags & BF_BOTTOM) ? 1 : 0), line.top_left);
  if (flags & BF_TOP)
    fill(hdc, r.left, r.top, r.right - ((flags & BF_RIGHT) ? 1 : 0), r.top + 1, line.top_left);
  if (flags & BF_RIGHT) fill(hdc, r.right - 1, r.top, r.right, r.bottom, line.bottom_right);
  if (flags & BF_BOTTOM) fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, line.bottom_right);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

/// A diagonal edge: one line across the rectangle towards the corner named by the side flags.
void draw_diagonal(HDC hdc, const RECT& r, const EdgeLine& line, UINT flags) {
  if (line.top_left < 0 || r.right <= r.left || r.bottom <= r.top) return;
  const bool to_top = flags & BF_TOP;
  const bool to_right = flags & BF_RIGHT;
  const int size = std::min(r.right - r.left, r.bottom - r.top);
  const int color = to_top ? line.top_left : line.bottom_right;
  for (int i = 0; i < size; ++i) {
    const LONG x = to_right ? r.left + i : r.right - 1 - i;
    const LONG y = to_top ? r.bottom - 1 - i : r.top + i;
    fill(hdc, x, y, x + 1, y + 1, color);
  }
}

BOOL draw_edge(HDC hdc, LPRECT qrc, UINT edge, UINT flags);

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT flags) {
  return gdi::traced(hdc, "DrawEdge", {gdi::arg(hdc), gdi::arg(qrc), edge, flags}, FALSE,
                     [&](gdi::Dc&) { return draw_edge(hdc, qrc, edge, flags); });
}

namespace {

BOOL draw_edge(HDC hdc, LPRECT qrc, UINT edge, UINT flags) {
  if (!qrc) return FALSE;
  RECT r = *qrc;
  const EdgeLine outer = outer_line(edge, flags);
  const EdgeLine inner = inner_line(edge, flags);
  if (flags & BF_DIAGONAL) {
    draw_diagonal(hdc, r, outer.top_left >= 0 ? outer : inner, flags);
    return TRUE;
  }
  draw_line(hdc, r, outer, flags);
  draw_line(hdc, r, inner, flags);
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top) {
    fill(hdc, r.left, r.top, r.right, r.bottom, (flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE);
  }
  if (flags & BF_ADJUST) *qrc = r;
  return TRUE;
}

}  // namespace
