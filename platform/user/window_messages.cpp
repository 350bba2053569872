// The message queue and message delivery: posting, peeking with filters, dispatching and sending.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>

#include "platform/kernel/unicode.h"
#include "platform/user/menu_api.h"
#include "platform/user/window_table.h"

namespace user {

namespace {

// Holds the input state shared by all windows and moves messages from their sources to window
// procedures. PeekMessageW looks at posted messages first, then a pending quit, then windows that
// need painting, then due timers, and GetMessageW repeats it with WaitMessage until something
// arrives. DispatchMessageW hands the result to SendMessageW, which calls the procedure directly,
// and DefWindowProcW answers what procedures pass on. Painting is no queued message but a flag on
// the window, set by InvalidateRect and cleared by BeginPaint or ValidateRect.
struct Queue {
  std::deque<MSG> messages;
  // Kept outside the deque so that WM_QUIT is delivered only after the posted messages that pass
  // the same filter.
  bool quit_posted = false;
  int quit_code = 0;
  // A counter that stands in for the message time. It grows by one per message, so it gives an
  // order and not a duration.
  DWORD clock = 0;
  // These handles may outlive their windows; the getters below clear a dead one when asked.
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  // Indexed by virtual key. It changes when a key message is removed from the queue, not when the
  // key is pressed.
  std::array<bool, 256> keys_down{};
};

Queue& queue() {
  static Queue q;
  return q;
}

// The window filter of PeekMessageW: a window takes its own messages and those of its child windows.
bool window_passes(HWND msg_hwnd, HWND filter) {
  if (filter == nullptr) return true;
  // The filter -1 selects messages that belong to no window.
  if (filter == reinterpret_cast<HWND>(-1)) return msg_hwnd == nullptr;
  return msg_hwnd == filter || IsChild(filter, msg_hwnd) != FALSE;
}

bool number_passes(UINT msg, UINT min, UINT max) {
  // Two zeros mean no limit. Otherwise both ends are included, so a range of 5 to 5 passes just
  // the number 5.
  return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

// A mouse press that the caller is about to take waits in the queue. The press may move the focus, and
// the platform turns the keys that came after it into messages for the focus only as they are taken;
// so the display's further input is read once the press is taken.
bool press_waits(HWND filter, UINT min, UINT max) {
  return std::any_of(queue().messages.begin(), queue().messages.end(), [&](const MSG& m) {
    const bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN ||
                       m.message == WM_MBUTTONDOWN || m.message == WM_LBUTTONDBLCLK;
    return press && window_passes(m.hwnd, filter) && number_passes(m.message, min, max);
  });
}

// A visible window passing the filter that waits for paint, parents before children.
HWND window_needing_paint(HWND filter) {
  auto& table = WindowTable::instance();
  for (HWND hwnd : table.all()) {
    Window* w = table.find(hwnd);
    // A hidden window is skipped but keeps its flag, so it is painted once it becomes visible.
    if (w != nullptr && w->needs_paint && IsWindowVisible(hwnd) && window_passes(hwnd, filter)) return hwnd;
  }
  return nullptr;
}

}  // namespace

// Run by DestroyWindow before the handle leaves the table, so that the queue holds nothing for a
// window that no longer exists.
void drop_queued_messages(HWND hwnd) {
  std::erase_if(queue().messages, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

namespace testing {

std::size_t queued_messages() { return queue().messages.size(); }

void clear_message_queue() {
  queue().messages.clear();
  queue().quit_posted = false;
}

}  // namespace testing

}  // namespace user

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed: the message is queued without a target and DispatchMessageW later
  // drops it, unless it is a timer message with a callback.
  if (hWnd != nullptr && !IsWindow(hWnd)) return FALSE;
  auto& q = user::queue();
  q.messages.push_back(MSG{hWnd, Msg, wParam, lParam, ++q.clock, POINT{0, 0}});
  return TRUE;
}

// Sets a flag, so repeated calls before the quit is taken yield a single WM_QUIT with the last
// code.
void PostQuitMessage(int nExitCode) {
  user::queue().quit_posted = true;
  user::queue().quit_code = nExitCode;
}

// The order of the steps is the priority of the sources; a later source is reached only when the
// earlier ones have nothing that passes the filter.
BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (lpMsg == nullptr) return FALSE;
  // Fetches new display input before the search, so that it can be returned by this same call.
  if (!user::press_waits(hWnd, wMsgFilterMin, wMsgFilterMax)) user::window_surface().poll_messages();
  auto& q = user::queue();
  auto it = std::find_if(q.messages.begin(), q.messages.end(), [&](const MSG& m) {
    return user::window_passes(m.hwnd, hWnd) && user::number_passes(m.message, wMsgFilterMin, wMsgFilterMax);
  });
  if (it != q.messages.end()) {
    *lpMsg = *it;
    // Without PM_REMOVE the message stays queued and the key state is untouched, so the next call
    // finds it again.
    if ((wRemoveMsg & PM_REMOVE) != 0) {
      q.messages.erase(it);
      // The key state follows the keyboard messages as the program takes them.
      if ((lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_KEYUP) && lpMsg->wParam < 256)
        q.keys_down[lpMsg->wParam] = lpMsg->message == WM_KEYDOWN;
    }
    return TRUE;
  }
  // Quit belongs to no window, so a filter naming a particular window does not receive it. The
  // flag then stays set for a later call.
  if (q.quit_posted && (hWnd == nullptr || hWnd == reinterpret_cast<HWND>(-1)) &&
      user::number_passes(WM_QUIT, wMsgFilterMin, wMsgFilterMax)) {
    *lpMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, ++q.clock, POINT{0, 0}};
    if ((wRemoveMsg & PM_REMOVE) != 0) q.quit_posted = false;
    return TRUE;
  }
  if (user::number_passes(WM_PAINT, wMsgFilterMin, wMsgFilterMax)) {
    // PM_REMOVE has no effect here. The same window is reported again until its flag is cleared,
    // so a WM_PAINT handler that never validates keeps the timers below from being reached.
    if (HWND paint = user::window_needing_paint(hWnd)) {
      *lpMsg = MSG{paint, WM_PAINT, 0, 0, ++q.clock, POINT{0, 0}};
      return TRUE;
    }
  }
  if (user::take_due_timer(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)) {
    // Stamps the timer message from the same counter as the others, so that times keep rising
    // across all sources.
    lpMsg->time = ++q.clock;
    return TRUE;
  }
  return FALSE;
}

