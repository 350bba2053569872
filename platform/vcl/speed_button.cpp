// TSpeedButton.
#include "platform/vcl/speed_button.h"

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"

// Runs a button that has no window and is drawn from its state. The message table sends presses
// and releases to handlers that call TControl's own and then invalidate; Paint works out the look
// afresh from the control state, m_down and m_flat. Click changes m_down through SetDown, which
// also releases the siblings of the same group. The setters store their value, some after limiting
// it, and ask for a repaint. The access struct makes the protected handlers public so that the
// message table can take their addresses.
struct SpeedButtonAccess : TSpeedButton {
  using TSpeedButton::WMEraseBkgnd;
  using TSpeedButton::WMLButtonDown;
  using TSpeedButton::WMLButtonUp;
};

namespace {

const TPropInfo kSpeedButtonProps[] = {
    ClassProp<&TSpeedButton::Glyph>("Glyph"),
    IntProp<&TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs>("NumGlyphs"),
    BoolProp<&TSpeedButton::Down, &TSpeedButton::SetDown>("Down"),
    IntProp<&TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex>("GroupIndex"),
    BoolProp<&TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp>("AllowAllUp"),
    BoolProp<&TSpeedButton::Flat, &TSpeedButton::SetFlat>("Flat"),
    EnumProp<&TSpeedButton::Layout, &TSpeedButton::SetLayout>("Layout", kButtonLayoutNames),
    IntProp<&TSpeedButton::Margin, &TSpeedButton::SetMargin>("Margin"),
    IntProp<&TSpeedButton::Spacing, &TSpeedButton::SetSpacing>("Spacing"),
};
const TMessageEntry kSpeedButtonMessages[] = {
    MessageHandler<&SpeedButtonAccess::WMEraseBkgnd>(WM_ERASEBKGND),
    MessageHandler<&SpeedButtonAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&SpeedButtonAccess::WMLButtonUp>(WM_LBUTTONUP),
};

// The face of a button that is down: every other pixel in the highlight colour, as the platform dithers
// it, counted from the button's own corner so that it does not depend on where the button is painted.
void dithered(HDC dc, const RECT& r) {
  vcl::fill(dc, r, clBtnFace);
  const COLORREF light = ColorToRGB(clBtnHighlight);
  for (int y = r.top; y < r.bottom; ++y) {
    // The start column is shifted so that the lit pixels are those where x + y is even: with
    // r.left 1, row 1 starts at x = 1 and row 2 at x = 2. The pattern therefore stays in step
    // whatever the frame has taken off the rectangle.
    for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2) SetPixel(dc, x, y, light);
  }
}

}  // namespace

VCL_DEFINE_CLASS(TSpeedButton, TGraphicControl, .Construct = &ConstructComponent<TSpeedButton>,
                 VCL_TABLE(Props, kSpeedButtonProps), VCL_TABLE(Messages, kSpeedButtonMessages))

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), m_glyph(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 23, 22);
  m_glyph->SetOnChange(MakeEvent<&TSpeedButton::glyph_changed>(this));
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetNumGlyphs(int Value) {
  m_num_glyphs = std::clamp(Value, 1, 4);
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  // The request becomes false instead of being refused, so a button still down when its group
  // index was set to 0 can come up here.
  if (m_group_index == 0) Value = false;
  if (Value == m_down) return;
  m_down = Value;
  if (m_down && Parent() != nullptr) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
      if (other != nullptr && other != this && other->m_group_index == m_group_index && other->m_down) {
        // Siblings come up without their Click running.
        other->m_down = false;
        other->Invalidate();
      }
    }
  }
  Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
  m_flat = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  m_layout = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  m_margin = std::max(Value, -1);
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  m_spacing = std::max(Value, -1);
  Invalidate();
}

void TSpeedButton::Click() {
  if (m_group_index != 0) {
    if (!m_down) {
      SetDown(true);
    } else if (m_allow_all_up) {
      SetDown(false);
    }
  }
  // The inherited Click runs last, so whatever it calls already sees the new Down. It runs even
  // when a grouped button stays down because AllowAllUp is off.
  TGraphicControl::Click();
}

void TSpeedButton::WMEraseBkgnd(TMessage& Message) {
  if (Message.WParam == 0) return;
  vcl::fill(reinterpret_cast<HDC>(Message.WParam), RECT{0, 0, Width(), Height()}, Color());
  Message.Result = 1;
}

void TSpeedButton::WMLButtonDown(TMessage& Message) {
  TControl::WMLButtonDown(Message);
  // Paint reads csLButtonDown, so the repaint is asked for once the inherited handler has dealt
  // with the press.
  Invalidate();
}

void TSpeedButton::WMLButtonUp(TMessage& Message) {
  TControl::WMLButtonUp(Message);
  Invalidate();
}

// Up: a raised frame (none when flat). Pressed or down: a sunken frame, the content one pixel further
// down-right; a button that is down and not pressed has a dithered face.
void TSpeedButton::Paint() {
  HDC dc = Canvas()->Handle();
  RECT r{0, 0, Width(), Height()};
  const bool pressed = ControlState().Contains(csLButtonDown) && Enabled();
  const bool sunk = pressed || m_down;
  if (sunk) {
    if (m_flat) {
      // BF_ADJUST shrinks r to the inside of the edge, so the face and the content below use only
      // what is left.
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else {
      vcl::frame_3d(dc, r, clWindowFrame, clBtnHighlight, 1);
      vcl::frame_3d(dc, r, clBtnShadow, clBtnFace, 1);
    }
    if (m_down && !pressed) {
      dithered(dc, r);
    } else if (!m_flat) {
      vcl::fill(dc, r, clBtnFace);
    }
  } else if (!m_flat) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    vcl::fill(dc, r, clBtnFace);
  } else {
    // Nothing is drawn, but r loses the same one pixel per side as under the flat sunken edge, so
    // the content moves only by the shift passed at the end.
    InflateRect(&r, -1, -1);
  }
  vcl::ButtonContent content;
  content.glyph = dynamic_cast<const TBitmap*>(m_glyph->Graphic());
  content.num_glyphs = m_num_glyphs;
  content.caption = &Caption();
  content.font = Font();
  content.layout = m_layout;
  content.margin = m_margin;
  content.spacing = m_spacing;
  // Down outranks pressed for the glyph state, while pressed outranks down for the face: a down
  // button held by the mouse passes 3 but has no dither.
  vcl::draw_button_content(dc, content, r, Enabled(), m_down ? 3 : (pressed ? 2 : 0), sunk ? 1 : 0);
}
