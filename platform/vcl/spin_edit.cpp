// TSpinEdit.
#include "platform/vcl/spin_edit.h"

#include <algorithm>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"

// Turns a text edit into a whole-number field whose only store is the text: Value parses it and
// SetValue writes the limited number back. Arrow presses and the Up and Down keys read Value, add
// or subtract m_increment and call SetValue; a new limit rewrites the text the same way. Other
// presses and keys go on to the edit's handlers. UpButton and DownButton give the rectangles both
// for painting and for hit testing, and FormatRect keeps the text clear of them.
struct SpinEditAccess : TSpinEdit {
  using TSpinEdit::SpinChar;
  using TSpinEdit::SpinKeyDown;
  using TSpinEdit::SpinLButtonDown;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

const TPropInfo kSpinEditProps[] = {
    IntProp<&TSpinEdit::Value, &TSpinEdit::SetValue>("Value"),
    IntProp<&TSpinEdit::MinValue, &TSpinEdit::SetMinValue>("MinValue"),
    IntProp<&TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue>("MaxValue"),
    IntProp<&TSpinEdit::Increment, &TSpinEdit::SetIncrement>("Increment"),
};

const TMessageEntry kSpinEditMessages[] = {
    MessageHandler<&SpinEditAccess::SpinLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&SpinEditAccess::SpinLButtonDown>(WM_LBUTTONDBLCLK),
    MessageHandler<&SpinEditAccess::SpinKeyDown>(WM_KEYDOWN),
    MessageHandler<&SpinEditAccess::SpinChar>(WM_CHAR),
};

constexpr int kButtonWidth = 15;

}  // namespace

VCL_DEFINE_CLASS(TSpinEdit, TCustomEdit, .Construct = &ConstructComponent<TSpinEdit>,
                 VCL_TABLE(Props, kSpinEditProps), VCL_TABLE(Messages, kSpinEditMessages))

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetBounds(0, 0, 121, 22);
  SetText(u"0");
}

// The limits are put in order first, because std::clamp needs its low bound not above the high
// one. With m_min 10 and m_max still 0 the range is 0 to 10, so 25 gives 10.
int TSpinEdit::clamp(int Value) const {
  if (m_min == 0 && m_max == 0) return Value;
  return std::clamp(Value, std::min(m_min, m_max), std::max(m_min, m_max));
}

int TSpinEdit::Value() const {
  // std::stoi reads a leading number and ignores the rest, so "12a" gives 12. Empty text, a lone
  // minus or a number too large for int throws and counts as 0, which is then limited too: with
  // limits 5 to 10 an empty field reads 5.
  const std::string digits = kernel::to_utf8(Text());
  try {
    return clamp(std::stoi(digits));
  } catch (const std::exception&) {
    return clamp(0);
  }
}

void TSpinEdit::SetValue(int Value) { SetText(kernel::to_utf16(std::to_string(clamp(Value)))); }

void TSpinEdit::SetMinValue(int Value) {
  m_min = Value;
  // The new limit is already stored, so reading and writing back pulls the text into range. The
  // parameter hides the method of the same name, hence this->.
  SetValue(this->Value());
}

void TSpinEdit::SetMaxValue(int Value) {
  m_max = Value;
  SetValue(this->Value());
}

TRect TSpinEdit::UpButton() const {
  const TRect c = ClientRect();
  return TRect(std::max(c.Right - kButtonWidth, c.Left), c.Top, c.Right, c.Top + c.Height() / 2);
}

TRect TSpinEdit::DownButton() const {
  const TRect c = ClientRect();
  // The top equals the up button's bottom, so no row is left between them; at height 21 the up
  // button gets 10 rows and this one 11.
  return TRect(std::max(c.Right - kButtonWidth, c.Left), c.Top + c.Height() / 2, c.Right, c.Bottom);
}

TRect TSpinEdit::FormatRect() const {
  TRect r = TCustomEdit::FormatRect();
  // Stops one pixel short of the buttons, and at r.Left in a very narrow control, so that the
  // width cannot turn negative.
  r.Right = std::max(UpButton().Left - 1, r.Left);
  return r;
}

void TSpinEdit::PaintWindow(HDC DC) {
  TCustomEdit::PaintWindow(DC);
  RECT up = UpButton();
  RECT down = DownButton();
  const UINT inactive = Enabled() ? 0 : DFCS_INACTIVE;
  DrawFrameControl(DC, &up, DFC_SCROLL, DFCS_SCROLLUP | inactive);
  DrawFrameControl(DC, &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
}

// A quick second press on an arrow comes as a double click (the edit's class takes them) and steps again;
// elsewhere it selects a word as in any edit.
void TSpinEdit::SpinLButtonDown(TMessage& Message) {
  const TPoint p(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam))));
  if (Enabled() && contains(UpButton(), p)) {
    // A press on an arrow does not reach the edit's own handler, so the focus is taken here.
    if (HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
    return SetValue(Value() + m_increment);
  }
  if (Enabled() && contains(DownButton(), p)) {
    if (HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
    return SetValue(Value() - m_increment);
  }
  if (Message.Msg == WM_LBUTTONDBLCLK) return WMLButtonDblClk(Message);
  WMLButtonDown(Message);
}

void TSpinEdit::SpinKeyDown(TMessage& Message) {
  if (Message.WParam == VK_UP) return SetValue(Value() + m_increment);
  if (Message.WParam == VK_DOWN) return SetValue(Value() - m_increment);
  WMKeyDown(Message);
}

void TSpinEdit::SpinChar(TMessage& Message) {
  const auto ch = static_cast<char16_t>(Message.WParam);
  // Characters below the space pass, so that Backspace still reaches the edit.
  if (ch >= u' ' && !(ch >= u'0' && ch <= u'9') && !(ch == u'-' && SelStart() == 0)) return;
  WMChar(Message);
}
