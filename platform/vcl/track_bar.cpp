// TTrackBar.
#include "platform/vcl/track_bar.h"

#include <algorithm>

#include "platform/user/bar_control_messages.h"
#include "platform/vcl/control_paint.h"

// Paints a slider and turns mouse, keyboard and TBM messages into changes of its position. Nearly
// all of them end in SetPosition, which clamps, repaints and calls OnChange, so the handlers pass
// values outside the range freely. offset_of and value_at convert between values and pixels along
// the bar, for painting and dragging alike. This struct republishes the protected handlers so that
// the message table can take their addresses.
struct TrackBarAccess : TTrackBar {
  using TTrackBar::TBMessage;
  using TTrackBar::WMKeyDown;
  using TTrackBar::WMLButtonDown;
  using TTrackBar::WMLButtonUp;
  using TTrackBar::WMMouseMove;
};

namespace {

// The names stand in the order of the enumerators, because EnumProp takes a name's index as the
// ordinal: "tmBoth" is index 2, as tmBoth is 2.
constexpr std::string_view kOrientationNames[] = {"trHorizontal", "trVertical"};
constexpr std::string_view kTickMarkNames[] = {"tmBottomRight", "tmTopLeft", "tmBoth"};
constexpr std::string_view kTickStyleNames[] = {"tsNone", "tsAuto", "tsManual"};

const TPropInfo kTrackBarProps[] = {
    EnumProp<&TTrackBar::Orientation, &TTrackBar::SetOrientation>("Orientation", kOrientationNames),
    IntProp<&TTrackBar::Min, &TTrackBar::SetMin>("Min"),
    IntProp<&TTrackBar::Max, &TTrackBar::SetMax>("Max"),
    IntProp<&TTrackBar::Position, &TTrackBar::SetPosition>("Position"),
    IntProp<&TTrackBar::Frequency, &TTrackBar::SetFrequency>("Frequency"),
    IntProp<&TTrackBar::LineSize, &TTrackBar::SetLineSize>("LineSize"),
    IntProp<&TTrackBar::PageSize, &TTrackBar::SetPageSize>("PageSize"),
    EnumProp<&TTrackBar::TickMarks, &TTrackBar::SetTickMarks>("TickMarks", kTickMarkNames),
    EnumProp<&TTrackBar::TickStyle, &TTrackBar::SetTickStyle>("TickStyle", kTickStyleNames),
    MethodProp<&TTrackBar::OnChange, &TTrackBar::SetOnChange>("OnChange"),
};
const TMessageEntry kTrackBarMessages[] = {
    MessageHandler<&TrackBarAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&TrackBarAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&TrackBarAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&TrackBarAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&TrackBarAccess::TBMessage>(TBM_GETPOS),
    MessageHandler<&TrackBarAccess::TBMessage>(TBM_GETRANGEMIN),
    MessageHandler<&TrackBarAccess::TBMessage>(TBM_GETRANGEMAX),
    MessageHandler<&TrackBarAccess::TBMessage>(TBM_SETPOS),
    MessageHandler<&TrackBarAccess::TBMessage>(TBM_SETRANGEMIN),
    MessageHandler<&TrackBarAccess::TBMessage>(TBM_SETRANGEMAX),
};

// The thumb is 11 pixels across the bar's length and 20 along its breadth; the channel starts and ends
// half a thumb and two pixels in from the ends.
constexpr int kThumbWidth = 11;
constexpr int kThumbDepth = 20;
// Integer halving gives 5 + 3 = 8. With its centre at 8, the thumb covers pixels 3 to 13 along the
// bar.
constexpr int kInset = kThumbWidth / 2 + 3;

int coordinate(LPARAM l, bool vertical) {
  const auto v = static_cast<DWORD_PTR>(l);
  // The cast to SHORT keeps the sign: during a captured drag the mouse may be left of or above the
  // control, and 0xFFF6 must read as -10, not 65526.
  return static_cast<SHORT>(vertical ? HIWORD(v) : LOWORD(v));
}

}  // namespace

