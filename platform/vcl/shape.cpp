// TShape.
#include "platform/vcl/shape.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"

namespace {

constexpr std::string_view kShapeNames[] = {"stRectangle",   "stSquare",  "stRoundRect",
                                            "stRoundSquare", "stEllipse", "stCircle"};

const TPropInfo kShapeProps[] = {
    EnumProp<&TShape::Shape, &TShape::SetShape>("Shape", kShapeNames),
    ClassProp<&TShape::Brush>("Brush"),
    ClassProp<&TShape::Pen>("Pen"),
};

int isqrt(std::int64_t v) {
  std::int64_t r = 0;
  while ((r + 1) * (r + 1) <= v) ++r;
  return static_cast<int>(r);
}

// How far row y (0 at the top) of a w x h rectangle with corners of radius `radius` is indented at
// each end.
int indent(int y, int h, int radius) {
  const int from_edge = std::min(y, h - 1 - y);
  if (from_edge >= radius) return 0;
  const int dy = radius - from_edge;
  return radius - isqrt(static_cast<std::int64_t>(radius) * radius - static_cast<std::int64_t>(dy) * dy);
}

// A rounded rectangle in rows of one pixel: the outline `pen` pixels deep, the inside in the brush
// (none when bsClear). GDI's RoundRect is not at hand; rows keep the picture free of where it lands.
void round_rect(HDC dc, const RECT& r, int radius, TColor pen_color, int pen, const TBrush& brush) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  for (int y = 0; y < h; ++y) {
    const int outer = indent(y, h, radius);
    const bool in_band = y >= pen && y < h - pen;
    const int inner = in_band ? pen + indent(y - pen, h - 2 * pen, std::max(radius - pen, 0)) : w;
    const int row = r.top + y;
    if (!in_band || inner >= w - inner) {
      if (pen > 0) vcl::fill(dc, RECT{r.left + outer, row, r.right - outer, row + 1}, pen_color);
      continue;
    }
    if (pen > 0) {
      vcl::fill(dc, RECT{r.left + outer, row, r.left + inner, row + 1}, pen_color);
      vcl::fill(dc, RECT{r.right - inner, row, r.right - outer, row + 1}, pen_color);
    }
    if (brush.Style() != bsClear)
      vcl::fill(dc, RECT{r.left + inner, row, r.right - inner, row + 1}, brush.Color());
  }
}

}  // namespace

VCL_DEFINE_CLASS(TShape, TGraphicControl, .Construct = &ConstructComponent<TShape>,
                 VCL_TABLE(Props, kShapeProps))

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), m_brush(std::make_unique<TBrush>()), m_pen(std::make_unique<TPen>()) {
  SetBounds(0, 0, 65, 65);
  m_brush->SetOnChange(MakeEvent<&TShape::style_changed>(this));
  m_pen->SetOnChange(MakeEvent<&TShape::style_changed>(this));
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType Value) {
  m_shape = Value;
  Invalidate();
}

void TShape::Paint() {
  HDC dc = Canvas()->Handle();
  int w = Width();
  int h = Height();
  int x = 0;
  int y = 0;
  if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
    const int side = std::min(w, h);
    x = (w - side) / 2;
    y = (h - side) / 2;
    w = h = side;
  }
  const int pen = std::max(m_pen->Width(), 0);
  const RECT r{x, y, x + w, y + h};
  switch (m_shape) {
    case stRectangle:
    case stSquare:
      round_rect(dc, r, 0, m_pen->Color(), pen, *m_brush);
      return;
    case stRoundRect:
    case stRoundSquare:
      round_rect(dc, r, std::min(w, h) / 4, m_pen->Color(), pen, *m_brush);
      return;
    case stEllipse:
    case stCircle: {
      // A wide pen is centred on the path: inset the path so that all of the outline lies inside; without
      // a pen the platform fills one pixel short of the right and bottom edges.
      const int old_mode = SetROP2(dc, R2_COPYPEN);
      HGDIOBJ old_pen = SelectObject(dc, pen > 0 ? m_pen->Handle() : GetStockObject(NULL_PEN));
      HGDIOBJ old_brush = SelectObject(dc, m_brush->Handle());
      if (pen > 0) {
        Ellipse(dc, r.left + pen / 2, r.top + pen / 2, r.right - (pen - 1) / 2, r.bottom - (pen - 1) / 2);
      } else {
        Ellipse(dc, r.left, r.top, r.right + 1, r.bottom + 1);
      }
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      SetROP2(dc, old_mode);
      return;
    }
  }
}
