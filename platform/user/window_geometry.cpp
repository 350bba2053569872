// Window geometry: positions, sizes, client areas and conversions between coordinate spaces.
#include <algorithm>

#include "platform/user/menu_api.h"
#include "platform/user/window_table.h"

namespace {

using user::Window;

// Keeps each window's rectangle and converts it between coordinate spaces. A stored rectangle is
// relative to the parent's client area, or to the screen when no parent is found, so the queries
// climb the parent chain through two mutually recursive helpers that add up offsets and frame
// insets. SetWindowPos does the writing here, and MoveWindow goes through it. Since it sends
// messages synchronously, a handler can destroy the window midway, and the handle must be checked
// again before further work.
Window* window(HWND hwnd) { return user::WindowTable::instance().find(hwnd); }

POINT screen_origin(const Window& w);

// The client area's top-left corner in screen coordinates.
POINT client_origin(const Window& w) {
  const POINT o = screen_origin(w);
  const RECT in = user::window_insets(w);
  return POINT{o.x + in.left, o.y + in.top};
}

// Recurses through client_origin until a parent lookup fails. A child at left 10 in a parent at
// screen left 100 with a left inset of 3 starts at 100 + 3 + 10 = 113.
POINT screen_origin(const Window& w) {
  Window* p = window(w.parent);
  if (p == nullptr) return POINT{w.rect.left, w.rect.top};
  const POINT o = client_origin(*p);
  return POINT{o.x + w.rect.left, o.y + w.rect.top};
}

// The platform moves a window's pixels with it, its child windows' included; here they are painted
// again where they now lie.
void invalidate_descendants(HWND hwnd) {
  for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    InvalidateRect(c, nullptr, TRUE);
    invalidate_descendants(c);
  }
}

}  // namespace

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  Window* w = window(hWnd);
  if (w == nullptr) return FALSE;
  // The old rectangle decides later which messages and repaints are due, as w->rect is overwritten
  // before them.
  const RECT old = w->rect;
  RECT r = old;
  if ((uFlags & SWP_NOMOVE) == 0) {
    // The far edges are computed first, while r still holds the old near edges: left 10, right 110
    // and X 50 give right 50 + 100 = 150.
    r.right = X + (r.right - r.left);
    r.bottom = Y + (r.bottom - r.top);
    r.left = X;
    r.top = Y;
  }
  if ((uFlags & SWP_NOSIZE) == 0) {
    // Sizing starts from the possibly moved corner; a negative size becomes 0, so the rectangle
    // never inverts.
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  // Stored before any message goes out, so that handlers asking for the geometry see the new one.
  w->rect = r;
  // The only stacking recorded here is the topmost bit of parentless windows; other
  // hWndInsertAfter values leave it alone.
  if ((uFlags & SWP_NOZORDER) == 0 && w->parent == nullptr) {
    if (hWndInsertAfter == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
    if (hWndInsertAfter == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
  }
  if (r.left != old.left || r.top != old.top) {
    // Each coordinate is cut to 16 bits: -5 travels as 0xFFFB, so a receiver must sign-extend it.
    SendMessageW(hWnd, WM_MOVE, 0,
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(r.left), static_cast<WORD>(r.top))));
  }
  // The WM_MOVE handler may have destroyed the window; w must not be used from here on.
  if (!IsWindow(hWnd)) return TRUE;
  if (r.right - r.left != old.right - old.left || r.bottom - r.top != old.bottom - old.top) {
    // The outer size decides whether WM_SIZE is sent, but the message carries the client size.
    RECT client{};
    GetClientRect(hWnd, &client);
    SendMessageW(
        hWnd, WM_SIZE, SIZE_RESTORED,
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom))));
  }
  if ((uFlags & SWP_SHOWWINDOW) != 0) ShowWindow(hWnd, SW_SHOWNA);
  if ((uFlags & SWP_HIDEWINDOW) != 0) ShowWindow(hWnd, SW_HIDE);
  if (IsWindow(hWnd)) {
    if ((uFlags & SWP_NOREDRAW) == 0) {
      InvalidateRect(hWnd, nullptr, TRUE);
      // With an unchanged rectangle the child windows have not shifted, so only the window itself
      // is repainted.
      if (r.left != old.left || r.top != old.top || r.right != old.right || r.bottom != old.bottom)
        invalidate_descendants(hWnd);
    }
    // The surface is told even under SWP_NOREDRAW, which only holds back the invalidation.
    user::window_surface().window_changed(hWnd);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  // The nullptr has the same value as HWND_TOP, but SWP_NOZORDER makes it ignored.
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Window* w = window(hWnd);
  if (w == nullptr || lpRect == nullptr) return FALSE;
  const POINT o = screen_origin(*w);
  *lpRect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* w = window(hWnd);
  if (w == nullptr || lpRect == nullptr) return FALSE;
  const RECT in = user::window_insets(*w);
  // Insets can exceed a tiny window: width 4 with insets of 3 and 3 gives -2, which is reported as
  // 0.
  const int width = (w->rect.right - w->rect.left) - in.left - in.right;
  const int height = (w->rect.bottom - w->rect.top) - in.top - in.bottom;
  *lpRect = RECT{0, 0, std::max(width, 0), std::max(height, 0)};
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  Window* w = window(hWnd);
  if (w == nullptr || lpPoint == nullptr) return FALSE;
  const POINT o = client_origin(*w);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  Window* w = window(hWnd);
  if (w == nullptr || lpPoint == nullptr) return FALSE;
  const POINT o = client_origin(*w);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from{0, 0};
  POINT to{0, 0};
  if (hWndFrom != nullptr) {
    Window* w = window(hWndFrom);
    // A bad handle leaves the points untouched; the 0 returned looks the same as a zero offset.
    if (w == nullptr) return 0;
    from = client_origin(*w);
  }
  if (hWndTo != nullptr) {
    Window* w = window(hWndTo);
    if (w == nullptr) return 0;
    to = client_origin(*w);
  }
  // One offset serves all points: from an origin at (100, 50) to one at (30, 20), each point moves
  // by (70, 30).
  const int dx = from.x - to.x;
  const int dy = from.y - to.y;
  for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (lpRect == nullptr) return FALSE;
  // Scroll bars are not counted, as on the platform.
  const RECT in = user::nonclient_insets(dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle);
  lpRect->left -= in.left;
  lpRect->top -= in.top + (bMenu ? GetSystemMetrics(SM_CYMENU) : 0);
  lpRect->right += in.right;
  lpRect->bottom += in.bottom;
  return TRUE;
}
