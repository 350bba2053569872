// TProgressBar.
#include "platform/vcl/progress_bar.h"

#include <algorithm>

#include "platform/user/bar_control_messages.h"
#include "platform/vcl/control_paint.h"

// Keeps a position inside a range and paints it as a row of blocks or one solid bar. Properties
// and PBM_ messages share the same path: PBMessage hands range, position and step moves to the
// public methods, SetPosition clamps the value and invalidates on a change, and PaintWindow later
// draws from the fields alone. ProgressBarAccess republishes the protected handlers so that the
// message table, which lies outside the class, can take their addresses.
struct ProgressBarAccess : TProgressBar {
  using TProgressBar::PBMessage;
  using TProgressBar::WMEraseBkgnd;
};

namespace {

constexpr std::string_view kOrientationNames[] = {"pbHorizontal", "pbVertical"};

const TPropInfo kProgressBarProps[] = {
    IntProp<&TProgressBar::Min, &TProgressBar::SetMin>("Min"),
    IntProp<&TProgressBar::Max, &TProgressBar::SetMax>("Max"),
    IntProp<&TProgressBar::Position, &TProgressBar::SetPosition>("Position"),
    IntProp<&TProgressBar::Step, &TProgressBar::SetStep>("Step"),
    BoolProp<&TProgressBar::Smooth, &TProgressBar::SetSmooth>("Smooth"),
    EnumProp<&TProgressBar::Orientation, &TProgressBar::SetOrientation>("Orientation", kOrientationNames),
};
const TMessageEntry kProgressBarMessages[] = {
    MessageHandler<&ProgressBarAccess::WMEraseBkgnd>(WM_ERASEBKGND),
    MessageHandler<&ProgressBarAccess::PBMessage>(PBM_SETRANGE),
    MessageHandler<&ProgressBarAccess::PBMessage>(PBM_SETPOS),
    MessageHandler<&ProgressBarAccess::PBMessage>(PBM_DELTAPOS),
    MessageHandler<&ProgressBarAccess::PBMessage>(PBM_SETSTEP),
    MessageHandler<&ProgressBarAccess::PBMessage>(PBM_STEPIT),
    MessageHandler<&ProgressBarAccess::PBMessage>(PBM_SETRANGE32),
    MessageHandler<&ProgressBarAccess::PBMessage>(PBM_GETPOS),
};

}  // namespace

VCL_DEFINE_CLASS(TProgressBar, TWinControl, .Construct = &ConstructComponent<TProgressBar>,
                 VCL_TABLE(Props, kProgressBarProps), VCL_TABLE(Messages, kProgressBarMessages))

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::SetMin(int Value) {
  m_min = Value;
  // A minimum above the maximum drags the maximum along: 0 to 100 with SetMin(150) becomes 150 to
  // 150. This keeps m_min <= m_max, which std::clamp in SetPosition requires.
  m_max = std::max(m_max, m_min);
  SetPosition(m_position);
  Invalidate();
}

void TProgressBar::SetMax(int Value) {
  m_max = Value;
  m_min = std::min(m_min, m_max);
  SetPosition(m_position);
  // Needed even when the position stayed put, because the filled share depends on the range too.
  Invalidate();
}

void TProgressBar::SetPosition(int Value) {
  Value = std::clamp(Value, m_min, m_max);
  if (Value == m_position) return;
  m_position = Value;
  Invalidate();
}

void TProgressBar::SetSmooth(bool Value) {
  m_smooth = Value;
  Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  m_orientation = Value;
  Invalidate();
}

void TProgressBar::StepIt() {
  int next = m_position + m_step;
  // The overshoot is carried past Min: in 0 to 100, 95 plus 10 gives 105 and lands on 5. Reaching
  // exactly 100 stays there, and the next step gives 10. The divisor is at least 1, so an empty
  // range does not divide by zero.
  if (next > m_max) next = m_min + (next - m_max) % std::max(m_max - m_min, 1);
  SetPosition(next);
}

void TProgressBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_STATICEDGE;
}

void TProgressBar::WMEraseBkgnd(TMessage& Message) {
  const RECT r = ClientRect();
  vcl::fill(reinterpret_cast<HDC>(Message.WParam), r, clBtnFace);
  // A nonzero result tells the system that the background is already erased.
  Message.Result = 1;
}

// One pixel of face colour inside the frame, then the blocks from the left (or the bottom).
void TProgressBar::PaintWindow(HDC DC) {
  const TRect client = ClientRect();
  vcl::fill(DC, client, clBtnFace);
  const bool vertical = m_orientation == pbVertical;
  const int length = (vertical ? client.Height() : client.Width()) - 2;
  const int thickness = (vertical ? client.Width() : client.Height()) - 2;
  // An empty range also stops here, as the division below would be by zero.
  if (length <= 0 || thickness <= 0 || m_max <= m_min) return;
  // Multiplied in 64 bits before dividing, so large ranges do not overflow: length 146 at position
  // 50 of 0 to 100 fills 73 pixels.
  const int filled =
      static_cast<int>(static_cast<std::int64_t>(length) * (m_position - m_min) / (m_max - m_min));
  auto bar = [&](int from, int to) {
    if (vertical) {
      // Offsets count up from the bottom, so from and to swap ends: with length 100, bar(0, 10)
      // covers y 91 to 101.
      vcl::fill(DC, RECT{1, 1 + length - to, 1 + thickness, 1 + length - from}, clHighlight);
    } else {
      vcl::fill(DC, RECT{1 + from, 1, 1 + to, 1 + thickness}, clHighlight);
    }
  };
  if (m_smooth) {
    bar(0, filled);
    return;
  }
  const int block = std::max(thickness * 2 / 3, 1);
  // A thickness of 12 gives blocks of 8 starting every 10 pixels. With 73 filled, the last starts
  // at 70 and runs to 78; only the end of the bar cuts a block short.
  for (int at = 0; at < filled; at += block + 2) bar(at, std::min(at + block, length));
}

void TProgressBar::PBMessage(TMessage& Message) {
  // Taken before the switch, since the moves below change m_position and the sender is answered
  // with the old one.
  const int previous = m_position;
  switch (Message.Msg) {
    case PBM_SETRANGE:
      // Each half is a signed 16-bit number, so the cast to SHORT keeps a negative limit negative.
      SetMin(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam))));
      // Set after the minimum, so in a reversed pair the second limit wins: 10 and 5 end as 5 to
      // 5.
      SetMax(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam))));
      break;
    case PBM_SETRANGE32:
      SetMin(static_cast<int>(Message.WParam));
      SetMax(static_cast<int>(Message.LParam));
      break;
    case PBM_SETPOS:
      SetPosition(static_cast<int>(Message.WParam));
      break;
    case PBM_DELTAPOS:
      StepBy(static_cast<int>(Message.WParam));
      break;
    case PBM_SETSTEP:
      Message.Result = m_step;
      m_step = static_cast<int>(Message.WParam);
      // Returns early to keep the previous step as the result, which the last line would
      // overwrite.
      return;
    case PBM_STEPIT:
      StepIt();
      break;
    case PBM_GETPOS:
      break;
  }
  Message.Result = Message.Msg == PBM_GETPOS ? m_position : previous;
}
