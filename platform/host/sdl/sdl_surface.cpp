// The SDL display host's surface: frames, painting leases, presenting, and input turned into messages.
#include "platform/host/sdl/sdl_surface.h"

#include <algorithm>

#include "platform/gdi/gdi_guards.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/unicode.h"
#include "platform/user/draw.h"
#include "platform/user/menu_api.h"

namespace host {

namespace {

bool is_child(HWND h) { return (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & WS_CHILD) != 0; }

HWND root_of(HWND h) {
  while (h != nullptr && is_child(h)) h = GetParent(h);
  return h;
}

std::string title_of(HWND h) {
  std::u16string text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(h), 0)) + 1, u'\0');
  const int n = GetWindowTextW(h, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(n, 0)));
  return kernel::to_utf8(text);
}

POINT client_origin(HWND h) {
  POINT p{0, 0};
  ClientToScreen(h, &p);
  return p;
}

// A top-level window's menu bar shows with its client area: the display window holds both, the bar in
// its top rows.
int menu_bar_height(HWND root) { return GetMenu(root) != nullptr ? GetSystemMetrics(SM_CYMENU) : 0; }

// A top-level window's scroll bars show with its client area too, right of it and below it: the
// window's frame and caption are the window manager's.
SIZE scroll_bar_room(HWND root) {
  const auto style = static_cast<DWORD>(GetWindowLongW(root, GWL_STYLE));
  return SIZE{(style & WS_VSCROLL) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0,
              (style & WS_HSCROLL) != 0 ? GetSystemMetrics(SM_CYHSCROLL) : 0};
}

// The size of a top-level window's display window: its menu bar, client area and scroll bars.
SIZE display_size(HWND root) {
  RECT client{};
  GetClientRect(root, &client);
  const SIZE bars = scroll_bar_room(root);
  return SIZE{std::max<LONG>(client.right + bars.cx, 1),
              std::max<LONG>(client.bottom + menu_bar_height(root) + bars.cy, 1)};
}

// The screen point the display window of a top-level window starts at: its menu bar, else its client area.
POINT display_origin(HWND root) {
  POINT p = client_origin(root);
  p.y -= menu_bar_height(root);
  return p;
}

// A window's outer rectangle in the coordinates of its root's display window.
RECT rect_in_root(HWND h, HWND root) {
  RECT r{};
  GetWindowRect(h, &r);
  const POINT o = display_origin(root);
  OffsetRect(&r, -o.x, -o.y);
  return r;
}

RECT client_in_root(HWND h, HWND root) {
  RECT r{};
  GetClientRect(h, &r);
  const POINT o = client_origin(h);
  const POINT base = display_origin(root);
  OffsetRect(&r, o.x - base.x, o.y - base.y);
  return r;
}

void invalidate_tree(HWND h) {
  InvalidateRect(h, nullptr, TRUE);
  for (HWND c = GetWindow(h, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) invalidate_tree(c);
}

bool enabled_chain(HWND h) {
  for (; h != nullptr; h = is_child(h) ? GetParent(h) : nullptr) {
    if (!IsWindowEnabled(h)) return false;
  }
  return true;
}

// Clips a DC in the root's client coordinates to what a window may paint: its rectangle inside every
// ancestor's client area, less the siblings above it and above each ancestor (and, for the client area,
// less its own visible children).
void clip_to_window(HDC dc, HWND h, HWND root, const RECT& area, bool exclude_children) {
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  for (HWND a = h; a != root && a != nullptr; a = GetParent(a)) {
    const HWND parent = GetParent(a);
    const RECT pc = client_in_root(parent, root);
    IntersectClipRect(dc, pc.left, pc.top, pc.right, pc.bottom);
    for (HWND s = GetWindow(a, GW_HWNDPREV); s != nullptr; s = GetWindow(s, GW_HWNDPREV)) {
      if (!IsWindowVisible(s)) continue;
      const RECT sr = rect_in_root(s, root);
      ExcludeClipRect(dc, sr.left, sr.top, sr.right, sr.bottom);
    }
  }
  if (!exclude_children) return;
  for (HWND c = GetWindow(h, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    const RECT cr = rect_in_root(c, root);
    ExcludeClipRect(dc, cr.left, cr.top, cr.right, cr.bottom);
  }
}

UINT virtual_key(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<UINT>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<UINT>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<UINT>(k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<UINT>(k - SDLK_KP_1);
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    case SDLK_KP_0:
      return VK_NUMPAD0;
    case SDLK_MINUS:
      return VK_OEM_MINUS;
    case SDLK_EQUALS:
      return VK_OEM_PLUS;
    case SDLK_COMMA:
      return VK_OEM_COMMA;
    case SDLK_PERIOD:
      return VK_OEM_PERIOD;
    default:
      return 0;
  }
}

// The characters that the platform's keyboard translation makes of keys that type no text.
WPARAM control_char(UINT vk) {
  switch (vk) {
    case VK_RETURN:
      return u'\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_TAB:
      return u'\t';
    case VK_BACK:
      return 0x08;
    default:
      return 0;
  }
}

// The buttons held (SDL's button mask; the mouse's current state when not given) and the modifier keys,
// as a mouse message's WPARAM.
WPARAM mouse_keys(std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr)) {
  WPARAM keys = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0) keys |= MK_LBUTTON;
  if ((buttons & SDL_BUTTON_RMASK) != 0) keys |= MK_RBUTTON;
  if ((buttons & SDL_BUTTON_MMASK) != 0) keys |= MK_MBUTTON;
  const SDL_Keymod mod = SDL_GetModState();
  if ((mod & KMOD_SHIFT) != 0) keys |= MK_SHIFT;
  if ((mod & KMOD_CTRL) != 0) keys |= MK_CONTROL;
  return keys;
}

