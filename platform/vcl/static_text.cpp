// TCustomStaticText and TStaticText.
#include "platform/vcl/static_text.h"

#include "platform/vcl/control_paint.h"

namespace {

// Shows one line of text in a window that fits itself to the text while m_auto_size is set.
// Changes of caption, font, border or AutoSize end in adjust_bounds, which measures the caption
// and resizes the control; a change of alignment only repaints. CreateParams picks the window
// style that gives the frame, PaintNonClient paints that frame, and PaintWindow fills the client
// area and draws the text.
constexpr std::string_view kBorderNames[] = {"sbsNone", "sbsSingle", "sbsSunken"};
constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

const TPropInfo kStaticTextProps[] = {
    EnumProp<&TCustomStaticText::BorderStyle, &TCustomStaticText::SetBorderStyle>("BorderStyle",
                                                                                  kBorderNames),
    EnumProp<&TCustomStaticText::Alignment, &TCustomStaticText::SetAlignment>("Alignment", kAlignmentNames),
    BoolProp<&TCustomStaticText::AutoSize, &TCustomStaticText::SetAutoSize>("AutoSize"),
};

}  // namespace

VCL_DEFINE_CLASS(TCustomStaticText, TWinControl, VCL_TABLE(Props, kStaticTextProps))
VCL_DEFINE_CLASS(TStaticText, TCustomStaticText, .Construct = &ConstructComponent<TStaticText>)

TCustomStaticText::TCustomStaticText(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 65, 17); }

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle Value) {
  m_border_style = Value;
  UpdateWindowStyle();
  adjust_bounds();
}

void TCustomStaticText::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  Invalidate();
}

void TCustomStaticText::SetAutoSize(bool Value) {
  m_auto_size = Value;
  adjust_bounds();
}

void TCustomStaticText::SetCaption(const String& Value) {
  // The base class goes first, because adjust_bounds measures what Caption returns.
  TWinControl::SetCaption(Value);
  adjust_bounds();
}

void TCustomStaticText::FontChanged() {
  TWinControl::FontChanged();
  adjust_bounds();
}

void TCustomStaticText::adjust_bounds() {
  // While loading, an empty caption leaves the bounds alone instead of fitting them to no text.
  if (!m_auto_size || (ComponentState().Contains(csLoading) && Caption().empty())) return;
  const SIZE s = vcl::measure_text(*Font(), Caption(), DT_SINGLELINE, 0);
  // The 2 is one pixel of frame on each side: a text of 40 by 13 gives a control of 42 by 15.
  SetBounds(Left(), Top(), s.cx + 2, s.cy + 2);
}

// The frame is one pixel in every style, so that the text lies at the same place whatever the border.
void TCustomStaticText::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (m_border_style == sbsSingle) {
    Params.Style |= WS_BORDER;
  } else {
    // sbsNone takes this edge too, which reserves the pixel that PaintNonClient then covers with
    // the control's colour.
    Params.ExStyle |= WS_EX_STATICEDGE;
  }
}

void TCustomStaticText::PaintNonClient(HDC DC) {
  if (m_border_style != sbsNone) {
    TWinControl::PaintNonClient(DC);
    return;
  }
  RECT r{0, 0, Width(), Height()};
  vcl::frame_3d(DC, r, Color(), Color(), 1);
}

void TCustomStaticText::PaintWindow(HDC DC) {
  const RECT r = ClientRect();
  vcl::fill(DC, r, Color());
  UINT format = DT_SINGLELINE | DT_NOCLIP;
  // Left alignment needs no flag, as DT_LEFT is 0.
  if (m_alignment == taCenter) format |= DT_CENTER;
  if (m_alignment == taRightJustify) format |= DT_RIGHT;
  vcl::draw_text(DC, *Font(), Caption(), r, format, Enabled());
}
