// The window manager: creating and destroying windows, their tree, classes, state, text and longs.
#include <algorithm>
#include <cstring>

#include "platform/kernel/unicode.h"
#include "platform/user/menu_api.h"
#include "platform/user/window_table.h"

namespace user {

// Keeps the live windows in one table and implements the calls that create, destroy, search, show
// and change them. The table owns the Window objects, while parents, owners and z-order lists
// refer to them by handle, so code looks a handle up again after running a window procedure.
// Creation stores and links the window before sending its first messages, and destruction unlinks
// and frees it after the last ones. Registered classes sit in a separate map that creation
// consults for the window procedure. Text calls go through messages, whereas style, id and user
// data are read and written directly.
WindowTable& WindowTable::instance() {
  static WindowTable table;
  return table;
}

Window* WindowTable::find(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  auto it = m_windows.find(hwnd);
  return it == m_windows.end() ? nullptr : it->second.get();
}

// The reference is taken before the pointer is moved. It stays valid while the map grows, because
// the Window lives on the heap and only its owner moves into the map.
Window& WindowTable::add(std::unique_ptr<Window> window) {
  Window& w = *window;
  m_windows.emplace(w.handle, std::move(window));
  return w;
}

// Frees the Window, so pointers and references to it dangle afterwards. A child's handle in its
// parent's list is not touched here; detach_from_parent must run first.
void WindowTable::remove(HWND hwnd) {
  std::erase(m_top_level, hwnd);
  m_windows.erase(hwnd);
}

// Handles only grow: the counter starts at 0x1000, so the first handle is 0x1004 and the next
// 0x1008. The map sorts by handle, which is what gives all() its creation order.
HWND WindowTable::next_handle() {
  m_next += 4;
  return reinterpret_cast<HWND>(m_next);
}

// Returns a copy of the handles, so a caller may destroy windows while looping over it. Such a
// caller must look each handle up again, as it may have died meanwhile.
std::vector<HWND> WindowTable::all() const {
  std::vector<HWND> out;
  out.reserve(m_windows.size());
  for (const auto& [handle, window] : m_windows) out.push_back(handle);
  return out;
}

namespace {

// The class whose windows cannot be created (tests only).
std::u16string& refused_class() {
  static std::u16string name;
  return name;
}

// The name is stored separately from wc because the pointer inside wc is cleared at registration;
// GetClassInfoW fills it in again from here.
struct ClassEntry {
  WNDCLASSW wc{};
  std::u16string name;
};

std::map<std::u16string, ClassEntry>& classes() {
  static std::map<std::u16string, ClassEntry> c;
  return c;
}

// Copies the text, and turns null into an empty string. Callers for whom null has its own meaning
// must test for it before calling.
std::u16string wide(LPCWSTR s) {
  return s == nullptr ? std::u16string() : std::u16string(s, kernel::wide_length(s));
}

Window* window(HWND hwnd) { return WindowTable::instance().find(hwnd); }

// Erases the handle from both lists, so it works for child and top-level windows alike. It leaves
// w.parent as it was; attach resets that.
void detach_from_parent(Window& w) {
  if (Window* p = window(w.parent)) std::erase(p->children, w.handle);
  std::erase(WindowTable::instance().top_level(), w.handle);
}

// Puts the window on top of its new siblings by inserting it at the front. WS_CHILD decides the
// list: without that bit a given parent is not recorded here and the window becomes top-level, so
// the style must be final before this call.
void attach(Window& w, HWND parent) {
  w.parent = nullptr;
  if (Window* p = window(parent); p != nullptr && (w.style & WS_CHILD) != 0) {
    w.parent = parent;
    p->children.insert(p->children.begin(), w.handle);
    return;
  }
  auto& top = WindowTable::instance().top_level();
  top.insert(top.begin(), w.handle);
}

LONG_PTR get_long(const Window& w, int index) {
  switch (index) {
    case GWL_STYLE:
      // The cast to LONG keeps the bits but makes the value signed, so a style with the top bit
      // set, such as WS_POPUP, reads as a negative number.
      return static_cast<LONG>(w.style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w.ex_style);
    case GWL_ID:
      return w.id;
    case GWL_USERDATA:
      return w.user_data;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w.proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w.instance);
    case GWLP_HWNDPARENT:
      // The parent wins over the owner, the same choice GetParent makes.
      return reinterpret_cast<LONG_PTR>(w.parent != nullptr ? w.parent : w.owner);
    default:
      return 0;
  }
}

}  // namespace

