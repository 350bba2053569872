// TRadioButton.
#include "platform/vcl/radio_button.h"

#include <vector>

#include "platform/vcl/control_paint.h"

// Implements a radio button that leaves at most one choice checked when a button of the parent is
// newly checked. Space, BM_CLICK and the arrow keys go through the virtual Click, which checks the
// button and then runs the inherited Click; BM_SETCHECK and the Checked property call SetChecked
// directly and skip that second part. The buttons keep no list of their group: SetChecked and
// sibling walk the parent's controls afresh each time.
struct RadioButtonAccess : TRadioButton {
  using TRadioButton::BMClick;
  using TRadioButton::BMGetCheck;
  using TRadioButton::BMSetCheck;
  using TRadioButton::WMKeyDown;
  using TRadioButton::WMKeyUp;
};

namespace {

constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

const TPropInfo kRadioButtonProps[] = {
    BoolProp<&TRadioButton::Checked, &TRadioButton::SetChecked>("Checked"),
    EnumProp<&TRadioButton::Alignment, &TRadioButton::SetAlignment>("Alignment", kAlignmentNames),
};
const TMessageEntry kRadioButtonMessages[] = {
    MessageHandler<&RadioButtonAccess::BMGetCheck>(BM_GETCHECK),
    MessageHandler<&RadioButtonAccess::BMSetCheck>(BM_SETCHECK),
    MessageHandler<&RadioButtonAccess::BMClick>(BM_CLICK),
    MessageHandler<&RadioButtonAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&RadioButtonAccess::WMKeyUp>(WM_KEYUP),
};

}  // namespace

VCL_DEFINE_CLASS(TRadioButton, TWinControl, .Construct = &ConstructComponent<TRadioButton>,
                 VCL_TABLE(Props, kRadioButtonProps), VCL_TABLE(Messages, kRadioButtonMessages))

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  SetTabStop(true);
}

void TRadioButton::SetChecked(bool Value) {
  if (Value == m_checked) return;
  m_checked = Value;
  Invalidate();
  // Clearing a button touches no others, so the calls made below go one level deep, and a parent
  // may end up with nothing checked.
  if (!Value || Parent() == nullptr) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    // The cast also matches classes derived from TRadioButton. Hidden and disabled buttons are
    // cleared too, though sibling passes over them.
    auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
    if (other != nullptr && other != this) other->SetChecked(false);
  }
}

void TRadioButton::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  Invalidate();
}

void TRadioButton::Click() {
  // Checked first, so that code run by the inherited Click sees the new state.
  SetChecked(true);
  TWinControl::Click();
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= BS_AUTORADIOBUTTON;
}

// The circle is the platform's 13-pixel radio frame control; the caption 4 pixels beside it.
void TRadioButton::PaintWindow(HDC DC) {
  constexpr int kBox = 13;
  // Centres the circle: a height of 17 puts it at y 2 to 15.
  const int top = (Height() - kBox) / 2;
  const bool left_text = m_alignment == taLeftJustify;
  RECT box = left_text ? RECT{Width() - kBox, top, Width(), top + kBox} : RECT{0, top, kBox, top + kBox};
  DrawFrameControl(DC, &box, DFC_BUTTON,
                   DFCS_BUTTONRADIO | (m_checked ? DFCS_CHECKED : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
  // At the default width of 113 the caption gets x 17 to 113, or 0 to 96 when it stands left of
  // the circle.
  RECT text = left_text ? RECT{0, 0, Width() - kBox - 4, Height()} : RECT{kBox + 4, 0, Width(), Height()};
  vcl::draw_text(DC, *Font(), Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, Enabled());
  if (Focused()) {
    const SIZE s = vcl::measure_text(*Font(), Caption(), DT_SINGLELINE, 0);
    // Hugs the measured caption with one pixel to spare on each side: text 13 high in a height of
    // 17 gives y 1 to 16.
    RECT focus{text.left - 1, (Height() - s.cy) / 2 - 1, text.left + s.cx + 1, (Height() + s.cy) / 2 + 1};
    DrawFocusRect(DC, &focus);
  }
}

void TRadioButton::BMGetCheck(TMessage& Message) { Message.Result = m_checked ? BST_CHECKED : BST_UNCHECKED; }

void TRadioButton::BMSetCheck(TMessage& Message) { SetChecked(Message.WParam == BST_CHECKED); }

void TRadioButton::BMClick(TMessage&) {
  if (Enabled()) Click();
}

TRadioButton* TRadioButton::sibling(int step) {
  if (Parent() == nullptr) return nullptr;
  std::vector<TRadioButton*> group;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* r = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
    // Arrow keys thus skip buttons that cannot be used. If this button is itself hidden or
    // disabled, it is not found below and the result is null.
    if (r != nullptr && r->Visible() && r->Enabled()) group.push_back(r);
  }
  const auto n = static_cast<int>(group.size());
  for (int i = 0; i < n; ++i) {
    // Adding n before the second remainder keeps the index from going negative: step -1 from the
    // first of three gives 2, the last.
    if (group[static_cast<std::size_t>(i)] == this)
      return group[static_cast<std::size_t>(((i + step) % n + n) % n)];
  }
  return nullptr;
}

void TRadioButton::WMKeyDown(TMessage& Message) {
  const auto key = static_cast<UINT>(Message.WParam);
  if (key == VK_DOWN || key == VK_RIGHT || key == VK_UP || key == VK_LEFT) {
    TRadioButton* next = sibling(key == VK_DOWN || key == VK_RIGHT ? 1 : -1);
    // A lone button gets itself back from sibling, and then nothing is clicked.
    if (next != nullptr && next != this) {
      // Focus moves before the click, so click code finds it on the new button. A button without a
      // window yet is still checked.
      if (next->HandleAllocated()) ::SetFocus(next->Handle());
      next->Click();
    }
    // Arrow keys end here even when there was nowhere to move.
    return;
  }
  TWinControl::WMKeyDown(Message);
}

void TRadioButton::WMKeyUp(TMessage& Message) {
  // Space acts on release, so holding it down does not click repeatedly.
  if (Message.WParam == VK_SPACE && Enabled()) Click();
}