LPARAM point_param(int x, int y) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
}

bool class_takes_double_clicks(HWND h) {
  WCHAR name[256];
  WNDCLASSW wc{};
  return GetClassNameW(h, name, 256) > 0 && GetClassInfoW(nullptr, name, &wc) != FALSE &&
         (wc.style & CS_DBLCLKS) != 0;
}

}  // namespace

SdlSurface::~SdlSurface() {
  for (auto& [root, f] : m_frames) drop_frame(f);
  for (auto& [id, c] : m_cursors) SDL_FreeCursor(c);
}

void SdlSurface::window_changed(HWND hwnd) { m_known.insert(root_of(hwnd)); }

void SdlSurface::window_destroyed(HWND hwnd) {
  m_known.erase(hwnd);
  if (auto it = m_frames.find(hwnd); it != m_frames.end()) {
    drop_frame(it->second);
    m_frames.erase(it);
  }
}

SDL_Window* SdlSurface::display_window(HWND root) const {
  auto it = m_frames.find(root);
  return it == m_frames.end() ? nullptr : it->second.window;
}

HWND SdlSurface::root_for(std::uint32_t window_id) const {
  for (const auto& [root, f] : m_frames) {
    if (SDL_GetWindowID(f.window) == window_id) return root;
  }
  return nullptr;
}

void SdlSurface::make_frame(HWND root, Frame& f) {
  const SIZE size = display_size(root);
  f.width = size.cx;
  f.height = size.cy;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = f.width;
  bmi.bmiHeader.biHeight = -f.height;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  f.dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  f.bits = static_cast<std::uint32_t*>(bits);
  if (f.bits != nullptr) std::fill_n(f.bits, static_cast<std::size_t>(f.width) * f.height, 0x00C0C0C0u);
  invalidate_tree(root);
}

void SdlSurface::drop_frame(Frame& f) {
  if (f.window != nullptr) SDL_DestroyWindow(f.window);
  if (f.dib != nullptr) DeleteObject(f.dib);
  f = Frame{};
}