VCL_DEFINE_CLASS(TTrackBar, TWinControl, .Construct = &ConstructComponent<TTrackBar>,
                 VCL_TABLE(Props, kTrackBarProps), VCL_TABLE(Messages, kTrackBarMessages))

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 150, 45);
  SetTabStop(true);
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
  if (Value == m_orientation) return;
  m_orientation = Value;
  // Turning the bar swaps its sides, so 150 by 45 becomes 45 by 150. While a form description
  // loads, the bounds are left as they are.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TTrackBar::SetMin(int Value) {
  m_min = Value;
  // Keeps m_min <= m_max, which std::clamp in SetPosition requires. With the range 0 to 10 and
  // position 0, a Min of 20 moves Max and the position to 20, and OnChange is called.
  m_max = std::max(m_max, m_min);
  SetPosition(m_position);
  Invalidate();
}

void TTrackBar::SetMax(int Value) {
  m_max = Value;
  // The mirror of SetMin: here Min gives way, so a Max of -5 over the range 0 to 10 pulls Min down
  // to -5 too.
  m_min = std::min(m_min, m_max);
  SetPosition(m_position);
  Invalidate();
}

void TTrackBar::SetPosition(int Value) {
  Value = std::clamp(Value, m_min, m_max);
  // An unchanged value stops here, so OnChange reports real changes only. The new position is
  // stored before the call, so a handler that reads Position sees it.
  if (Value == m_position) return;
  m_position = Value;
  Invalidate();
  m_on_change(this);
}

void TTrackBar::SetFrequency(int Value) {
  // At least 1, because the tick loop in PaintWindow would never end with a step of 0.
  m_frequency = std::max(Value, 1);
  Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark Value) {
  m_tick_marks = Value;
  Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle Value) {
  m_tick_style = Value;
  Invalidate();
}

int TTrackBar::length() const { return m_orientation == trVertical ? Height() : Width(); }

int TTrackBar::offset_of(int value) const {
  const int span = length() - 2 * kInset;
  // An empty range or a bar of 16 pixels or less has no room to travel; returning early also
  // avoids dividing by zero.
  if (m_max <= m_min || span <= 0) return kInset;
  // For a bar 150 long with the range 0 to 10, span is 134 and value 5 lies at 8 + 134 * 5 / 10 =
  // 75. The product is taken in 64 bits so that wide ranges don't overflow it.
  return kInset + static_cast<int>(static_cast<std::int64_t>(span) * (value - m_min) / (m_max - m_min));
}

int TTrackBar::value_at(int offset) const {
  const int span = length() - 2 * kInset;
  if (m_max <= m_min || span <= 0) return m_min;
  const std::int64_t steps = static_cast<std::int64_t>(m_max - m_min) * (offset - kInset);
  // Adding half the span with the sign of steps rounds to the nearest value on both sides of zero.
  // With a span of 134 and the range 0 to 10, offset 80 gives (720 + 67) / 134 = 5 and offset 82
  // gives 6. Offsets beyond the ends give values outside the range, which SetPosition clamps.
  return m_min + static_cast<int>((steps + (steps >= 0 ? span / 2 : -span / 2)) / span);
}

