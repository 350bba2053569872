// TButton, TCheckBox, TLabel and TGroupBox.
#include "platform/vcl/stdctrls.h"

#include "platform/vcl/control_paint.h"
#include "platform/vcl/forms.h"

// Paints four standard controls by hand and turns messages into clicks. For the button and the
// check box, keys and BM_CLICK end in the virtual Click, which does the control's own work (pass
// on the modal result, toggle the state) and then calls the inherited Click. The label has no
// window: changes of caption, font or wrapping go through AdjustBounds, which measures with the
// same TextFormat that Paint draws with. The Access structs republish protected handlers so that
// the message tables can take their addresses.
struct ButtonAccess : TButton {
  using TButton::BMClick;
  using TButton::CMDialogKey;
  using TButton::WMKeyDown;
  using TButton::WMKeyUp;
};
struct CheckBoxAccess : TCheckBox {
  using TCheckBox::BMClick;
  using TCheckBox::BMGetCheck;
  using TCheckBox::BMSetCheck;
  using TCheckBox::WMKeyUp;
};

namespace {

constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
// In the order of TCheckBoxState, so position and value agree.
constexpr std::string_view kCheckStateNames[] = {"cbUnchecked", "cbChecked", "cbGrayed"};

const TPropInfo kButtonProps[] = {
    BoolProp<&TButton::Default, &TButton::SetDefault>("Default"),
    BoolProp<&TButton::Cancel, &TButton::SetCancel>("Cancel"),
    IntProp<&TButton::ModalResult, &TButton::SetModalResult>("ModalResult"),
};
const TMessageEntry kButtonMessages[] = {
    MessageHandler<&ButtonAccess::BMClick>(BM_CLICK),
    MessageHandler<&ButtonAccess::CMDialogKey>(CM_DIALOGKEY),
    MessageHandler<&ButtonAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&ButtonAccess::WMKeyUp>(WM_KEYUP),
};
const TPropInfo kCheckBoxProps[] = {
    BoolProp<&TCheckBox::Checked, &TCheckBox::SetChecked>("Checked"),
    EnumProp<&TCheckBox::State, &TCheckBox::SetState>("State", kCheckStateNames),
};
const TMessageEntry kCheckBoxMessages[] = {
    MessageHandler<&CheckBoxAccess::BMGetCheck>(BM_GETCHECK),
    MessageHandler<&CheckBoxAccess::BMSetCheck>(BM_SETCHECK),
    MessageHandler<&CheckBoxAccess::BMClick>(BM_CLICK),
    MessageHandler<&CheckBoxAccess::WMKeyUp>(WM_KEYUP),
};
const TPropInfo kLabelProps[] = {
    BoolProp<&TLabel::AutoSize, &TLabel::SetAutoSize>("AutoSize"),
    BoolProp<&TLabel::Transparent, &TLabel::SetTransparent>("Transparent"),
    BoolProp<&TLabel::WordWrap, &TLabel::SetWordWrap>("WordWrap"),
    EnumProp<&TLabel::Alignment, &TLabel::SetAlignment>("Alignment", kAlignmentNames),
};

}  // namespace

VCL_DEFINE_CLASS(TButton, TWinControl, .Construct = &ConstructComponent<TButton>,
                 VCL_TABLE(Props, kButtonProps), VCL_TABLE(Messages, kButtonMessages))
VCL_DEFINE_CLASS(TCheckBox, TWinControl, .Construct = &ConstructComponent<TCheckBox>,
                 VCL_TABLE(Props, kCheckBoxProps), VCL_TABLE(Messages, kCheckBoxMessages))
VCL_DEFINE_CLASS(TLabel, TGraphicControl, .Construct = &ConstructComponent<TLabel>,
                 VCL_TABLE(Props, kLabelProps))
VCL_DEFINE_CLASS(TGroupBox, TCustomControl, .Construct = &ConstructComponent<TGroupBox>)

// ---------------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::SetDefault(bool Value) {
  m_default = Value;
  // The flag is part of the window style that CreateParams builds, so a change has to be carried
  // over to the style too.
  UpdateWindowStyle();
}

