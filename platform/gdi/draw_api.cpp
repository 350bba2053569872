// The boundary for lines and shapes drawn with the DC's pen and brush: MoveToEx, LineTo, Polyline,
// Rectangle and Ellipse.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/call_trace.h"
#include "platform/gdi/device_output.h"

using namespace gdi;

namespace {

constexpr std::int64_t kMaxLineLength = std::int64_t{1} << 20;
// Ellipses are computed row by row in 64-bit products of these sizes.
constexpr std::int64_t kMaxEllipseSize = 32767;

/// On and off run lengths of the styled cosmetic pens.
std::vector<int> dash_pattern(UINT style) {
  switch (style) {
    case PS_DASH:
      return {18, 6};
    case PS_DOT:
      return {3, 3};
    default:
      return {};
  }
}

/// The device pixels of a pen line from a to b, the end point left out as on the platform; split into
/// the pixels the pen draws and, for styled pens, the gaps between its dashes.
struct LinePixels {
  std::vector<RECT> on;
  std::vector<RECT> gaps;
};

LinePixels line_pixels(POINT a, POINT b, const Pen& pen) {
  LinePixels out;
  const int width = pen.width();
  const auto pattern = dash_pattern(pen.logpen.lopnStyle);
  const std::int64_t span = std::max(std::abs(std::int64_t{b.x} - a.x), std::abs(std::int64_t{b.y} - a.y));
  // Lines longer than any device are not drawn rather than walked pixel by pixel.
  if (span > kMaxLineLength) return out;
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx - dy;
  int x = a.x, y = a.y;
  int step = 0;
  const int half = (width - 1) / 2;
  while (x != b.x || y != b.y) {
    bool on = true;
    if (!pattern.empty()) {
      const int period = pattern[0] + pattern[1];
      on = step % period < pattern[0];
    }
    (on ? out.on : out.gaps).push_back(RECT{x - half, y - half, x - half + width, y - half + width});
    ++step;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
  return out;
}

/// Draws a line with the DC's pen between two logical points.
void draw_line(Dc& dc, POINT from, POINT to) {
  const Pen& pen = *dc.state.pen;
  if (pen.null_pen()) return;
  const LinePixels px = line_pixels(dc.to_device(from.x, from.y), dc.to_device(to.x, to.y), pen);
  pen_region(dc, Region::from_rects(px.on), dc.resolve_color(pen.logpen.lopnColor));
  if (!px.gaps.empty() && dc.state.bk_mode == OPAQUE) {
    pen_region(dc, Region::from_rects(px.gaps), dc.resolve_color(dc.state.bk_color));
  }
}

/// The spans of the ellipse inscribed in a device rectangle: for each row, the columns inside it.
std::vector<RECT> ellipse_spans(const RECT& r) {
  std::vector<RECT> spans;
  const std::int64_t w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || w > kMaxEllipseSize || h > kMaxEllipseSize) return spans;
  for (std::int64_t row = 0; row < h; ++row) {
    // Pixel centres in doubled units: inside when (2x+1-w)^2 * h^2 + (2y+1-h)^2 * w^2 <= (w*h)^2.
    const std::int64_t cy = 2 * row + 1 - h;
    const std::int64_t rhs = w * w * h * h - cy * cy * w * w;
    if (rhs < 0) continue;
    std::int64_t first = -1;
    for (std::int64_t col = 0; col < w; ++col) {
      const std::int64_t cx = 2 * col + 1 - w;
      if (cx * cx * h * h <= rhs) {
        first = col;
        break;
      }
    }
    if (first < 0) continue;
    const auto left = static_cast<LONG>(r.left + first);
    const auto right = static_cast<LONG>(r.right - first);
    spans.push_back(RECT{left, static_cast<LONG>(r.top + row), right, static_cast<LONG>(r.top + row + 1)});
  }
  return spans;
}

/// The pixels of a shape given by row spans whose four neighbours all lie in the shape: what a one-pixel
/// outline leaves inside.
std::vector<RECT> interior_spans(const std::vector<RECT>& spans) {
  std::vector<RECT> out;
  for (std::size_t i = 1; i + 1 < spans.size(); ++i) {
    const RECT& above = spans[i - 1];
    const RECT& row = spans[i];
    const RECT& below = spans[i + 1];
    // Spans come one per row from the top; a gap between rows means no neighbour there.
    if (above.top != row.top - 1 || below.top != row.top + 1) continue;
    const LONG left = std::max({row.left + 1, above.left, below.left});
    const LONG right = std::min({row.right - 1, above.right, below.right});
    if (left < right) out.push_back(RECT{left, row.top, right, row.bottom});
  }
  return out;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return traced(hdc, "MoveToEx", {arg(hdc), x, y}, FALSE, [&](Dc& dc) {
    if (lppt) *lppt = dc.state.position;
    dc.state.position = POINT{x, y};
    return TRUE;
  });
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt) {
  return traced(hdc, "GetCurrentPositionEx", {arg(hdc)}, FALSE, [&](Dc& dc) {
    if (!lppt) return FALSE;
    *lppt = dc.state.position;
    return TRUE;
  });
}

BOOL LineTo(HDC hdc, int x, int y) {
  return traced(hdc, "LineTo", {arg(hdc), x, y}, FALSE, [&](Dc& dc) {
    draw_line(dc, dc.state.position, POINT{x, y});
    dc.state.position = POINT{x, y};
    return TRUE;
  });
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  return traced(hdc, "Polyline", {arg(hdc), arg(apt), cpt}, FALSE, [&](Dc& dc) {
    if (!apt || cpt < 2) return FALSE;
    for (int i = 1; i < cpt; ++i) draw_line(dc, apt[i - 1], apt[i]);
    return TRUE;
  });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return traced(hdc, "Rectangle", {arg(hdc), left, top, right, bottom}, FALSE, [&](Dc& dc) {
    const RECT d0 = dc.to_device(RECT{left, top, right, bottom});
    const RECT d = normalized_rect(d0.left, d0.top, d0.right, d0.bottom);
    if (d.right - d.left < 1 || d.bottom - d.top < 1) return TRUE;
    const Pen& pen = *dc.state.pen;
    const int w = pen.null_pen() ? 0 : pen.width();
    // The frame lies inside the rectangle; without a pen the interior shrinks by one pixel on the
    // right and bottom, as on the platform.
    const RECT inner = w > 0 ? RECT{d.left + w, d.top + w, d.right - w, d.bottom - w}
                             : RECT{d.left, d.top, d.right - 1, d.bottom - 1};
    brush_region(dc, Region(inner), *dc.state.brush);
    if (w > 0) {
      Region frame(d);
      frame.subtract(Region(inner));
      pen_region(dc, frame, dc.resolve_color(pen.logpen.lopnColor));
    }
    return TRUE;
  });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return traced(hdc, "Ellipse", {arg(hdc), left, top, right, bottom}, FALSE, [&](Dc& dc) {
    const RECT d0 = dc.to_device(RECT{left, top, right, bottom});
    const RECT d = normalized_rect(d0.left, d0.top, d0.right, d0.bottom);
    const Pen& pen = *dc.state.pen;
    const int w = pen.null_pen() ? 0 : pen.width();
    const std::vector<RECT> spans = ellipse_spans(d);
    const Region outer = Region::from_rects(spans);
    Region inner = outer;
    if (w == 1) {
      inner = Region::from_rects(interior_spans(spans));
    } else if (w > 1) {
      inner = Region::from_rects(ellipse_spans(RECT{d.left + w, d.top + w, d.right - w, d.bottom - w}));
    }
    brush_region(dc, inner, *dc.state.brush);
    if (w > 0) {
      Region ring = outer;
      ring.subtract(inner);
      pen_region(dc, ring, dc.resolve_color(pen.logpen.lopnColor));
    }
    return TRUE;
  });
}
