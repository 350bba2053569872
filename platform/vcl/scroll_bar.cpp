// TScrollBar.
#include "platform/vcl/scroll_bar.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"

// Turns clicks, thumb drags and keys into calls of SetPosition, which clamps the value, repaints
// and reports a change. Painting, hit testing and dragging share geometry(), so the thumb is
// grabbed where it is drawn. A drag begins in WMLButtonDown, which stores the grip in
// m_drag_offset, and lasts until WMLButtonUp sets it back to -1. This struct republishes the
// protected handlers so that the message table can name them.
struct ScrollBarAccess : TScrollBar {
  using TScrollBar::WMKeyDown;
  using TScrollBar::WMLButtonDown;
  using TScrollBar::WMLButtonUp;
  using TScrollBar::WMMouseMove;
};

namespace {

constexpr std::string_view kKindNames[] = {"sbHorizontal", "sbVertical"};

const TPropInfo kScrollBarProps[] = {
    EnumProp<&TScrollBar::Kind, &TScrollBar::SetKind>("Kind", kKindNames),
    IntProp<&TScrollBar::Min, &TScrollBar::SetMin>("Min"),
    IntProp<&TScrollBar::Max, &TScrollBar::SetMax>("Max"),
    IntProp<&TScrollBar::Position, &TScrollBar::SetPosition>("Position"),
    IntProp<&TScrollBar::SmallChange, &TScrollBar::SetSmallChange>("SmallChange"),
    IntProp<&TScrollBar::LargeChange, &TScrollBar::SetLargeChange>("LargeChange"),
    IntProp<&TScrollBar::PageSize, &TScrollBar::SetPageSize>("PageSize"),
    MethodProp<&TScrollBar::OnChange, &TScrollBar::SetOnChange>("OnChange"),
};
const TMessageEntry kScrollBarMessages[] = {
    MessageHandler<&ScrollBarAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&ScrollBarAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&ScrollBarAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&ScrollBarAccess::WMKeyDown>(WM_KEYDOWN),
};

TPoint point_of(LPARAM l) {
  // The casts to SHORT keep the sign: with the mouse captured, a point left of or above the bar
  // has negative coordinates.
  return TPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}

}  // namespace

VCL_DEFINE_CLASS(TScrollBar, TWinControl, .Construct = &ConstructComponent<TScrollBar>,
                 VCL_TABLE(Props, kScrollBarProps), VCL_TABLE(Messages, kScrollBarMessages))

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 16);
  SetTabStop(true);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == m_kind) return;
  m_kind = Value;
  // A default bar of 121 x 16 becomes 16 x 121. While loading the size stays, so stored bounds are
  // not turned round.
  if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TScrollBar::SetMin(int Value) {
  m_min = Value;
  // A minimum above the maximum pushes the maximum up with it, so Min <= Max holds for the clamps
  // below; SetMax does the reverse.
  m_max = std::max(m_max, m_min);
  SetPosition(m_position);
  Invalidate();
}

void TScrollBar::SetMax(int Value) {
  m_max = Value;
  m_min = std::min(m_min, m_max);
  SetPosition(m_position);
  Invalidate();
}

void TScrollBar::SetPageSize(int Value) {
  // At most the number of positions: 101 for a range of 0 to 100.
  m_page_size = std::clamp(Value, 0, m_max - m_min + 1);
  SetPosition(m_position);
  Invalidate();
}

void TScrollBar::SetPosition(int Value) {
  // With 0 to 100 and a page of 10 the last position is 91, where the page shows 91 to 100. The
  // inner max keeps the upper limit from falling below Min, as std::clamp requires.
  Value = std::clamp(Value, m_min, std::max(m_min, m_max - std::max(m_page_size - 1, 0)));
  if (Value == m_position) return;
  m_position = Value;
  Invalidate();
  // Runs after m_position is set, so a handler reads the new value; an unchanged value returned
  // earlier without an event.
  m_on_change(this);
}

