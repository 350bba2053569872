// TUpDown.
#include "platform/vcl/up_down.h"

#include <algorithm>

#include "platform/user/bar_control_messages.h"
#include "platform/vcl/control_paint.h"

// Turns clicks, arrow keys and up-down messages into changes of one bounded position. The two
// tables bind property names and window messages to TUpDown's methods, and UpDownAccess re-exposes
// the protected handlers so that the message table can name them. Clicks and arrow keys meet in
// Step, which picks the next value, stores it through SetPosition and then notifies. Setters and
// UDM messages go to SetPosition without Step, so they change the position without telling the
// parent or running Click.
struct UpDownAccess : TUpDown {
  using TUpDown::UDMessage;
  using TUpDown::WMKeyDown;
  using TUpDown::WMLButtonDown;
  using TUpDown::WMLButtonUp;
};

namespace {

// In the order of TUDOrientation: udVertical is 0, udHorizontal is 1.
constexpr std::string_view kOrientationNames[] = {"udVertical", "udHorizontal"};

const TPropInfo kUpDownProps[] = {
    IntProp<&TUpDown::Min, &TUpDown::SetMin>("Min"),
    IntProp<&TUpDown::Max, &TUpDown::SetMax>("Max"),
    IntProp<&TUpDown::Position, &TUpDown::SetPosition>("Position"),
    IntProp<&TUpDown::Increment, &TUpDown::SetIncrement>("Increment"),
    EnumProp<&TUpDown::Orientation, &TUpDown::SetOrientation>("Orientation", kOrientationNames),
    BoolProp<&TUpDown::Wrap, &TUpDown::SetWrap>("Wrap"),
    BoolProp<&TUpDown::ArrowKeys, &TUpDown::SetArrowKeys>("ArrowKeys"),
};
const TMessageEntry kUpDownMessages[] = {
    MessageHandler<&UpDownAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&UpDownAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&UpDownAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&UpDownAccess::UDMessage>(UDM_SETRANGE32),
    MessageHandler<&UpDownAccess::UDMessage>(UDM_GETRANGE32),
    MessageHandler<&UpDownAccess::UDMessage>(UDM_SETPOS32),
    MessageHandler<&UpDownAccess::UDMessage>(UDM_GETPOS32),
};

}  // namespace

VCL_DEFINE_CLASS(TUpDown, TWinControl, .Construct = &ConstructComponent<TUpDown>,
                 VCL_TABLE(Props, kUpDownProps), VCL_TABLE(Messages, kUpDownMessages))

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 17, 25); }

void TUpDown::SetMin(int Value) {
  m_min = Value;
  // Pulls the current position into the new range; one that still fits is left alone without a
  // repaint.
  SetPosition(m_position);
}

void TUpDown::SetMax(int Value) {
  m_max = Value;
  SetPosition(m_position);
}

// The range may run downwards (Max below Min), as the platform allows.
void TUpDown::SetPosition(int Value) {
  // std::clamp needs its low bound first, so the ends are sorted: Min 100 with Max 0 clamps to
  // 0..100.
  Value = std::clamp(Value, std::min(m_min, m_max), std::max(m_min, m_max));
  if (Value == m_position) return;
  m_position = Value;
  Invalidate();
}

void TUpDown::SetOrientation(TUDOrientation Value) {
  m_orientation = Value;
  Invalidate();
}

void TUpDown::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Set after the inherited call so that this class name is the one that stands.
  Params.WinClassName = UPDOWN_CLASSW;
}

