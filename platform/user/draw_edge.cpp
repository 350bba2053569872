// DrawEdge: the classic 3-D edges drawn with the system colours.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

/// A diagonal edge runs from corner to corner of the rectangle, towards the corner the side flags name
/// (BF_TOP | BF_RIGHT: from the bottom-left to the top-right). An edge ending at the top shows the top-left
/// colours and faces the part of the rectangle below it; one ending at the bottom shows the bottom-right
/// colours and faces the part above it. The inner line lies one pixel towards that face, and BF_MIDDLE
/// fills the rest of the face's triangle.
class Diagonal {
 public:
  Diagonal(const RECT& r, UINT flags) : m_r(r) {
    const bool to_top = flags & BF_TOP;
    const bool to_right = flags & BF_RIGHT;
    // Pixel corners: the line starts in the corner opposite the end.
    m_x0 = to_right ? r.left : r.right - 1;
    m_x1 = to_right ? r.right - 1 : r.left;
    m_y0 = to_top ? r.bottom - 1 : r.top;
    m_y1 = to_top ? r.top : r.bottom - 1;
    m_face_below = to_top;
    m_width = r.right - r.left;
    m_height = r.bottom - r.top;
    m_line.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    // The outer line, pixel by pixel (Bresenham, both ends included).
    const int dx = std::abs(m_x1 - m_x0), dy = -std::abs(m_y1 - m_y0);
    const int sx = m_x0 < m_x1 ? 1 : -1, sy = m_y0 < m_y1 ? 1 : -1;
    int err = dx + dy, x = m_x0, y = m_y0;
    while (true) {
      mark(x, y, kOuter);
      if (x == m_x1 && y == m_y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
    // The inner line: the outer one moved a pixel towards the face, across its run (down or up for a
    // shallow line, sideways for a steep one).
    const bool shallow = m_width >= m_height;
    const int step_y = shallow ? (m_face_below ? 1 : -1) : 0;
    const int step_x = shallow ? 0 : (to_right ? 1 : -1);
    for (int py = 0; py < m_height; ++py)
      for (int px = 0; px < m_width; ++px)
        if (at(px, py) == kOuter) mark_if_free(px + step_x, py + step_y, kInner);
  }

  /// Fills the pixels of one part (outer line, inner line or the rest of the face) with a system colour.
  void paint(HDC hdc, int part, int color) const {
    for (int py = 0; py < m_height; ++py) {
      int px = 0;
      while (px < m_width) {
        if (!belongs(px, py, part)) {
          ++px;
          continue;
        }
        const int start = px;
        while (px < m_width && belongs(px, py, part)) ++px;
        fill(hdc, m_r.left + start, m_r.top + py, m_r.left + px, m_r.top + py + 1, color);
      }
    }
  }

  static constexpr int kOuter = 1;
  static constexpr int kInner = 2;
  static constexpr int kFace = 3;

 private:
  int at(int px, int py) const {
    return m_line[static_cast<std::size_t>(py) * static_cast<std::size_t>(m_width) +
                  static_cast<std::size_t>(px)];
  }
  void mark(int x, int y, int part) {
    m_line[static_cast<std::size_t>(y - m_r.top) * static_cast<std::size_t>(m_width) +
           static_cast<std::size_t>(x - m_r.left)] = static_cast<unsigned char>(part);
  }
  void mark_if_free(int px, int py, int part) {
    if (px < 0 || py < 0 || px >= m_width || py >= m_height || at(px, py) != 0) return;
    m_line[static_cast<std::size_t>(py) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(px)] =
        static_cast<unsigned char>(part);
  }
  /// Whether pixel (px, py) of the rectangle lies strictly on the face's side of the line.
  bool on_face_side(int px, int py) const {
    const std::int64_t x = m_r.left + px, y = m_r.top + py;
    // The sign of the cross product of the line's direction and the pixel; the face's side is the one
    // the corner below (or above) the line's start falls on.
    auto side = [&](std::int64_t qx, std::int64_t qy) {
      return (std::int64_t{m_x1} - m_x0) * (qy - m_y0) - (std::int64_t{m_y1} - m_y0) * (qx - m_x0);
    };
    const std::int64_t corner_x = m_x1;
    const std::int64_t corner_y = m_face_below ? std::max(m_y0, m_y1) : std::min(m_y0, m_y1);
    const std::int64_t ref = side(corner_x, corner_y);
    const std::int64_t here = side(x, y);
    return ref != 0 && ((ref > 0 && here > 0) || (ref < 0 && here < 0));
  }
  bool belongs(int px, int py, int part) const {
    const int marked = at(px, py);
    if (part != kFace) return marked == part;
    return marked == 0 && on_face_side(px, py);
  }

  RECT m_r;
  int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
  int m_width = 0, m_height = 0;
  bool m_face_below = false;
  std::vector<unsigned char> m_line;
};

void draw_diagonal(HDC hdc, const RECT& r, const EdgeLine& outer, const EdgeLine& inner, UINT flags) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // Diagonals are for small glyphs; a rectangle beyond any screen draws nothing rather than a huge mask.
  constexpr LONG kMaxSide = 4096;
  if (r.right - r.left > kMaxSide || r.bottom - r.top > kMaxSide) return;
  const Diagonal d(r, flags);
  const bool top_colours = flags & BF_TOP;
  if (outer.top_left >= 0) d.paint(hdc, Diagonal::kOuter, top_colours ? outer.top_left : outer.bottom_right);
  if (inner.top_left >= 0) d.paint(hdc, Diagonal::kInner, top_colours ? inner.top_left : inner.bottom_right);
  if (flags & BF_MIDDLE) {
    d.paint(hdc, Diagonal::kFace, (flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE);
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
    draw_diagonal(hdc, r, outer, inner, flags);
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