// Brings the display's windows in line with the top-level windows: shown ones get a display window of
// their client size, at their place, with their title; hidden and destroyed ones lose it.
void SdlSurface::sync() {
  if (m_syncing) return;
  m_syncing = true;
  const std::set<HWND> known = m_known;
  for (HWND root : known) {
    if (!IsWindow(root) || is_child(root)) {
      m_known.erase(root);
      continue;
    }
    auto it = m_frames.find(root);
    if (!IsWindowVisible(root)) {
      if (it != m_frames.end()) {
        drop_frame(it->second);
        m_frames.erase(it);
      }
      continue;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongW(root, GWL_STYLE));
    const DWORD ex_style = static_cast<DWORD>(GetWindowLongW(root, GWL_EXSTYLE));
    const POINT at = display_origin(root);
    const SIZE size = display_size(root);
    const int width = size.cx;
    const int height = size.cy;
    if (it == m_frames.end()) {
      Frame f;
      f.title = title_of(root);
      Uint32 flags = SDL_WINDOW_HIDDEN;
      if ((style & WS_THICKFRAME) != 0) flags |= SDL_WINDOW_RESIZABLE;
      if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
      if ((ex_style & WS_EX_TOPMOST) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
      f.window = SDL_CreateWindow(f.title.c_str(), at.x, at.y, width, height, flags);
      if (f.window == nullptr) continue;
      f.placed = at;
      f.menu_bar = menu_bar_height(root);
      make_frame(root, f);
      SDL_ShowWindow(f.window);
      m_frames.emplace(root, f);
      continue;
    }
    Frame& f = it->second;
    // The frame may have changed while the window stayed shown.
    SDL_SetWindowResizable(f.window, (style & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(f.window, (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    const std::string title = title_of(root);
    if (title != f.title) {
      f.title = title;
      SDL_SetWindowTitle(f.window, title.c_str());
    }
    if (at.x != f.placed.x || at.y != f.placed.y) {
      f.placed = at;
      SDL_SetWindowPosition(f.window, at.x, at.y);
    }
    if (width != f.width || height != f.height) {
      SDL_SetWindowSize(f.window, width, height);
      if (f.dib != nullptr) DeleteObject(f.dib);
      make_frame(root, f);
    } else if (menu_bar_height(root) != f.menu_bar) {
      // The client area moved within the frame: every window paints again where it now lies.
      invalidate_tree(root);
    }
    f.menu_bar = menu_bar_height(root);
  }
  m_syncing = false;
}

HDC SdlSurface::paint_dc(HWND hwnd) {
  const HWND root = root_of(hwnd);
  m_known.insert(root);
  sync();
  auto it = m_frames.find(root);
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nullptr;
  if (it == m_frames.end() || it->second.dib == nullptr) {
    // Not on the display (hidden, or its display window failed): painting goes nowhere, as headless.
    m_scratch.insert(dc);
    return dc;
  }
  m_leases[dc] = Lease{root, SelectObject(dc, it->second.dib)};
  if (hwnd == root) {
    // The menu bar and the scroll bars are painted with the client area, from the window's frame
    // painting clipped to the display window less the client area.
    const RECT client = client_in_root(root, root);
    if (client.left != 0 || client.top != 0 || client.right != it->second.width ||
        client.bottom != it->second.height) {
      gdi::SavedDC saved(dc);
      const RECT outer = rect_in_root(root, root);
      IntersectClipRect(dc, 0, 0, it->second.width, it->second.height);
      ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
      MoveWindowOrg(dc, outer.left, outer.top);
      SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
    }
  }
  if (hwnd != root) {
    // A child's frame (border, bevel, client edge) is painted as part of its paint, where it lies.
    const RECT outer = rect_in_root(hwnd, root);
    const RECT client = client_in_root(hwnd, root);
    if (!EqualRect(&outer, &client)) {
      gdi::SavedDC saved(dc);
      clip_to_window(dc, hwnd, root, outer, false);
      MoveWindowOrg(dc, outer.left, outer.top);
      SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
    }
  }
  const RECT client = client_in_root(hwnd, root);
  clip_to_window(dc, hwnd, root, client, true);
  MoveWindowOrg(dc, client.left, client.top);
  return dc;
}

void SdlSurface::release_paint_dc(HWND, HDC dc) {
  if (m_scratch.erase(dc) != 0) {
    DeleteDC(dc);
    return;
  }
  auto it = m_leases.find(dc);
  if (it == m_leases.end()) return;
  SelectObject(dc, it->second.old);
  if (auto f = m_frames.find(it->second.root); f != m_frames.end()) f->second.dirty = true;
  m_leases.erase(it);
  DeleteDC(dc);
}

void SdlSurface::present(Frame& f) {
  f.dirty = false;
  SDL_Surface* s = SDL_GetWindowSurface(f.window);
  if (s == nullptr || f.bits == nullptr) return;
  const int w = std::min(f.width, s->w);
  const int h = std::min(f.height, s->h);
  // The DIB's rows are B, G, R, X bytes: 0x00RRGGBB words, SDL's RGB888.
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, f.bits, f.width * 4, s->format->format, s->pixels,
                    s->pitch);
  SDL_UpdateWindowSurface(f.window);
}

void SdlSurface::present_all() {
  for (auto& [root, f] : m_frames) {
    if (f.dirty) present(f);
  }
}

std::vector<std::uint32_t> SdlSurface::presented_frame(HWND root, int& width, int& height) const {
  width = height = 0;
  auto it = m_frames.find(root);
  if (it == m_frames.end()) return {};
  SDL_Surface* s = SDL_GetWindowSurface(it->second.window);
  if (s == nullptr) return {};
  width = s->w;
  height = s->h;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  SDL_ConvertPixels(width, height, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888, out.data(),
                    width * 4);
  for (auto& px : out) px &= 0x00FFFFFFu;
  return out;
}

// The events are read up to a button press: what follows it waits until the program has taken the
// press (which may move the focus the keys after it go to).
void SdlSurface::handle_waiting_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    handle(e);
    if (e.type == SDL_MOUSEBUTTONDOWN) return;
  }
}

void SdlSurface::poll_messages() {
  sync();
  handle_waiting_events();
  sync();
  present_all();
}

bool SdlSurface::wait_for_messages() {
  sync();
  present_all();
  SDL_Event e;
  if (SDL_WaitEvent(&e) == 0) return false;
  handle(e);
  if (e.type != SDL_MOUSEBUTTONDOWN) handle_waiting_events();
  return true;
}

bool SdlSurface::wait_for_messages_until(int timeout_ms) {
  sync();
  present_all();
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeout_ms) == 0) return true;  // timed out: a timer is due
  handle(e);
  if (e.type != SDL_MOUSEBUTTONDOWN) handle_waiting_events();
  return true;
}