void TButton::CreateParams(TCreateParams& Params) {
  // The base fills in the style first; the button bits are then added to it.
  TWinControl::CreateParams(Params);
  Params.Style |= m_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// The classic push button: a soft raised edge on the face colour; the default button adds a dark frame
// outside it, the focused one a dotted focus rectangle inside.
void TButton::PaintWindow(HDC DC) {
  RECT r{0, 0, Width(), Height()};
  if (m_default) {
    // A system colour brush belongs to the system and must not be deleted.
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    ::FrameRect(DC, &r, frame);
    // Moves in by the one pixel of the frame, so the fill and the raised edge below do not cover
    // it.
    InflateRect(&r, -1, -1);
  }
  vcl::fill(DC, r, clBtnFace);
  // BF_ADJUST leaves r as the area inside the edge, in which the caption is then centred.
  DrawEdge(DC, &r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
  vcl::draw_text(DC, *Font(), Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
  if (Focused()) {
    // Measured from the full size and not from r, so the focus rectangle has the same place with
    // and without the default frame: 4, 4, 71, 21 on a button of 75 by 25.
    RECT focus{0, 0, Width(), Height()};
    InflateRect(&focus, -4, -4);
    DrawFocusRect(DC, &focus);
  }
}

void TButton::BMClick(TMessage&) {
  // Click itself does not look at Enabled, so the check has to be made here.
  if (Enabled()) Click();
}

void TButton::Click() {
  // A modal result of 0 means that the button leaves the form's result alone. The form gets its
  // result before the inherited Click, so code run from there finds it set and can still replace
  // it.
  if (m_modal_result != 0) {
    if (TCustomForm* form = GetParentForm()) form->SetModalResult(m_modal_result);
  }
  TWinControl::Click();
}

void TButton::WMKeyDown(TMessage& Message) {
  if (Message.WParam == VK_RETURN && Enabled()) {
    Click();
    // Return ends here and is not passed to the base; other keys, and Return on a disabled button,
    // are.
    return;
  }
  TWinControl::WMKeyDown(Message);
}

void TButton::WMKeyUp(TMessage& Message) {
  // A held key repeats WM_KEYDOWN but is released once, so acting on the release gives one click
  // for each press of Space.
  if (Message.WParam == VK_SPACE && Enabled()) Click();
}

void TCheckBox::WMKeyUp(TMessage& Message) {
  if (Message.WParam == VK_SPACE && Enabled()) Click();
}

void TButton::CMDialogKey(TMessage& Message) {
  // A button can be both default and cancel and then takes both keys.
  const bool ours = (Message.WParam == VK_RETURN && m_default) || (Message.WParam == VK_ESCAPE && m_cancel);
  // Result stays untouched for a key that is not ours, which leaves it unclaimed; the 1 below
  // marks it as handled.
  if (!ours) return;
  Click();
  Message.Result = 1;
}

// ---------------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState Value) {
  // Setting the same state again costs no repaint. SetState does not call Click, so a state set by
  // the program or by BM_SETCHECK does not count as a click.
  if (Value == m_state) return;
  m_state = Value;
  Invalidate();
}

void TCheckBox::Click() {
  // A grayed box becomes checked, and the next click unchecks it. The state changes before the
  // inherited Click, so code run from there reads the new one.
  SetState(m_state == cbChecked ? cbUnchecked : cbChecked);
  TWinControl::Click();
}

void TCheckBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= BS_AUTOCHECKBOX;
}

// The classic check box: a 13-pixel sunken box, white inside (face colour when disabled), the check
// mark in the window text colour (grey when disabled or grayed), the caption 4 pixels to its right.
void TCheckBox::PaintWindow(HDC DC) {
  constexpr int kBox = 13;
  // Centres the box in the height: at the default 17 pixels it covers rows 2 to 14.
  const int top = (Height() - kBox) / 2;
  RECT box{0, top, kBox, top + kBox};
  // The sunken edge is two pixels thick and BF_ADJUST takes it off, so box becomes the 9 by 9 area
  // inside, and the mark is placed relative to that.
  DrawEdge(DC, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  vcl::fill(DC, box, Enabled() && m_state != cbGrayed ? clWindow : clBtnFace);
  if (m_state != cbUnchecked) {
    // The mark, one column of three pixels per step: down-right for three, then up-right for four.
    static constexpr int kMarkTop[7] = {2, 3, 4, 3, 2, 1, 0};
    // A grayed box shows the same mark as a checked one, told apart by the shadow colour and the
    // face-coloured ground.
    const TColor mark = Enabled() && m_state == cbChecked ? clWindowText : clBtnShadow;
    for (int i = 0; i < 7; ++i) {
      // The 7 columns start one pixel in, and the rows reach from 1 to 4 + 2 + 1 = 7 below
      // box.top, so the 7 by 7 mark keeps a one-pixel margin in the 9 by 9 area.
      const int x = box.left + 1 + i;
      const int y = box.top + 1 + kMarkTop[i];
      vcl::fill(DC, RECT{x, y, x + 1, y + 3}, mark);
    }
  }
  RECT text{kBox + 4, 0, Width(), Height()};
  vcl::draw_text(DC, *Font(), Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, Enabled());
  if (Focused()) {
    // The focus rectangle goes round the caption, not the whole control, so the text is measured
    // and centred in the height, with one pixel to spare on each side.
    const SIZE s = vcl::measure_text(*Font(), Caption(), DT_SINGLELINE, 0);
    RECT focus{text.left - 1, (Height() - s.cy) / 2 - 1, text.left + s.cx + 1, (Height() + s.cy) / 2 + 1};
    DrawFocusRect(DC, &focus);
  }
}

void TCheckBox::BMGetCheck(TMessage& Message) {
  Message.Result = m_state == cbChecked ? BST_CHECKED : BST_UNCHECKED;
}

void TCheckBox::BMSetCheck(TMessage& Message) {
  SetState(Message.WParam == BST_CHECKED ? cbChecked : cbUnchecked);
}

void TCheckBox::BMClick(TMessage&) {
  if (Enabled()) Click();
}

// ---------------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetControlStyle(ControlStyle() >> csSetCaption);
}

void TLabel::SetAutoSize(bool Value) {
  m_auto_size = Value;
  // Turning AutoSize off leaves the label at its present size, as AdjustBounds then returns at
  // once.
  AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
  m_transparent = Value;
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  m_word_wrap = Value;
  AdjustBounds();
  // The lines can break differently while the bounds stay the same, for example with AutoSize off,
  // so the repaint is asked for separately.
  Invalidate();
}

void TLabel::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  // Alignment has no part in the measured size, so a repaint is enough.
  Invalidate();
}