// The thumb is as long as the page is of the range (at least 8 pixels; a button's length without a
// page), placed by the position along the track between the arrow buttons.
TScrollBar::Geometry TScrollBar::geometry() const {
  const bool vertical = m_kind == sbVertical;
  const int length = vertical ? Height() : Width();
  const int breadth = vertical ? Width() : Height();
  // A bar shorter than two full buttons splits its length between them, leaving little or no
  // track.
  const int button = std::min(breadth, length / 2);
  const int track = length - 2 * button;
  const std::int64_t span = static_cast<std::int64_t>(m_max) - m_min + 1;
  int thumb = m_page_size > 0 ? static_cast<int>(track * m_page_size / span) : button;
  // For 121 x 16, 0 to 100 and a page of 10, the track is 89 and the thumb 89 * 10 / 101 = 8. A
  // track under 8 pixels is filled by the thumb.
  thumb = std::clamp(thumb, std::min(8, track), std::max(track, 0));
  // The distance between the first and last position SetPosition allows: 101 - 10 = 91 in that
  // example. At 91 the thumb starts at 16 + 81 = 97 and ends at 105, where the far button begins.
  const std::int64_t travel = span - std::max(m_page_size, 1);
  const int at = travel <= 0 ? 0 : static_cast<int>((track - thumb) * (m_position - m_min) / travel);
  return Geometry{length, button, button + at, thumb};
}

void TScrollBar::PaintWindow(HDC DC) {
  const Geometry g = geometry();
  const bool vertical = m_kind == sbVertical;
  // The platform's drawing of a window's scroll bars, fed with a range and page that put the thumb
  // where geometry() has it.
  const int track = g.length - 2 * g.button;
  // These are pixels of the track, not positions. The lower bound of 1 keeps range and page
  // positive when the track is empty.
  const int range = std::max(track, 1);
  const int page = std::max(g.thumb, 1);
  const int position = track - g.thumb > 0 ? (g.thumb_at - g.button) : 0;
  vcl::draw_scroll_bar(DC, RECT{0, 0, Width(), Height()}, vertical, Enabled() && track > 0, range, page,
                       position);
}

void TScrollBar::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  // The arrow and page keys reach the bar once it has the focus.
  if (HandleAllocated()) ::SetFocus(Handle());
  const TPoint p = point_of(Message.LParam);
  const int at = m_kind == sbVertical ? p.Y : p.X;
  const Geometry g = geometry();
  if (at < g.button) {
    SetPosition(m_position - m_small_change);
  } else if (at >= g.length - g.button) {
    SetPosition(m_position + m_small_change);
  } else if (at < g.thumb_at) {
    SetPosition(m_position - m_large_change);
  } else if (at >= g.thumb_at + g.thumb) {
    SetPosition(m_position + m_large_change);
  } else {
    // Zero or more, since the point is not before the thumb; that leaves -1 free to mean no drag.
    m_drag_offset = at - g.thumb_at;
    if (HandleAllocated()) SetCapture(Handle());
  }
}

void TScrollBar::WMMouseMove(TMessage& Message) {
  if (m_drag_offset < 0) return;
  const TPoint p = point_of(Message.LParam);
  const Geometry g = geometry();
  // The room the thumb can move in, the track less the thumb itself.
  const int track = g.length - 2 * g.button - g.thumb;
  if (track <= 0) return;
  const int thumb_at = std::clamp((m_kind == sbVertical ? p.Y : p.X) - m_drag_offset - g.button, 0, track);
  const std::int64_t travel = static_cast<std::int64_t>(m_max) - m_min + 1 - std::max(m_page_size, 1);
  // Reverses geometry() with rounding. Without a page the default bar has 73 pixels of room and
  // 100 steps: pixel 36 gives (3600 + 36) / 73 = 49, and pixel 73 gives 100.
  SetPosition(m_min + static_cast<int>((travel * thumb_at + track / 2) / track));
}

void TScrollBar::WMLButtonUp(TMessage&) {
  if (m_drag_offset >= 0 && GetCapture() == Handle()) ReleaseCapture();
  m_drag_offset = -1;
}

void TScrollBar::WMKeyDown(TMessage& Message) {
  switch (Message.WParam) {
    case VK_LEFT:
    case VK_UP:
      SetPosition(m_position - m_small_change);
      return;
    case VK_RIGHT:
    case VK_DOWN:
      SetPosition(m_position + m_small_change);
      return;
    case VK_PRIOR:
      SetPosition(m_position - m_large_change);
      return;
    case VK_NEXT:
      SetPosition(m_position + m_large_change);
      return;
    case VK_HOME:
      SetPosition(m_min);
      return;
    case VK_END:
      // SetPosition brings this down to the last position that shows a full page.
      SetPosition(m_max);
      return;
  }
  // Keys the bar does not use go on to the base class.
  TWinControl::WMKeyDown(Message);
}