// Works from the style bits alone. For WS_CAPTION with WS_THICKFRAME the frame is 4 on each side
// and the caption adds 19, giving a top of 23; WS_VSCROLL would then make the right side 4 + 16 =
// 20.
RECT nonclient_insets(DWORD style, DWORD ex_style) {
  int frame = 0;
  // The frame kinds exclude one another and the thickest is tested first, since a captioned window
  // also carries the WS_DLGFRAME and WS_BORDER bits.
  if ((style & WS_THICKFRAME) != 0) {
    frame = 4;
  } else if ((style & WS_DLGFRAME) != 0 || (ex_style & WS_EX_DLGMODALFRAME) != 0) {
    frame = 3;
  } else if ((style & WS_BORDER) != 0) {
    frame = 1;
  }
  // The edges come on top of the frame: a WS_BORDER window with WS_EX_CLIENTEDGE has 1 + 2 = 3 on
  // each side.
  if ((ex_style & WS_EX_CLIENTEDGE) != 0) frame += 2;
  if ((ex_style & WS_EX_STATICEDGE) != 0) frame += 1;
  RECT r{frame, frame, frame, frame};
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask
  // keeps a window with just one of them from getting a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += (ex_style & WS_EX_TOOLWINDOW) != 0 ? 16 : 19;
  if ((style & WS_VSCROLL) != 0) r.right += 16;
  if ((style & WS_HSCROLL) != 0) r.bottom += 16;
  return r;
}

RECT window_insets(const Window& w) {
  RECT r = nonclient_insets(w.style, w.ex_style);
  // The menu bar adds 19 to the top, so the captioned, sizable window with a top inset of 23 gets
  // 42.
  if (w.menu != nullptr) r.top += GetSystemMetrics(SM_CYMENU);
  return r;
}

}  // namespace user

using user::Window;
using user::WindowTable;

ATOM RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr || lpWndClass->lpszClassName[0] == 0)
    return 0;
  auto name = user::wide(lpWndClass->lpszClassName);
  auto& c = user::classes();
  // A name can be registered once; a second attempt fails and leaves the first entry in place.
  // Names are compared exactly, including case.
  if (c.contains(name)) return 0;
  user::ClassEntry e{*lpWndClass, name};
  e.wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
  c.emplace(name, std::move(e));
  return static_cast<ATOM>(0xC000 + c.size());
}

// Windows of the class live on, because each copied its procedure and class name when it was
// created.
BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
  return user::classes().erase(user::wide(lpClassName)) != 0 ? TRUE : FALSE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR lpClassName, WNDCLASSW* lpWndClass) {
  auto& c = user::classes();
  auto it = c.find(user::wide(lpClassName));
  if (it == c.end()) return FALSE;
  if (lpWndClass != nullptr) {
    *lpWndClass = it->second.wc;
    // Points into the stored entry, so the caller may use the name only while the class stays
    // registered.
    lpWndClass->lpszClassName = it->second.name.c_str();
  }
  return TRUE;
}