void TUpDown::Step(TUDBtnType Button) {
  // btNext moves towards Max, whichever way the range runs: with Min 100, Max 0 and Increment 1,
  // it takes 50 to 49.
  const int direction = (Button == btNext) == (m_max >= m_min) ? 1 : -1;
  const int low = std::min(m_min, m_max);
  const int high = std::max(m_min, m_max);
  int next = m_position + direction * m_increment;
  // Wrapping lands on the opposite end and drops the excess: in 0..100, 98 plus 5 gives 0, not 2.
  if (next > high) next = m_wrap ? low : high;
  if (next < low) next = m_wrap ? high : low;
  SetPosition(next);
  // Sent even when the position was already at its end and did not move; without a window only
  // Click runs.
  if (HandleAllocated()) {
    if (HWND parent = GetParent(Handle()); parent != nullptr) {
      SendMessageW(parent, m_orientation == udVertical ? WM_VSCROLL : WM_HSCROLL,
                   static_cast<WPARAM>(MAKELONG(SB_THUMBPOSITION, static_cast<WORD>(m_position))),
                   reinterpret_cast<LPARAM>(Handle()));
    }
  }
  Click();
}

TUDBtnType TUpDown::button_at(int x, int y) const {
  // Splits at the same halfway line as PaintWindow, so the two must change together. At height 25,
  // y 0 to 11 is btNext and 12 to 24 is btPrev.
  if (m_orientation == udVertical) return y < Height() / 2 ? btNext : btPrev;
  return x >= Width() / 2 ? btNext : btPrev;
}

void TUpDown::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  const int x = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam)));
  const int y = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam)));
  m_pressed = button_at(x, y);
  // Step repaints only when the position changes, so the sunk button needs its own repaint at the
  // end of the range.
  Invalidate();
  Step(static_cast<TUDBtnType>(m_pressed));
}

void TUpDown::WMLButtonUp(TMessage&) {
  m_pressed = -1;
  Invalidate();
}

void TUpDown::WMKeyDown(TMessage& Message) {
  const UINT key = static_cast<UINT>(Message.WParam);
  if (m_arrow_keys && (key == VK_UP || key == VK_RIGHT)) {
    Step(btNext);
    return;
  }
  if (m_arrow_keys && (key == VK_DOWN || key == VK_LEFT)) {
    Step(btPrev);
    return;
  }
  // Other keys, and the arrows when ArrowKeys is off, keep their inherited handling.
  TWinControl::WMKeyDown(Message);
}

void TUpDown::UDMessage(TMessage& Message) {
  switch (Message.Msg) {
    case UDM_SETRANGE32:
      m_min = static_cast<int>(Message.WParam);
      m_max = static_cast<int>(Message.LParam);
      // Both ends are stored before the one clamp. Turning 0..100 into 100..0 at position 10 keeps
      // 10, while SetMin(100) then SetMax(0) would pass through 100..100 and end at 100.
      SetPosition(m_position);
      return;
    case UDM_GETRANGE32:
      // Either pointer may be null when the sender wants only one end.
      if (Message.WParam != 0) *reinterpret_cast<int*>(Message.WParam) = m_min;
      if (Message.LParam != 0) *reinterpret_cast<int*>(Message.LParam) = m_max;
      return;
    case UDM_SETPOS32:
      // The answer is the position before the change, so it is read first.
      Message.Result = m_position;
      SetPosition(static_cast<int>(Message.LParam));
      return;
    case UDM_GETPOS32:
      Message.Result = m_position;
      return;
  }
}

// Two arrow buttons, each half the control, the pressed one sunk.
void TUpDown::PaintWindow(HDC DC) {
  const int w = Width();
  const int h = Height();
  const bool vertical = m_orientation == udVertical;
  RECT next = vertical ? RECT{0, 0, w, h / 2} : RECT{w / 2, 0, w, h};
  RECT prev = vertical ? RECT{0, h / 2, w, h} : RECT{0, 0, w / 2, h};
  const UINT inactive = Enabled() ? 0 : DFCS_INACTIVE;
  // btNext is 0, which is why m_pressed uses -1 for no button: neither half is then drawn sunk.
  DrawFrameControl(
      DC, &next, DFC_SCROLL,
      (vertical ? DFCS_SCROLLUP : DFCS_SCROLLRIGHT) | inactive | (m_pressed == btNext ? DFCS_PUSHED : 0));
  DrawFrameControl(
      DC, &prev, DFC_SCROLL,
      (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLLEFT) | inactive | (m_pressed == btPrev ? DFCS_PUSHED : 0));
}