void TLabel::SetCaption(const String& Value) {
  // The base stores the caption first, because AdjustBounds measures what Caption() returns.
  TGraphicControl::SetCaption(Value);
  AdjustBounds();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

UINT TLabel::TextFormat() const {
  UINT format = m_word_wrap ? DT_WORDBREAK : 0;
  if (m_alignment == taCenter) format |= DT_CENTER;
  if (m_alignment == taRightJustify) format |= DT_RIGHT;
  return format | DT_EXPANDTABS;
}

void TLabel::AdjustBounds() {
  // During loading an empty caption may simply not have been set yet, so the label keeps its
  // bounds instead of shrinking to nothing.
  if (!m_auto_size || (ComponentState().Contains(csLoading) && Caption().empty())) return;
  // The horizontal alignment flags are taken out because the size alone is wanted. With WordWrap
  // the current width is the limit to wrap at; otherwise 0 is passed.
  const SIZE s = vcl::measure_text(*Font(), Caption(), TextFormat() & ~(DT_CENTER | DT_RIGHT),
                                   m_word_wrap ? Width() : 0);
  // Left and Top stay put. A wrapped label keeps its width and adapts its height: at width 65,
  // three lines of 13 pixels give 65 by 39.
  SetBounds(Left(), Top(), m_word_wrap ? Width() : s.cx, s.cy);
}

void TLabel::Paint() {
  const RECT r{0, 0, Width(), Height()};
  // Without the fill, what the parent painted shows through behind the text.
  if (!m_transparent) vcl::fill(Canvas()->Handle(), r, Color());
  vcl::draw_text(Canvas()->Handle(), *Font(), Caption(), r, TextFormat(), Enabled());
}

// ---------------------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 105);
  // Adds the flag that lets the group box hold other controls.
  SetControlStyle(ControlStyle() << csAcceptsControls);
}

// The etched frame starts half a text line down; the caption sits 8 pixels in, on the face colour.
void TGroupBox::Paint() {
  HDC dc = Canvas()->Handle();
  // The line height comes from a fixed character, so the frame has the same place whatever the
  // caption, even an empty one. A height of 13 puts its top at 13 / 2 - 1 = 5.
  const SIZE zero = vcl::measure_text(*Font(), u"0", DT_SINGLELINE, 0);
  RECT frame{0, zero.cy / 2 - 1, Width(), Height()};
  // The etched look comes from two one-pixel frames offset by one pixel: highlight to the lower
  // right, shadow to the upper left. The shadow is drawn second and wins where they cross.
  RECT light{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
  HBRUSH highlight = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  ::FrameRect(dc, &light, highlight);
  RECT dark{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
  ::FrameRect(dc, &dark, shadow);
  if (Caption().empty()) return;
  const SIZE s = vcl::measure_text(*Font(), Caption(), DT_SINGLELINE, 0);
  const RECT text{8, 0, 8 + s.cx, s.cy};
  // Wipes the stretch of the frame behind the caption, so it has to come after both frames and
  // before the text.
  vcl::fill(dc, text, Color());
  vcl::draw_text(dc, *Font(), Caption(), text, DT_LEFT | DT_SINGLELINE, Enabled());
}