void SdlSurface::cursor_changed(HCURSOR cursor) {
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  if (cursor == LoadCursorW(nullptr, IDC_HAND)) id = SDL_SYSTEM_CURSOR_HAND;
  if (cursor == LoadCursorW(nullptr, IDC_IBEAM)) id = SDL_SYSTEM_CURSOR_IBEAM;
  if (cursor == LoadCursorW(nullptr, IDC_WAIT)) id = SDL_SYSTEM_CURSOR_WAIT;
  if (cursor == LoadCursorW(nullptr, IDC_CROSS)) id = SDL_SYSTEM_CURSOR_CROSSHAIR;
  SDL_Cursor*& c = m_cursors[id];
  if (c == nullptr) c = SDL_CreateSystemCursor(id);
  if (c != nullptr) SDL_SetCursor(c);
}

void SdlSurface::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      const HWND root = root_for(e.window.windowID);
      if (root != nullptr) handle_window_event(root, m_frames[root], e.window);
      break;
    }
    case SDL_MOUSEMOTION:
      if (HWND root = root_for(e.motion.windowID))
        // The buttons as they were at the move: a press and release already queued behind it must not
        // show in it.
        handle_mouse(root, WM_MOUSEMOVE, e.motion.x, e.motion.y, 0, mouse_keys(e.motion.state));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const HWND root = root_for(e.button.windowID);
      if (root == nullptr) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      UINT msg = 0;
      if (e.button.button == SDL_BUTTON_LEFT) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      if (e.button.button == SDL_BUTTON_MIDDLE) msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      if (msg != 0) handle_mouse(root, msg, e.button.x, e.button.y, e.button.clicks, mouse_keys());
      break;
    }
    case SDL_MOUSEWHEEL: {
      const HWND root = root_for(e.wheel.windowID);
      if (root == nullptr) break;
      HWND target = GetFocus();
      if (target == nullptr || root_of(target) != root) target = root;
      if (!enabled_chain(target)) break;
      int x = 0;
      int y = 0;
      SDL_GetGlobalMouseState(&x, &y);
      const auto delta = static_cast<WORD>(static_cast<SHORT>(e.wheel.y * WHEEL_DELTA));
      PostMessageW(target, WM_MOUSEWHEEL, MAKELONG(static_cast<WORD>(mouse_keys()), delta),
                   point_param(x, y));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (HWND root = root_for(e.key.windowID)) handle_key(root, e.key);
      break;
    case SDL_TEXTINPUT:
      if (HWND root = root_for(e.text.windowID)) handle_text(root, e.text.text);
      break;
    default:
      break;
  }
}