// Returns FALSE for WM_QUIT, which ends the usual message loop, and -1 for a null pointer.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) return -1;
  for (;;) {
    if (PeekMessageW(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    }
    // When waiting fails, no message can be expected any more; the WM_QUIT made below, with code
    // 0, lets the caller's loop end instead of spinning.
    if (!WaitMessage()) break;
  }
  *lpMsg = MSG{nullptr, WM_QUIT, 0, 0, 0, POINT{0, 0}};
  return FALSE;
}

// A due timer's message is waiting already; a timer due later bounds the wait.
BOOL WaitMessage() {
  // Zero means a timer is due now, a negative value that there is none to wait for. With 250, the
  // surface waits with that as its limit.
  const int due = user::next_timer_due_ms();
  if (due == 0) return TRUE;
  auto& surface = user::window_surface();
  return (due < 0 ? surface.wait_for_messages() : surface.wait_for_messages_until(due)) ? TRUE : FALSE;
}
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg == nullptr) return 0;
  // A timer with a callback keeps it in lParam. It is called directly, so the window procedure
  // does not see this message, and the window may be null.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
    return 0;
  }
  if (lpMsg->hwnd == nullptr) return 0;
  return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// Runs the procedure at once, on the caller's stack and ahead of anything queued. The handler may
// destroy windows, so callers must not rely on Window pointers they held before.
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hWnd, Msg, wParam, lParam);
}

// Calls the given procedure without consulting the table, which lets a replacement procedure pass
// messages to the one it replaced.
LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (lpPrevWndFunc == nullptr) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr) return 0;
  switch (Msg) {
    case WM_NCCREATE:
      // CreateWindowExW takes FALSE as a refusal, so without this case windows with the default
      // procedure could not be created.
      return TRUE;
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      // Null clears the text. The string is copied, so the caller's buffer is free after the call.
      w->text = text == nullptr ? std::u16string() : std::u16string(text, kernel::wide_length(text));
      user::window_surface().window_changed(hWnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<LPWSTR>(lParam);
      // A size of 0 must be caught here, since wParam - 1 would wrap to a huge number below.
      if (out == nullptr || wParam == 0) return 0;
      // wParam counts the terminator: for a text of 10 units and wParam = 5, 4 are copied and 4 is
      // returned.
      const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
      std::copy_n(w->text.begin(), n, out);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      // The terminator is not counted, so a buffer for WM_GETTEXT needs one more place.
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      // The empty paint clears needs_paint; otherwise PeekMessageW would report the same window
      // again and again.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 0;
    case WM_CLOSE:
      // The window w points to may be gone after this call, so it is not used again.
      DestroyWindow(hWnd);
      return 0;
    case WM_RBUTTONUP: {
      // A right click asks for a context menu at the mouse, in screen coordinates.
      POINT p{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
              static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))};
      // The mouse position arrives as signed 16-bit halves relative to the client area, so 0xFFFB
      // means -5, left of or above it. WM_CONTEXTMENU carries screen coordinates.
      ClientToScreen(hWnd, &p);
      // Sent to the window itself, so its own procedure gets the first chance to show a menu
      // before the default case hands the message to the parent.
      SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd),
                   static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // A child window that shows no menu of its own, or scrolls nothing with the wheel, passes the
      // message to its parent.
      if ((w->style & WS_CHILD) != 0 && w->parent != nullptr)
        return SendMessageW(w->parent, Msg, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

// Marks the whole window, whatever rectangle is given. No message is queued, so several calls
// before the next paint lead to a single WM_PAINT.
BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr) return FALSE;
  w->needs_paint = true;
  user::window_surface().window_changed(hWnd);
  return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT*) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr) return FALSE;
  w->needs_paint = false;
  return TRUE;
}

