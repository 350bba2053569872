// The scrolling controls' scroll requests and the mouse on their window scroll bars and wheel.
#include <algorithm>

#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/view_paint.h"

namespace {

// Lines the wheel scrolls a notch, the platform's default.
constexpr int kWheelLines = 3;

// A mouse point reduced to the one dimension that matters for a bar.
struct BarGeometry {
  int along;   // the point's place along the bar, from its top or left end
  int length;  // the bar's length
};

// Each bar runs along the client area's edge, so the client coordinate serves as the place along
// the bar and the client size as its length.
BarGeometry bar_geometry(const TScrollingWinControl& control, const TControlScrollBar& bar, const TPoint& p) {
  const TRect client = control.ClientRect();
  if (bar.Kind() == sbVertical) return {p.Y, client.Height()};
  return {p.X, client.Width()};
}

}  // namespace

// Window scroll bars lie outside the client area: the vertical one from the client width on, the
// horizontal one from the client height on. The corner where they meet belongs to neither, as each
// test also limits the other coordinate.
TControlScrollBar* TScrollingWinControl::bar_at(const TPoint& P) const {
  const TRect client = ClientRect();
  if (P.X >= client.Width() && P.Y >= 0 && P.Y < client.Height() && m_vert->IsScrollBarVisible())
    return m_vert.get();
  if (P.Y >= client.Height() && P.X >= 0 && P.X < client.Width() && m_horz->IsScrollBarVisible())
    return m_horz.get();
  return nullptr;
}

void TScrollingWinControl::WMScroll(TMessage& Message) {
  TControlScrollBar* bar = Message.Msg == WM_VSCROLL ? m_vert.get() : m_horz.get();
  const TRect client = ClientRect();
  // A page is the visible extent in the bar's direction.
  const int page = bar->Kind() == sbVertical ? client.Height() : client.Width();
  const int at = bar->Position();
  const auto wparam = static_cast<DWORD_PTR>(Message.WParam);
  switch (LOWORD(wparam)) {
    case SB_LINEUP:
      return bar->SetPosition(at - bar->Increment());
    case SB_LINEDOWN:
      return bar->SetPosition(at + bar->Increment());
    case SB_PAGEUP:
      return bar->SetPosition(at - page);
    case SB_PAGEDOWN:
      return bar->SetPosition(at + page);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The message carries the position in 16 bits, so this path reaches positions up to 65535.
      return bar->SetPosition(HIWORD(wparam));
    case SB_TOP:
      return bar->SetPosition(0);
    case SB_BOTTOM:
      return bar->SetPosition(bar->Range());
    default:
      // SB_ENDSCROLL, which WMLButtonUp sends, ends here and moves nothing.
      return;
  }
}

void TScrollingWinControl::WMMouseWheel(TMessage& Message) {
  if (!m_vert->IsScrollBarVisible()) return DefaultHandler(Message);
  // The delta is signed; a positive one, the wheel turned away from the user, lowers the position.
  const auto delta = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.WParam)));
  // Multiplying before dividing keeps part notches: with an increment of 8 a full notch of 120
  // moves 24 pixels, and a delta of 40 moves 8.
  m_vert->SetPosition(m_vert->Position() - delta * kWheelLines * m_vert->Increment() / WHEEL_DELTA);
  Message.Result = 0;
}

void TScrollingWinControl::WMLButtonDown(TMessage& Message) {
  const TPoint p = vcl::point_of(Message.LParam);
  TControlScrollBar* bar = bar_at(p);
  if (bar == nullptr) return WMMouse(Message);
  const bool vertical = bar->Kind() == sbVertical;
  int range = 0;
  int page = 0;
  int position = 0;
  ScrollBarState(vertical, range, page, position);
  const BarGeometry g = bar_geometry(*this, *bar, p);
  const vcl::ScrollThumb thumb = vcl::scroll_thumb(g.length, range, page, position);
  if (thumb.length > 0 && g.along >= thumb.at && g.along < thumb.at + thumb.length) {
    // The thumb follows the mouse until the button comes up, wherever the mouse goes.
    m_dragged = bar;
    // Remembers where the thumb was taken, so it does not jump under the mouse on the first move.
    m_drag_offset = g.along - thumb.at;
    if (HandleAllocated()) SetCapture(Handle());
    return;
  }
  const WORD code =
      vcl::scroll_request_at(g.along, g.length, vcl::scroll_thumb_middle(g.length, range, page, position));
  // Goes out as a scroll message, so a click takes the same route through WMScroll as other scroll
  // requests.
  Perform(vertical ? WM_VSCROLL : WM_HSCROLL, code, 0);
}

void TScrollingWinControl::WMMouseMove(TMessage& Message) {
  if (m_dragged != nullptr && (Message.WParam & MK_LBUTTON) == 0) {
    // The button came up where this window did not hear it (the capture was taken away): the drag ends.
    m_dragged = nullptr;
    if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  }
  if (m_dragged == nullptr) return TWinControl::WMMouseMove(Message);
  const bool vertical = m_dragged->Kind() == sbVertical;
  int range = 0;
  int page = 0;
  int position = 0;
  // Range, page and position are asked for anew on each move, since scrolling has changed the
  // position meanwhile.
  if (!ScrollBarState(vertical, range, page, position)) return;
  const BarGeometry g = bar_geometry(*this, *m_dragged, vcl::point_of(Message.LParam));
  const vcl::ScrollThumb thumb = vcl::scroll_thumb(g.length, range, page, position);
  const int button = std::min(vcl::kScrollBarSize, g.length / 2);
  const int travel = g.length - 2 * button - thumb.length;
  if (thumb.length == 0 || travel <= 0) return;
  // The thumb's offset from the first button, held within its travel when the mouse goes past
  // either end.
  const int thumb_at = std::clamp(g.along - m_drag_offset - button, 0, travel);
  // Maps that offset to a position, rounded. With a range of 500, a page of 200 and a travel of
  // 100, offset 50 gives (15000 + 50) / 100 = 150, and offset 100 gives 300, the last full page.
  const auto to =
      static_cast<int>((static_cast<std::int64_t>(range - page) * thumb_at + travel / 2) / travel);
  // WMScroll reads the position back from the high word.
  Perform(vertical ? WM_VSCROLL : WM_HSCROLL,
          static_cast<WPARAM>(MAKELONG(SB_THUMBTRACK, static_cast<WORD>(to))), 0);
}

void TScrollingWinControl::WMLButtonUp(TMessage& Message) {
  if (m_dragged == nullptr) return WMMouse(Message);
  // Read before m_dragged is cleared, because the closing SB_ENDSCROLL still needs the direction.
  const bool vertical = m_dragged->Kind() == sbVertical;
  m_dragged = nullptr;
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  Perform(vertical ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, 0);
}
