// TBevel.
#include "platform/vcl/bevel.h"

#include "platform/vcl/control_paint.h"

namespace {

// Draws a bevel from one-pixel lines in two system colours, shadow and highlight. The style
// decides which colour comes first, the shape decides where the lines go, and both setters
// invalidate so that Paint runs with the new values. The name tables follow the order of the
// enumerators in bevel.h.
constexpr std::string_view kShapeNames[] = {"bsBox",      "bsFrame",     "bsTopLine", "bsBottomLine",
                                            "bsLeftLine", "bsRightLine", "bsSpacer"};
constexpr std::string_view kStyleNames[] = {"bsLowered", "bsRaised"};

const TPropInfo kBevelProps[] = {
    EnumProp<&TBevel::Shape, &TBevel::SetShape>("Shape", kShapeNames),
    EnumProp<&TBevel::Style, &TBevel::SetStyle>("Style", kStyleNames),
};

}  // namespace

VCL_DEFINE_CLASS(TBevel, TGraphicControl, .Construct = &ConstructComponent<TBevel>,
                 VCL_TABLE(Props, kBevelProps))

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape Value) {
  m_shape = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  m_style = Value;
  Invalidate();
}

void TBevel::Paint() {
  HDC dc = Canvas()->Handle();
  // The first colour goes to the top or left line of a pair, so swapping the two turns a lowered
  // bevel into a raised one.
  const TColor first = m_style == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor second = m_style == bsLowered ? clBtnHighlight : clBtnShadow;
  const int w = Width();
  const int h = Height();
  switch (m_shape) {
    case bsBox: {
      RECT r{0, 0, w, h};
      vcl::frame_3d(dc, r, first, second, 1);
      return;
    }
    // Two one-colour rectangles offset by a pixel make the double line. In a 50 x 50 bevel the
    // outer one spans 0 to 48 and the inner one 1 to 49. The outer one is drawn last, so it wins
    // where they cross.
    case bsFrame: {
      RECT outer{0, 0, w - 1, h - 1};
      RECT inner{1, 1, w, h};
      vcl::frame_3d(dc, inner, second, second, 1);
      vcl::frame_3d(dc, outer, first, first, 1);
      return;
    }
    case bsTopLine:
      vcl::fill(dc, RECT{0, 0, w, 1}, first);
      vcl::fill(dc, RECT{0, 1, w, 2}, second);
      return;
    case bsBottomLine:
      // Right and bottom bounds are exclusive: with a height of 50 the pair fills rows 48 and 49.
      vcl::fill(dc, RECT{0, h - 2, w, h - 1}, first);
      vcl::fill(dc, RECT{0, h - 1, w, h}, second);
      return;
    case bsLeftLine:
      vcl::fill(dc, RECT{0, 0, 1, h}, first);
      vcl::fill(dc, RECT{1, 0, 2, h}, second);
      return;
    case bsRightLine:
      vcl::fill(dc, RECT{w - 2, 0, w - 1, h}, first);
      vcl::fill(dc, RECT{w - 1, 0, w, h}, second);
      return;
    case bsSpacer:
      return;
  }
}