// Along the bar: the channel, the ticks, the thumb. Across it (horizontal bar, ticks below): the thumb's
// top 2 pixels in, the channel 4 deep at 8, ticks 3 long 2 pixels past the thumb.
void TTrackBar::PaintWindow(HDC DC) {
  const bool vertical = m_orientation == trVertical;
  const int w = Width();
  const int h = Height();
  vcl::fill(DC, RECT{0, 0, w, h}, Color());
  const bool top_left = m_tick_marks == tmTopLeft || m_tick_marks == tmBoth;
  // Ticks above the thumb need 5 more pixels: with the thumb at 7 they fill rows 2 to 4.
  const int thumb_top = m_tick_marks == tmTopLeft || m_tick_marks == tmBoth ? 7 : 2;
  // A rectangle given along (a0, a1) and across (c0, c1) the bar.
  auto rect = [&](int a0, int c0, int a1, int c1) {
    // Only this swap knows the orientation, so the drawing below is written once for both.
    return vertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
  };
  RECT channel = rect(kInset - 2, thumb_top + 6, length() - kInset + 2, thumb_top + 10);
  DrawEdge(DC, &channel, EDGE_SUNKEN, BF_RECT);
  if (m_tick_style != tsNone) {
    auto tick = [&](int value) {
      const int at = offset_of(value);
      if (m_tick_marks != tmTopLeft)
        vcl::fill(DC, rect(at, thumb_top + kThumbDepth + 2, at + 1, thumb_top + kThumbDepth + 5),
                  clWindowText);
      if (top_left) vcl::fill(DC, rect(at, thumb_top - 5, at + 1, thumb_top - 2), clWindowText);
    };
    tick(m_min);
    if (m_tick_style == tsAuto) {
      // The end ticks are drawn separately, so the loop stays strictly between them: 0 to 10 at a
      // frequency of 3 adds 3, 6 and 9. The 64-bit counter can step past a Max near the limit of
      // int without wrapping.
      for (std::int64_t v = static_cast<std::int64_t>(m_min) + m_frequency; v < m_max; v += m_frequency)
        tick(static_cast<int>(v));
    }
    tick(m_max);
  }
  const int at = offset_of(m_position);
  // The right edge is exclusive, so 5 + 1 + 5 makes the 11 pixels. Drawn after the channel, the
  // thumb covers it.
  RECT thumb = rect(at - kThumbWidth / 2, thumb_top, at + kThumbWidth / 2 + 1, thumb_top + kThumbDepth);
  vcl::fill(DC, thumb, clBtnFace);
  DrawEdge(DC, &thumb, EDGE_RAISED, BF_RECT);
  if (Focused()) {
    RECT focus{0, 0, w, h};
    DrawFocusRect(DC, &focus);
  }
}

void TTrackBar::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  if (HandleAllocated()) ::SetFocus(Handle());
  const int at = coordinate(Message.LParam, m_orientation == trVertical);
  const int thumb = offset_of(m_position);
  // With the thumb's centre at 75, a press at 69 or less pages down, one at 81 or more pages up,
  // and 70 to 80 takes hold of the thumb.
  if (at < thumb - kThumbWidth / 2) {
    SetPosition(m_position - m_page_size);
  } else if (at > thumb + kThumbWidth / 2) {
    SetPosition(m_position + m_page_size);
  } else {
    m_dragging = true;
    // Capture keeps the moves and the release coming when the mouse leaves the control.
    if (HandleAllocated()) SetCapture(Handle());
  }
}

void TTrackBar::WMMouseMove(TMessage& Message) {
  // The thumb's centre goes to the mouse; where on the thumb it was pressed is not kept.
  if (m_dragging) SetPosition(value_at(coordinate(Message.LParam, m_orientation == trVertical)));
}

void TTrackBar::WMLButtonUp(TMessage&) {
  // Releases the capture only if this window still holds it, so another window's capture is left
  // alone.
  if (m_dragging && HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  m_dragging = false;
}

void TTrackBar::WMKeyDown(TMessage& Message) {
  switch (Message.WParam) {
    case VK_LEFT:
    case VK_UP:
      SetPosition(m_position - m_line_size);
      return;
    case VK_RIGHT:
    case VK_DOWN:
      SetPosition(m_position + m_line_size);
      return;
    case VK_PRIOR:
      SetPosition(m_position - m_page_size);
      return;
    case VK_NEXT:
      SetPosition(m_position + m_page_size);
      return;
    case VK_HOME:
      SetPosition(m_min);
      return;
    case VK_END:
      SetPosition(m_max);
      return;
  }
  // Keys the bar doesn't use go on to the base class.
  TWinControl::WMKeyDown(Message);
}

void TTrackBar::TBMessage(TMessage& Message) {
  switch (Message.Msg) {
    case TBM_GETPOS:
      Message.Result = m_position;
      return;
    case TBM_GETRANGEMIN:
      Message.Result = m_min;
      return;
    case TBM_GETRANGEMAX:
      Message.Result = m_max;
      return;
    case TBM_SETPOS:
      // The value comes in LParam. WParam is not read; the setters repaint by themselves.
      SetPosition(static_cast<int>(Message.LParam));
      return;
    case TBM_SETRANGEMIN:
      SetMin(static_cast<int>(Message.LParam));
      return;
    case TBM_SETRANGEMAX:
      SetMax(static_cast<int>(Message.LParam));
      return;
  }
}
