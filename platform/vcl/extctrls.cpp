// TPanel and TImage.
#include "platform/vcl/extctrls.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"

namespace {

// Listed in the order of TPanelBevel, so that a name's position is its enumerator's value; a new
// bevel kind needs its name at the same place.
constexpr std::string_view kBevelNames[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

const TPropInfo kPanelProps[] = {
    EnumProp<&TPanel::BevelInner, &TPanel::SetBevelInner>("BevelInner", kBevelNames),
    EnumProp<&TPanel::BevelOuter, &TPanel::SetBevelOuter>("BevelOuter", kBevelNames),
    IntProp<&TPanel::BevelWidth, &TPanel::SetBevelWidth>("BevelWidth"),
    IntProp<&TPanel::BorderWidth, &TPanel::SetBorderWidth>("BorderWidth"),
    EnumProp<&TPanel::Alignment, &TPanel::SetAlignment>("Alignment", kAlignmentNames),
};
// Picture has a getter but no setter: the form reader fetches the TPicture the image already owns
// and loads into it.
const TPropInfo kImageProps[] = {
    BoolProp<&TImage::Stretch, &TImage::SetStretch>("Stretch"),
    BoolProp<&TImage::Center, &TImage::SetCenter>("Center"),
    ClassProp<&TImage::Picture>("Picture"),
};

// Takes r by reference so that Paint can go on with what lies inside the frame. bvNone leaves r
// alone, while bvSpace takes up width in the button face colour.
void bevel(HDC dc, RECT& r, TPanelBevel kind, int width) {
  if (kind == bvNone) return;
  const TColor top = kind == bvLowered ? clBtnShadow : clBtnHighlight;
  const TColor bottom = kind == bvLowered ? clBtnHighlight : clBtnShadow;
  if (kind == bvSpace) {
    vcl::frame_3d(dc, r, clBtnFace, clBtnFace, width);
    return;
  }
  vcl::frame_3d(dc, r, top, bottom, width);
}

}  // namespace

VCL_DEFINE_CLASS(TPanel, TCustomControl, .Construct = &ConstructComponent<TPanel>,
                 VCL_TABLE(Props, kPanelProps))
VCL_DEFINE_CLASS(TImage, TGraphicControl, .Construct = &ConstructComponent<TImage>,
                 VCL_TABLE(Props, kImageProps))

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetControlStyle(ControlStyle() << csAcceptsControls << csOpaque);
}

void TPanel::SetBevelInner(TPanelBevel Value) {
  m_bevel_inner = Value;
  Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel Value) {
  m_bevel_outer = Value;
  Invalidate();
}

void TPanel::SetBevelWidth(int Value) {
  // A width of 0 becomes 1, so only bvNone removes a bevel.
  m_bevel_width = std::max(Value, 1);
  Invalidate();
}

void TPanel::SetBorderWidth(int Value) {
  m_border_width = std::max(Value, 0);
  Invalidate();
}

void TPanel::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  Invalidate();
}

// Works from the outside in, so the order of the calls is the layout. With both bevels on,
// BevelWidth 1 and BorderWidth 4, the face starts 1 + 4 + 1 = 6 pixels from each edge.
void TPanel::Paint() {
  HDC dc = Canvas()->Handle();
  RECT r{0, 0, ClientWidth(), ClientHeight()};
  bevel(dc, r, m_bevel_outer, m_bevel_width);
  vcl::frame_3d(dc, r, Color(), Color(), m_border_width);
  bevel(dc, r, m_bevel_inner, m_bevel_width);
  vcl::fill(dc, r, Color());
  // DT_VCENTER takes effect only together with DT_SINGLELINE. taLeftJustify adds no flag, since
  // left is the default.
  UINT format = DT_VCENTER | DT_SINGLELINE;
  if (m_alignment == taCenter) format |= DT_CENTER;
  if (m_alignment == taRightJustify) format |= DT_RIGHT;
  vcl::draw_text(dc, *Font(), Caption(), r, format, Enabled());
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), m_picture(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  // Needs m_picture, made in the initialiser list; from here on a change inside the picture
  // repaints the image.
  m_picture->SetOnChange(MakeEvent<&TImage::picture_changed>(this));
}

TImage::~TImage() = default;

void TImage::SetStretch(bool Value) {
  m_stretch = Value;
  Invalidate();
}

void TImage::SetCenter(bool Value) {
  m_center = Value;
  Invalidate();
}

void TImage::Paint() {
  TGraphic* g = m_picture->Graphic();
  if (g == nullptr || g->Empty()) return;
  // Stretch wins over Center, which is then ignored.
  if (m_stretch) {
    Canvas()->StretchDraw(TRect(0, 0, Width(), Height()), g);
    return;
  }
  // A 65 pixel wide graphic in a width of 105 starts at 20; one of 205 starts at -50, so its
  // middle stays centred.
  const int x = m_center ? (Width() - g->Width()) / 2 : 0;
  const int y = m_center ? (Height() - g->Height()) / 2 : 0;
  Canvas()->Draw(x, y, g);
}
