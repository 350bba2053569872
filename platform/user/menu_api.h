// Menus as the window manager knows them: a handle a top-level window can carry as its menu bar, whose
// height the window's non-client area then holds, and the messages of menus and context menus.
#pragma once

#include "platform/kernel/unique_handle.h"
#include "platform/user/window_api.h"

constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;

constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTMENU = 5;

constexpr int SM_CYMENU = 15;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;

/// A new, empty menu; the window manager keeps only its handle, its items live with the class library.
HMENU CreateMenu();
/// As CreateMenu, for a menu shown as a popup.
HMENU CreatePopupMenu();
/// Frees a menu, taking it off any window that carries it as its menu bar; FALSE for a stale handle.
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
/// Gives a top-level window a menu bar (nil: none). The client area loses (or regains) the bar's height,
/// SM_CYMENU, and the window is told its new client size by WM_SIZE. FALSE for a child window, a stale
/// window or a handle that is not a menu.
BOOL SetMenu(HWND hWnd, HMENU hMenu);
/// The menu bar of a window, or nil.
HMENU GetMenu(HWND hWnd);
/// The menu bar changed: the window's frame is painted again.
BOOL DrawMenuBar(HWND hWnd);

namespace user {
/// Owns a menu handle and destroys it with DestroyMenu.
using UniqueMenu = kernel::UniqueHandle<HMENU, &DestroyMenu>;
}  // namespace user
