// Menu handles and the menu bars of windows: which window carries which menu, and the client area that
// gives up the bar's height.
#include <set>

#include "platform/user/menu_api.h"
#include "platform/user/window_table.h"

namespace {

struct MenuTable {
  std::set<HMENU> live;
  std::uintptr_t next = 0x5000;
};

MenuTable& menus() {
  static MenuTable table;
  return table;
}

HMENU new_menu() {
  auto& t = menus();
  auto h = reinterpret_cast<HMENU>(t.next++);
  t.live.insert(h);
  return h;
}

// The client area moved within the window: everything in it is painted again where it now lies.
void invalidate_tree(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  for (HWND c = GetWindow(hwnd, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) invalidate_tree(c);
}

void tell_client_size(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  SendMessageW(
      hwnd, WM_SIZE, SIZE_RESTORED,
      static_cast<LPARAM>(MAKELONG(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom))));
  if (!IsWindow(hwnd)) return;
  invalidate_tree(hwnd);
  user::window_surface().window_changed(hwnd);
}

}  // namespace

HMENU CreateMenu() { return new_menu(); }

HMENU CreatePopupMenu() { return new_menu(); }

BOOL IsMenu(HMENU hMenu) { return menus().live.contains(hMenu) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU hMenu) {
  if (menus().live.erase(hMenu) == 0) return FALSE;
  auto& table = user::WindowTable::instance();
  for (HWND hwnd : table.all()) {
    user::Window* w = table.find(hwnd);
    if (w == nullptr || w->menu != hMenu) continue;
    w->menu = nullptr;
    tell_client_size(hwnd);
  }
  return TRUE;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr || (w->style & WS_CHILD) != 0) return FALSE;
  if (hMenu != nullptr && IsMenu(hMenu) == FALSE) return FALSE;
  if (w->menu == hMenu) return TRUE;
  w->menu = hMenu;
  tell_client_size(hWnd);
  return TRUE;
}

HMENU GetMenu(HWND hWnd) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  return w != nullptr ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hWnd) {
  user::Window* w = user::WindowTable::instance().find(hWnd);
  if (w == nullptr || w->menu == nullptr) return FALSE;
  SendMessageW(hWnd, WM_NCPAINT, 1, 0);
  // A display host shows the bar with the client area and paints both together.
  InvalidateRect(hWnd, nullptr, FALSE);
  user::window_surface().window_changed(hWnd);
  return TRUE;
}