void SdlSurface::handle_window_event(HWND root, Frame& f, const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // Without a system menu there is no close box: the window manager's close is refused.
      if (IsWindowEnabled(root) && (static_cast<DWORD>(GetWindowLongW(root, GWL_STYLE)) & WS_SYSMENU) != 0) {
        PostMessageW(root, WM_CLOSE, 0, 0);
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      const SIZE shown = display_size(root);
      if (e.data1 == shown.cx && e.data2 == shown.cy) break;
      RECT outer{};
      GetWindowRect(root, &outer);
      const int dw = e.data1 - shown.cx;
      const int dh = e.data2 - shown.cy;
      SetWindowPos(root, nullptr, 0, 0, (outer.right - outer.left) + dw, (outer.bottom - outer.top) + dh,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      sync();
      break;
    }
    case SDL_WINDOWEVENT_MOVED: {
      const POINT at = display_origin(root);
      if (e.data1 == at.x && e.data2 == at.y) break;
      RECT outer{};
      GetWindowRect(root, &outer);
      f.placed = POINT{e.data1, e.data2};
      SetWindowPos(root, nullptr, outer.left + (e.data1 - at.x), outer.top + (e.data2 - at.y), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
      break;
    }
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      invalidate_tree(root);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      f.dirty = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetActiveWindow(root);
      break;
    default:
      break;
  }
}

// The deepest visible child window under a point of a window's client area, or the window itself.
static HWND child_at(HWND parent, POINT p) {
  for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    RECT r{};
    GetWindowRect(c, &r);
    POINT s = p;
    ClientToScreen(parent, &s);
    if (PtInRect(&r, s) != FALSE) {
      POINT q = s;
      ScreenToClient(c, &q);
      return child_at(c, q);
    }
  }
  return parent;
}

// The mouse over a menu bar: the non-client messages of the bar, with the point on the screen.
static void menu_bar_mouse(HWND root, UINT msg, int x, int y) {
  UINT nc = 0;
  if (msg == WM_MOUSEMOVE) nc = WM_NCMOUSEMOVE;
  if (msg == WM_LBUTTONDOWN) nc = WM_NCLBUTTONDOWN;
  if (msg == WM_LBUTTONUP) nc = WM_NCLBUTTONUP;
  if (nc == 0 || !enabled_chain(root)) return;
  if (nc == WM_NCLBUTTONDOWN) SetActiveWindow(root);
  const POINT at = display_origin(root);
  PostMessageW(root, nc, HTMENU, point_param(at.x + x, at.y + y));
}

void SdlSurface::handle_mouse(HWND root, UINT msg, int x, int y, int clicks, WPARAM keys) {
  if (const int bar = menu_bar_height(root); bar > 0) {
    const HWND captured = GetCapture();
    if (y < bar && (captured == nullptr || root_of(captured) != root)) return menu_bar_mouse(root, msg, x, y);
    y -= bar;
  }
  HWND target = GetCapture();
  if (target == nullptr || root_of(target) != root) {
    // Right of or below the client area lie the window's own scroll bars, over no child.
    RECT client{};
    GetClientRect(root, &client);
    const POINT p{x, y};
    target = PtInRect(&client, p) != FALSE ? child_at(root, p) : root;
  }
  // A disabled window, or one inside a disabled one (the owner of a modal dialog), hears nothing.
  if (!enabled_chain(target)) return;
  POINT p{x, y};
  MapWindowPoints(root, target, &p, 1);
  // Presses pair up: the second of two quick ones is the double click, the third starts a new pair.
  if (msg == WM_LBUTTONDOWN && clicks % 2 == 0 && class_takes_double_clicks(target)) msg = WM_LBUTTONDBLCLK;
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    SetActiveWindow(root);
    SetCapture(target);
  }
  PostMessageW(target, msg, keys, point_param(p.x, p.y));
  if ((msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP) &&
      SDL_GetMouseState(nullptr, nullptr) == 0)
    ReleaseCapture();
}

void SdlSurface::handle_key(HWND root, const SDL_KeyboardEvent& e) {
  const UINT vk = virtual_key(e.keysym.sym);
  if (vk == 0) return;
  HWND target = GetFocus();
  if (target == nullptr || root_of(target) != root) target = root;
  if (!enabled_chain(target)) return;
  const bool down = e.type == SDL_KEYDOWN;
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  LPARAM l = 1 | (scan << 16);
  if (!down) l |= static_cast<LPARAM>(0xC0000000u);
  PostMessageW(target, down ? WM_KEYDOWN : WM_KEYUP, vk, l);
  if (down) {
    if (const WPARAM ch = control_char(vk); ch != 0) PostMessageW(target, WM_CHAR, ch, l);
  }
}

void SdlSurface::handle_text(HWND root, const char* text) {
  HWND target = GetFocus();
  if (target == nullptr || root_of(target) != root) target = root;
  if (!enabled_chain(target)) return;
  for (char16_t c : kernel::to_utf16(text)) PostMessageW(target, WM_CHAR, c, 1);
}

}  // namespace host