// Gives the whole client area when a paint is pending, as no smaller region is recorded. Asking
// does not clear the flag.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr || !w->needs_paint) {
    if (lpRect != nullptr) *lpRect = RECT{0, 0, 0, 0};
    return FALSE;
  }
  if (lpRect != nullptr) GetClientRect(hWnd, lpRect);
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr) return FALSE;
  // Paints immediately, without waiting for the message loop, and only if a paint is pending.
  if (w->needs_paint) SendMessageW(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
  if (!IsWindow(hWnd) || lpPaint == nullptr) return nullptr;
  // Cleared before drawing starts, so that an InvalidateRect during the paint is kept and causes
  // another WM_PAINT.
  ValidateRect(hWnd, nullptr);
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = user::window_surface().paint_dc(hWnd);
  lpPaint->fErase = TRUE;
  GetClientRect(hWnd, &lpPaint->rcPaint);
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (lpPaint == nullptr || lpPaint->hdc == nullptr) return FALSE;
  // Returns the DC to the surface that supplied it, so a successful BeginPaint needs a matching
  // EndPaint.
  user::window_surface().release_paint_dc(hWnd, lpPaint->hdc);
  return TRUE;
}

HWND SetFocus(HWND hWnd) {
  auto& q = user::queue();
  const HWND old = q.focus;
  // A dead or disabled window is refused and the focus stays where it was. Null is accepted and
  // takes the focus away.
  if (hWnd != nullptr && (!IsWindow(hWnd) || !IsWindowEnabled(hWnd))) return nullptr;
  if (old == hWnd) return old;
  // Stored before the messages go out, so that handlers calling GetFocus see the new window. The
  // old window hears of the loss before the new one hears of the gain.
  q.focus = hWnd;
  if (old != nullptr && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (hWnd != nullptr) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  auto& q = user::queue();
  // Nothing resets the field when a window leaves the table, so a dead handle is cleared here on
  // the next request.
  if (q.focus != nullptr && !IsWindow(q.focus)) q.focus = nullptr;
  return q.focus;
}

HWND SetActiveWindow(HWND hWnd) {
  auto& q = user::queue();
  const HWND old = q.active;
  if (hWnd != nullptr && !IsWindow(hWnd)) return nullptr;
  // Only records the handle; no message is sent and the focus does not move.
  q.active = hWnd;
  return old;
}

HWND GetActiveWindow() {
  auto& q = user::queue();
  if (q.active != nullptr && !IsWindow(q.active)) q.active = nullptr;
  return q.active;
}

// The result tells whether the window exists. Null clears the active window and still returns
// FALSE.
BOOL SetForegroundWindow(HWND hWnd) { return SetActiveWindow(hWnd), IsWindow(hWnd); }

HWND SetCapture(HWND hWnd) {
  auto& q = user::queue();
  // Goes through GetCapture so that a window already destroyed is not returned as the previous
  // holder.
  const HWND old = GetCapture();
  // A handle that names no window releases the capture instead of leaving the old one in place.
  q.capture = IsWindow(hWnd) ? hWnd : nullptr;
  return old;
}

HWND GetCapture() {
  auto& q = user::queue();
  if (q.capture != nullptr && !IsWindow(q.capture)) q.capture = nullptr;
  return q.capture;
}

BOOL ReleaseCapture() {
  user::queue().capture = nullptr;
  return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR lpCursorName) {
  // The system cursors are known by their numbers; the number is the handle.
  const auto id = reinterpret_cast<std::uintptr_t>(lpCursorName);
  for (LPCWSTR known : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_HAND}) {
    if (reinterpret_cast<std::uintptr_t>(known) == id) return reinterpret_cast<HCURSOR>(id);
  }
  return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor) {
  auto& q = user::queue();
  const HCURSOR old = q.cursor;
  // The surface is told only of real changes, so setting the same cursor on each mouse move costs
  // nothing there.
  if (hCursor != old) {
    q.cursor = hCursor;
    user::window_surface().cursor_changed(hCursor);
  }
  return old;
}

HCURSOR GetCursor() { return user::queue().cursor; }

SHORT GetKeyState(int nVirtKey) {
  if (nVirtKey < 0 || nVirtKey >= 256) return 0;
  // A held key gives 0x8000, which is negative as a SHORT, so callers can test for a value below
  // zero.
  return user::queue().keys_down[static_cast<std::size_t>(nVirtKey)] ? static_cast<SHORT>(0x8000) : SHORT{0};
}