// The refusals come first, before a handle is used up or anything is stored. Once the window is in
// the table, failure has to go through DestroyWindow instead.
HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                     LPVOID lpParam) {
  auto& table = WindowTable::instance();
  if (!user::refused_class().empty() && user::refused_class() == user::wide(lpClassName)) return nullptr;
  if (hWndParent != nullptr && table.find(hWndParent) == nullptr) return nullptr;
  if ((dwStyle & WS_CHILD) != 0 && hWndParent == nullptr) return nullptr;
  auto w = std::make_unique<Window>();
  w->handle = table.next_handle();
  w->class_name = user::wide(lpClassName);
  w->text = user::wide(lpWindowName);
  w->style = dwStyle;
  w->ex_style = dwExStyle;
  w->instance = hInstance;
  // CW_USEDEFAULT in X also replaces Y, and in nWidth also replaces nHeight. This has to happen
  // before the rectangle is computed, or the marker value would enter the sums.
  if (X == CW_USEDEFAULT) X = Y = 0;
  if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
  // Negative sizes count as zero: X = 10 with nWidth = -5 gives left and right both 10.
  w->rect = RECT{X, Y, X + std::max(nWidth, 0), Y + std::max(nHeight, 0)};
  if ((dwStyle & WS_CHILD) != 0) {
    // For a child window the menu argument carries the control's id, not a menu.
    w->id = static_cast<LONG>(reinterpret_cast<std::intptr_t>(hMenu));
  } else {
    w->owner = hWndParent;
  }
  auto& classes = user::classes();
  auto cls = classes.find(w->class_name);
  // An unknown class is accepted and gets the default procedure, which answers WM_NCCREATE with
  // TRUE and so lets the creation succeed.
  w->proc = cls != classes.end() && cls->second.wc.lpfnWndProc != nullptr ? cls->second.wc.lpfnWndProc
                                                                          : DefWindowProcW;
  // The window must be in the table before the first message, because SendMessageW finds the
  // procedure through it.
  Window& added = table.add(std::move(w));
  user::attach(added, hWndParent);
  // Copied out because the handlers of the messages below may destroy the window, after which the
  // reference is dead.
  const HWND hwnd = added.handle;

  // The fields follow the structure's own order, which has height before width and Y before X.
  CREATESTRUCTW cs{
      lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
      lpWindowName, lpClassName, dwExStyle};
  // A procedure refuses the window with FALSE from WM_NCCREATE or -1 from WM_CREATE. The first
  // refusal keeps WM_CREATE from being sent.
  if (SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE ||
      SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // A handler may have destroyed its own window and still reported success.
  if (!IsWindow(hwnd)) return nullptr;
  if ((dwStyle & WS_VISIBLE) != 0) InvalidateRect(hwnd, nullptr, TRUE);
  user::window_surface().window_changed(hwnd);
  return hwnd;
}

// Tears a window down in a fixed order: owned windows, focus and activation, WM_DESTROY, the
// children, WM_NCDESTROY, then the unlinking. The window stays in the table until the end so that
// its procedure still receives both messages.
BOOL DestroyWindow(HWND hWnd) {
  auto& table = WindowTable::instance();
  Window* w = table.find(hWnd);
  if (w == nullptr || w->destroying) return w != nullptr ? TRUE : FALSE;
  // Set before any handler runs, so that a nested DestroyWindow on the same window returns TRUE at
  // once instead of recursing.
  w->destroying = true;
  // Owned top-level windows go first, as on the platform.
  for (HWND other : table.all()) {
    if (Window* o = table.find(other); o != nullptr && o->owner == hWnd) DestroyWindow(other);
  }
  // Runs while the tree is intact, since IsChild needs the parent links to see that the focus lies
  // inside this window.
  if (GetFocus() == hWnd || IsChild(hWnd, GetFocus())) SetFocus(nullptr);
  if (GetActiveWindow() == hWnd) SetActiveWindow(nullptr);
  SendMessageW(hWnd, WM_DESTROY, 0, 0);
  // Looked up again because a handler has run since the last lookup.
  w = table.find(hWnd);
  if (w == nullptr) return TRUE;
  // A copy, because each child's destruction erases its handle from the parent's own list.
  const std::vector<HWND> children = w->children;
  for (HWND child : children) DestroyWindow(child);
  SendMessageW(hWnd, WM_NCDESTROY, 0, 0);
  w = table.find(hWnd);
  if (w == nullptr) return TRUE;
  user::detach_from_parent(*w);
  user::drop_queued_messages(hWnd);
  user::window_surface().window_destroyed(hWnd);
  table.remove(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return user::window(hWnd) != nullptr ? TRUE : FALSE; }

// Climbs the parent links, so grandchildren count too. A window is not its own child, and owner
// links are not followed.
BOOL IsChild(HWND hWndParent, HWND hWnd) {
  if (hWndParent == nullptr) return FALSE;
  for (Window* w = user::window(hWnd); w != nullptr && w->parent != nullptr; w = user::window(w->parent)) {
    if (w->parent == hWndParent) return TRUE;
  }
  return FALSE;
}

HWND GetParent(HWND hWnd) {
  Window* w = user::window(hWnd);
  if (w == nullptr) return nullptr;
  return w->parent != nullptr ? w->parent : w->owner;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  Window* w = user::window(hWndChild);
  if (w == nullptr || (hWndNewParent != nullptr && user::window(hWndNewParent) == nullptr)) return nullptr;
  // Refuses to put a window under itself or one of its descendants. Such a loop would keep the
  // upward walks in IsChild and IsWindowVisible from ending.
  if (hWndNewParent == hWndChild || IsChild(hWndChild, hWndNewParent)) return nullptr;
  const HWND old = w->parent;
  user::detach_from_parent(*w);
  if (hWndNewParent != nullptr) {
    // The bit is changed before attach, which reads it to choose between the parent's children and
    // the top-level list.
    w->style |= WS_CHILD;
  } else {
    w->style &= ~WS_CHILD;
  }
  user::attach(*w, hWndNewParent);
  user::window_surface().window_changed(hWndChild);
  return old;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  Window* w = user::window(hWnd);
  if (w == nullptr) return nullptr;
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (uCmd == GW_OWNER) return w->owner;
  Window* p = user::window(w->parent);
  // Siblings are the parent's children, or the top-level list when there is no parent. Next means
  // lower in z-order: in {A, B, C}, the window after B is C and the one before it is A.
  const std::vector<HWND>& siblings = p != nullptr ? p->children : WindowTable::instance().top_level();
  auto it = std::find(siblings.begin(), siblings.end(), hWnd);
  if (it == siblings.end()) return nullptr;
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == siblings.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

HWND GetDesktopWindow() {
  // The desktop is not a window of the table: it stands for "no parent" wherever a parent is taken.
  return nullptr;
}

// Searches direct children only, from the top of the z-order down. A null class or title matches
// anything, and others must match exactly. With children {A, B, C} and hWndChildAfter = B, only C
// is examined.
HWND FindWindowExW(HWND hWndParent, HWND hWndChildAfter, LPCWSTR lpszClass, LPCWSTR lpszWindow) {
  std::vector<HWND> candidates;
  if (hWndParent == nullptr) {
    candidates = WindowTable::instance().top_level();
  } else if (Window* p = user::window(hWndParent)) {
    candidates = p->children;
  } else {
    return nullptr;
  }
  auto it = candidates.begin();
  if (hWndChildAfter != nullptr) {
    it = std::find(candidates.begin(), candidates.end(), hWndChildAfter);
    if (it == candidates.end()) return nullptr;
    ++it;
  }
  for (; it != candidates.end(); ++it) {
    Window* w = user::window(*it);
    if (w == nullptr) continue;
    if (lpszClass != nullptr && w->class_name != user::wide(lpszClass)) continue;
    if (lpszWindow != nullptr && w->text != user::wide(lpszWindow)) continue;
    return *it;
  }
  return nullptr;
}

HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
  const std::u16string cls = lpszClass != nullptr ? kernel::to_utf16(lpszClass) : std::u16string();
  const std::u16string title = lpszWindow != nullptr ? kernel::to_utf16(lpszWindow) : std::u16string();
  // Null must stay null here: it means any title, while an empty string matches only windows
  // without text.
  return FindWindowExW(hWndParent, hWndChildAfter, lpszClass != nullptr ? cls.c_str() : nullptr,
                       lpszWindow != nullptr ? title.c_str() : nullptr);
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  Window* w = user::window(hWnd);
  if (w == nullptr || lpClassName == nullptr || nMaxCount <= 0) return 0;
  // One place is kept for the terminator: "Button" with nMaxCount = 4 gives "But" and returns 3.
  const int n = std::min<int>(static_cast<int>(w->class_name.size()), nMaxCount - 1);
  std::copy_n(w->class_name.begin(), n, lpClassName);
  lpClassName[n] = 0;
  return n;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  Window* w = user::window(hWnd);
  if (w == nullptr || lpClassName == nullptr || nMaxCount <= 0) return 0;
  const std::string name = kernel::to_utf8(w->class_name);
  // The limit and the result count UTF-8 bytes, which can exceed the number of characters in the
  // name.
  const int n = std::min<int>(static_cast<int>(name.size()), nMaxCount - 1);
  std::memcpy(lpClassName, name.data(), static_cast<std::size_t>(n));
  lpClassName[n] = 0;
  return n;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  Window* w = user::window(hWnd);
  if (w == nullptr) return FALSE;
  const BOOL was_disabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
  const bool enable = bEnable != FALSE;
  // Nothing changes, so no message is sent. The return value is the earlier disabled state, not
  // success.
  if (enable == (was_disabled == FALSE)) return was_disabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    // The disabled bit is already set, so a WM_KILLFOCUS handler that tries to give this window
    // the focus back is refused by SetFocus.
    if (GetFocus() == hWnd || IsChild(hWnd, GetFocus())) SetFocus(nullptr);
  }
  SendMessageW(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  InvalidateRect(hWnd, nullptr, TRUE);
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hWnd) {
  Window* w = user::window(hWnd);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

// Any command but SW_HIDE simply shows the window. The result tells whether it was visible before,
// from its own bit alone.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  Window* w = user::window(hWnd);
  if (w == nullptr) return FALSE;
  const BOOL was_visible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
  const bool show = nCmdShow != SW_HIDE;
  if (show == (was_visible != FALSE)) return was_visible;
  SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  // The WM_SHOWWINDOW handler may have destroyed the window, so the old pointer cannot be used.
  w = user::window(hWnd);
  if (w == nullptr) return was_visible;
  if (show) {
    w->style |= WS_VISIBLE;
    InvalidateRect(hWnd, nullptr, TRUE);
  } else {
    w->style &= ~WS_VISIBLE;
    // The parent has to repaint the area that the hidden child covered.
    if (w->parent != nullptr) InvalidateRect(w->parent, nullptr, TRUE);
  }
  user::window_surface().window_changed(hWnd);
  return was_visible;
}

BOOL IsWindowVisible(HWND hWnd) {
  Window* w = user::window(hWnd);
  if (w == nullptr) return FALSE;
  // A window with WS_VISIBLE set still counts as hidden when any ancestor lacks the bit.
  for (; w != nullptr; w = user::window(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0) return FALSE;
  }
  return TRUE;
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!IsWindow(hWnd)) return FALSE;
  // Sent as a message so that a window procedure can handle the text itself; DefWindowProcW does
  // the storing.
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (!IsWindow(hWnd) || lpString == nullptr || nMaxCount <= 0) return 0;
  return static_cast<int>(
      SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) { return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

LONG GetWindowLongW(HWND hWnd, int nIndex) {
  Window* w = user::window(hWnd);
  if (w == nullptr) return 0;
  // Only the values that fit a LONG are served; the pointer-sized indices give 0 and need
  // GetWindowLongPtrW.
  switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWL_ID:
    case GWL_USERDATA:
      return static_cast<LONG>(user::get_long(*w, nIndex));
    default:
      return 0;
  }
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
    case GWL_ID:
    case GWL_USERDATA:
      return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
    default:
      return 0;
  }
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
  Window* w = user::window(hWnd);
  return w == nullptr ? 0 : user::get_long(*w, nIndex);
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  Window* w = user::window(hWnd);
  if (w == nullptr) return 0;
  // Read before the switch overwrites it. For GWLP_WNDPROC this is the previous procedure, which a
  // replacement can pass to CallWindowProcW.
  const LONG_PTR old = user::get_long(*w, nIndex);
  switch (nIndex) {
    case GWL_STYLE:
      w->style = static_cast<DWORD>(dwNewLong);
      break;
    case GWL_EXSTYLE:
      w->ex_style = static_cast<DWORD>(dwNewLong);
      break;
    case GWL_ID:
      w->id = static_cast<LONG>(dwNewLong);
      break;
    case GWL_USERDATA:
      w->user_data = dwNewLong;
      break;
    case GWLP_WNDPROC:
      // A null procedure is refused and the current one stays, because SendMessageW delivers
      // nothing to a window without one.
      if (dwNewLong == 0) return 0;
      w->proc = reinterpret_cast<WNDPROC>(dwNewLong);
      break;
    case GWLP_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
      break;
    default:
      return 0;
  }
  return old;
}

namespace user::testing {

std::size_t live_windows() { return WindowTable::instance().size(); }

// Replaces the previous name, so one class at a time is refused; an empty name ends the refusal.
void refuse_window_class(std::u16string class_name) { user::refused_class() = std::move(class_name); }

}  // namespace user::testing
